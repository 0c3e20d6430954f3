#pragma once
// Tsp_tssx_frm — the special-attribute list ("特殊属性"): the definitions of
// sp_sp_columnb with add, modify, delete, view and query. Adding or deleting
// an attribute adds or drops its column in the data tables (spsx_cj /
// spsx_del) in the same transaction as the definition row and the change
// marker; closing the list after any change restarts the program, since the
// definitions are loaded only at login.
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class QToolButton;
class Tsp_tssxfind_frm;

class Tsp_tssx_frm : public QDialog {
  Q_OBJECT
public:
  explicit Tsp_tssx_frm(QWidget *parent = nullptr);
  ~Tsp_tssx_frm() override;

  /// "N" when shown, "Y" after an add, modify or delete reached the database.
  QString str_change = QStringLiteral("N");

  qv::Dataset *ADOQuery1; ///< the definitions shown
  qv::DataGrid *DBGridEh1;
  QToolButton *SpeedButton3;     ///< 全部&A
  QToolButton *SpeedButton4;     ///< 添加&N
  QToolButton *SpeedButton5;     ///< 修改&E
  QToolButton *SpeedButton6;     ///< 删除&D
  QToolButton *SpeedButton7;     ///< 查询&F
  QToolButton *SpeedButton82;    ///< 查看&V
  QToolButton *SpeedButton_wgl;  ///< 网格列&T
  QToolButton *SpeedButton_help; ///< 帮助&K
  QToolButton *SpeedButton8;     ///< 退出&Q
  /// The query dialog, created on the first 查询 and freed with the list.
  QPointer<Tsp_tssxfind_frm> sp_tssxfind_frm;

  /// Applies the stored layout and loads the list; false (message shown,
  /// window closed) on failure. Runs on the first showing.
  bool FormShow();
  /// Loads the definitions matching `where` (bound to `params`), ordered by id.
  void loadList(const QString &where = {}, const QVariantMap &params = {});
  /// Reloads and puts the cursor on the definition `id` (when still there).
  void reloadAt(const QVariant &id);

  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton5Click();
  void SpeedButton6Click();
  void SpeedButton7Click();
  void SpeedButton82Click();
  void SpeedButton_wglClick();
  void SpeedButton_helpClick();
  void SpeedButton8Click();
  /// The close query: frees the query dialog and, after a change, restarts.
  void FormCloseQuery();

  void done(int result) override;

protected:
  void showEvent(QShowEvent *event) override;

private:
  void openAddWindow(const QString &lx);
  bool m_shown = false;
  bool m_closing = false;
};

/// The entry code the attribute procedures take for a way of entry: "sp"
/// (goods), "ck" (warehouse-distinct) or "" (documents).
QString tssx_entry_code(const QString &sjlrfs);

/// Records the time of the last definition change in sp_table01b (row
/// "tssx"), inside the caller's transaction. Throws qv::DbError.
void touch_tssx_marker(QSqlDatabase db);

/// Runs a definition change and touch_tssx_marker in one transaction.
/// `change` answers a refusal to roll back (shown after the rollback) or
/// nothing; once it went in, `*changed` (when given) turns "Y". Any other
/// failure shows `failure`. True when the change was committed.
bool commit_tssx_change(QSqlDatabase db, QWidget *parent,
                        const QString &failure, QString *changed,
                        const std::function<std::optional<QString>()> &change);

/// The list while it is open.
extern Tsp_tssx_frm *sp_tssx_frm;

#pragma once
// Tsp_sjqk_frm — data clearing ("数据清空设置"): a check tree over the
// catalogue sp_sjqkb; 清空 empties the ticked items' tables and runs the
// statements tied to their captions (number series, shared document tables by
// prefix, settings, report templates, POS set-up).
//
// Every server statement of one run goes into one transaction, so a failure
// clears nothing; only after the commit are files removed and the local POS
// database of this computer cleared. Table names come from the catalogue
// only and are checked and quoted as identifiers. A table the account set
// does not have fails the run: every catalogue row ships with the script that
// creates its tables, so a missing one is a misnamed table, not a later one.
#include "shell/mdichild.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class QPlainTextEdit;
class QStandardItem;
class QStandardItemModel;
class QToolButton;
class QTreeView;

namespace qv::login {

inline const QString kRestoreReportsCaption = QStringLiteral("恢复初始报表");
inline const QString kRestoreSettingsCaption = QStringLiteral("恢复初始设置");

/// One ticked catalogue item: its caption and its "a/b/c" table list.
struct ClearItem {
  QString caption;
  QString bm;
};

/// What remains to do outside the database once the server part committed.
struct ClearFollowUp {
  bool deleteRedEz = false; ///< 恢复初始设置: RedEZ.ini goes
  bool deletePictureFolder =
      false; ///< 商品信息: the shared picture folder's sp_picture goes
  bool clearLocalPos = false; ///< 本机POS设置: this computer's POS settings go
};

/// Runs the server statements of `items` (in order) in one transaction on
/// `db`; `step` runs after each item. Throws qv::DbError (everything rolled
/// back) on any failure, including a malformed or missing table in the
/// catalogue.
ClearFollowUp clearServerData(QSqlDatabase db, const QList<ClearItem> &items,
                              const std::function<void()> &step = {});

/// Clears this computer's POS settings in the local POS database.
void clearLocalPosSettings(QSqlDatabase local);

} // namespace qv::login

class Tsp_sjqk_frm : public MdiChild {
  Q_OBJECT
public:
  Tsp_sjqk_frm();
  ~Tsp_sjqk_frm() override;

  void FormCreate();
  /// A click on a node's tick box: toggles the node with its subtree and
  /// updates its ancestors.
  void TreeView2MouseDown(QStandardItem *node);
  void SpeedButton7Click();  ///< 全选&T
  void SpeedButton8Click();  ///< 全空&W
  void SpeedButton9Click();  ///< 展开&R
  void SpeedButton10Click(); ///< 收缩&M
  void SpeedButton4Click();  ///< 清空&A
  void SpeedButton_helpClick();

  /// The node captioned `caption` (first in tree order), or null.
  QStandardItem *node(const QString &caption) const;
  /// The ticked nodes (state 2) in tree order.
  QList<QStandardItem *> tickedNodes() const;

  QPlainTextEdit *Memo1;
  QTreeView *TreeView2;
  QStandardItemModel *model;
  QToolButton *SpeedButton7, *SpeedButton8, *SpeedButton9, *SpeedButton10,
      *SpeedButton4, *SpeedButton_help, *SpeedButton11;
  int j = 0; ///< ticked items of the last 清空

private:
  void setSubtree(QStandardItem *node, Qt::CheckState state);
  void updateAncestors(QStandardItem *node);
  void setAll(Qt::CheckState state);
  bool m_propagating = false;
};

extern Tsp_sjqk_frm *sp_sjqk_frm;

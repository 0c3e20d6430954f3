#pragma once
// Tsp_tssxadd_frm — adds, modifies or shows one special attribute. An add
// draws the number zdNNNN, creates the columns (spsx_cj), writes the
// definition row and the change marker in one transaction; a modify changes
// only the name, width, order, required flag and common values.
#include "platform/dataset/dataset.h"

#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class Tsp_tssx_frm;

class Tsp_tssxadd_frm : public QDialog {
  Q_OBJECT
public:
  explicit Tsp_tssxadd_frm(QWidget *parent = nullptr);

  // set by the opener
  QString lx = QStringLiteral("add"); ///< "add", "update" or "look"
  qv::Dataset *ADOQuery_gd_temp =
      nullptr; ///< the list's rows; the current one is modified or shown
  Tsp_tssx_frm *list = nullptr; ///< receives str_change and the reload

  /// "Y" while the structure warning of an add is still to be asked.
  QString ss_str = QStringLiteral("Y");

  QLineEdit *Edit10;             ///< 特殊属性编号 (read-only)
  QLineEdit *Edit11;             ///< 特殊属性名称
  QComboBox *ComboBox1;          ///< 特殊属性类型
  QComboBox *ComboBox2;          ///< 显示宽度
  QComboBox *ComboBox44;         ///< 数据录入方式
  QComboBox *ComboBox3;          ///< 显示序号
  QCheckBox *CheckBox11;         ///< 必填
  QLabel *Label1;                ///< 常用值
  QPlainTextEdit *Memo1;         ///< common values
  QCheckBox *CheckBox33;         ///< 保存后保留数据
  QCheckBox *CheckBox34;         ///< 继续修改下一笔
  QToolButton *SpeedButton1;     ///< 确定&Y
  QToolButton *SpeedButton57;    ///< 上一笔&F
  QToolButton *SpeedButton58;    ///< 下一笔&N
  QToolButton *SpeedButton_help; ///< 帮助&K
  QToolButton *SpeedButton2;     ///< 退出&Q

  /// Prepares the controls for `lx` and the current row; false (message
  /// shown, window closed) on failure. Runs on the showing.
  bool FormShow();
  void SpeedButton1Click();
  void SpeedButton57Click();
  void SpeedButton58Click();
  void SpeedButton_helpClick();
  void SpeedButton2Click();
  /// Hides the common values for dates.
  void updateCommonValues();

protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void saveAdd();
  void saveUpdate();
  /// The checks shared by add and modify (type to common values); false
  /// after the message, the focus on the failed field.
  bool checkFields(bool add);
  bool refuse(const QString &text, QWidget *field);
  void clearForNext();
  /// Commits `write` with the change marker, then the list shows the row `id`
  /// (read after `write` ran); false when nothing was saved.
  bool saveDefinition(QSqlDatabase db, const QVariant &id,
                      const std::function<std::optional<QString>()> &write);
  /// The columns both saves write: xskd, px, bt and cyz.
  QVariantMap editableValues() const;
  bool m_shown = false;
};

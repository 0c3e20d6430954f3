#pragma once
// Tsp_tssxfind_frm — the query dialog of the special-attribute list
// ("查询特殊属性"): every filled field adds one condition; 确定 reloads the
// list and leaves the dialog open.
#include "shell/query_helpers.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QToolButton;

class Tsp_tssxfind_frm : public QDialog {
  Q_OBJECT
public:
  /// `loadList` reloads the list with the WHERE clause the dialog built.
  explicit Tsp_tssxfind_frm(qv::QueryRunner loadList, QWidget *parent = nullptr);

  QLineEdit *Edit20;         ///< 特殊属性编号%
  QLineEdit *Edit21;         ///< 特殊属性名称%
  QComboBox *ComboBox1;      ///< 特殊属性类型
  QComboBox *ComboBox44;     ///< 数据录入方式
  QComboBox *ComboBox2;      ///< 必填
  QLineEdit *Edit23;         ///< 常用值%
  QToolButton *SpeedButton1; ///< 确定&Y
  QToolButton *SpeedButton2; ///< 退出&Q

  void SpeedButton1Click();
  void SpeedButton2Click();

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  qv::QueryRunner m_loadList;
};

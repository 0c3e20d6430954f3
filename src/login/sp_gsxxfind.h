#pragma once
// Tsp_gsxxfind_frm — the company query dialog ("查询公司信息"): every filled
// box is a substring condition; the list window's rows are reloaded.
#include <QDialog>

class QLineEdit;
class QToolButton;
namespace qv {
class Dataset;
}

class Tsp_gsxxfind_frm : public QDialog {
  Q_OBJECT
public:
  explicit Tsp_gsxxfind_frm(QWidget *parent = nullptr);

  void SpeedButton1Click(); ///< 确定&Y: reloads ADOQuery_gd_temp

  qv::Dataset *ADOQuery_gd_temp = nullptr;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8;
  QToolButton *SpeedButton1, *SpeedButton2;

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

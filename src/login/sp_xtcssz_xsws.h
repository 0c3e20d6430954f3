#pragma once
// Tsp_xtcssz_xsws_frm — decimal places ("小数位数") of quantities, prices and
// amounts: three sp_szb rows ("sn", "dj", "ze"; 2 is the default, stored as
// no row) and the six number formats of cur_sz, which follow at once.
#include "login/settings_dialog.h"

class QLineEdit;

class Tsp_xtcssz_xsws_frm : public qv::login::SettingsDialog {
  Q_OBJECT
public:
  explicit Tsp_xtcssz_xsws_frm(QWidget *parent = nullptr);

  bool FormShow();
  void SpeedButton1Click() override; ///< 确定&Y

  QLineEdit *Edit1, *Edit2, *Edit3;

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

extern Tsp_xtcssz_xsws_frm *sp_xtcssz_xsws_frm;

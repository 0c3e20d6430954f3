#pragma once
// Tsp_xtcssz_frm — system initial settings ("系统初始设置"): the four module
// switches of sp_szb and the buttons opening the other settings windows. A
// change of the currency, staff-performance or POS switch restarts the
// program, because those switches shape the menus at login.
#include "login/settings_dialog.h"

class QCheckBox;
class QToolButton;

class Tsp_xtcssz_frm : public qv::login::SettingsDialog {
  Q_OBJECT
public:
  explicit Tsp_xtcssz_frm(QWidget *parent = nullptr);

  /// Loads the four switches; false (after its message, with a posted close) on
  /// a failure.
  bool FormShow();
  void SpeedButton1Click() override; ///< 确定&Y
  void SpeedButton11Click(); ///< 公司信息
  void SpeedButton12Click(); ///< 小数位数
  void SpeedButton15Click(); ///< 特殊属性
  void SpeedButton16Click(); ///< 商品成本计算方式

  QCheckBox *CheckBox7, *CheckBox8, *CheckBox9, *CheckBox10;
  QToolButton *SpeedButton14, *SpeedButton11, *SpeedButton15, *SpeedButton12,
      *SpeedButton16, *SpeedButton13;
  QString str_change = QStringLiteral("N");

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

extern Tsp_xtcssz_frm *sp_xtcssz_frm;

#pragma once
// Tsp_mmxg_frm — "修改密码": the logged-in operator changes their own
// password, proving the old one.
#include "login/sp_password_dialog.h"

class Tsp_mmxg_frm : public qv::login::PasswordDialog {
    Q_OBJECT
public:
    explicit Tsp_mmxg_frm(QWidget *parent = nullptr);
    ~Tsp_mmxg_frm() override;

    QLineEdit *Edit1; ///< 旧密码
    QLineEdit *Edit3; ///< 新密码
    QLineEdit *Edit2; ///< 确认新密码

    void FormShow() override;
    void SpeedButton1Click() override;
};

extern Tsp_mmxg_frm *sp_mmxg_frm;

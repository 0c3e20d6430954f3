#pragma once
// Tsp_mmxg03_frm — "修改密码" of the rights window: the administrator sets
// another operator's password without knowing the old one. The opener fills
// Edit4 (number) and Edit5 (name) before showing it.
#include "login/sp_password_dialog.h"

class Tsp_mmxg03_frm : public qv::login::PasswordDialog {
    Q_OBJECT
public:
    explicit Tsp_mmxg03_frm(QWidget *parent = nullptr);
    ~Tsp_mmxg03_frm() override;

    QLineEdit *Edit3; ///< 新密码
    QLineEdit *Edit2; ///< 确认新密码

    void FormShow() override;
    void SpeedButton1Click() override;
};

extern Tsp_mmxg03_frm *sp_mmxg03_frm;

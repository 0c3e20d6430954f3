#pragma once
// Tsp_mmsrjm_frm — "输入选中的操作员密码": the first password of a staff
// member who becomes an operator. The opener fills Edit4 and Edit5, shows it
// and then reads `str` and `liv_h`: 2 means a password was confirmed (`str`
// holds its stored form, empty for no password), 1 that it was closed
// without one.
#include "login/sp_password_dialog.h"

class Tsp_mmsrjm_frm : public qv::login::PasswordDialog {
    Q_OBJECT
public:
    explicit Tsp_mmsrjm_frm(QWidget *parent = nullptr);
    ~Tsp_mmsrjm_frm() override;

    QLineEdit *Edit1; ///< 密码
    QLineEdit *Edit2; ///< 确认密码

    QString str;   ///< the confirmed password's stored form (hash)
    int liv_h = 0; ///< 0 when shown, +1 for a confirmed OK, +1 on closing

    void FormShow() override;
    void SpeedButton1Click() override;
    /// Counts the closing once per showing.
    void FormCloseQuery();
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closeCounted = false;
};

extern Tsp_mmsrjm_frm *sp_mmsrjm_frm;

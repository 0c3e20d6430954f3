#pragma once
// The frame of the password dialogs: the operator shown read-only at the top
// (Edit4 number, Edit5 name), password boxes below, 确定 (SpeedButton1) and
// 退出 (SpeedButton2). Enter in any box runs SpeedButton1Click, Esc closes.
// Each dialog is created for one modal showing.
#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QPushButton;
class QGridLayout;

namespace qv::login {

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    /// Longest password the change dialogs accept.
    static constexpr int kMaxLength = 20;

    QLineEdit *Edit4; ///< operator number (read-only)
    QLineEdit *Edit5; ///< operator name (read-only)
    QPushButton *SpeedButton1;
    QPushButton *SpeedButton2;

    /// Showing: run each time the dialog is shown.
    virtual void FormShow() {}
    /// 确定: the dialog's own work.
    virtual void SpeedButton1Click() = 0;
    void SpeedButton2Click() { close(); }

protected:
    PasswordDialog(const QString &caption, QWidget *parent);
    /// Adds a password box with its label (object name and caption as in the window).
    QLineEdit *addPasswordBox(const char *name, const QString &caption);
    /// The checks of a changed password: both boxes alike, not too long, not
    /// the old one (when `old` is given), and none only when confirmed. False
    /// after the message.
    bool acceptNewPassword(const QString &fresh, const QString &confirm, const QString *old = nullptr);
    /// Stores the operator's new password, tells so and closes with accept.
    void storeNewPassword(QSqlDatabase db, const QString &czybh, const QString &fresh);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QGridLayout *m_grid;
    int m_rows = 0;
};

/// The stored form of a typed password: its hash, or "" (never NULL) for no password.
QString storedPassword(const QString &plain);

// Operator texts of the password dialogs.
inline const QString kMsgOldPasswordWrong = QStringLiteral("输入的旧密码不正确!");
inline const QString kMsgNewPasswordsDiffer = QStringLiteral("新密码与确认新密码不相同!");
inline const QString kMsgPasswordTooLong = QStringLiteral("新密码太长!");
inline const QString kMsgPasswordUnchanged = QStringLiteral("新密码与旧密码不能相同!");
inline const QString kMsgPasswordsDiffer = QStringLiteral("两次输入的密码不符合!");
inline const QString kAskNoPassword = QStringLiteral("没有输入密码,确认不需要密码吗?");
inline const QString kMsgPasswordChanged = QStringLiteral("修改密码成功!");

} // namespace qv::login

#pragma once
// Tsp_posxs_sp_frm (锁屏): the lock screen over the sale window. It shows the
// logged-in operator and closes only when that operator's password is typed;
// Esc, the window manager's close button and every other close request are
// ignored while it is locked. Open it under a HotKeyPause of the sale window
// so that no hot key acts on the sale meanwhile.
#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

namespace qv::pos {

/// The outcome of checking a typed password against the stored one of an
/// operator: `message` is empty when it matches.
struct UnlockCheck {
    bool unlocked = false;
    QString message;
};
/// Compares `password` exactly as typed (no trimming) with the stored hash
/// of operator `czybh` on the main connection.
UnlockCheck checkUnlock(const QString &czybh, const QString &password);

/// Locks the screen for the logged-in operator: the dialog is made, shown
/// modally and freed.
void lockScreen(QWidget *parent);

} // namespace qv::pos

class Tsp_posxs_sp_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_posxs_sp_frm(QWidget *parent = nullptr);

    /// Fills the operator boxes and puts the cursor in the password box.
    void FormShow();
    void SpeedButton1Click(); ///< 确定&Y
    bool isUnlocked() const { return m_unlocked; }

    void done(int result) override;

    QLabel *Label2;
    QLineEdit *Edit4; ///< 操作员编号
    QLineEdit *Edit5; ///< 操作员姓名
    QLineEdit *Edit1; ///< 密码
    QToolButton *SpeedButton1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_unlocked = false;
};

/*
 * Builds the common frame of the password dialogs and holds the checks and the update of a
 * password change. A derived dialog adds its boxes with addPasswordBox and does its work in
 * SpeedButton1Click, which the button and the Enter key both run. For a change it must call
 * acceptNewPassword first and storeNewPassword only on true, because the latter checks nothing.
 */
#include "login/sp_password_dialog.h"

#include "platform/core/messages.h"
#include "platform/core/password.h"
#include "platform/db/db.h"
#include "platform/ui/password_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::login {

QString storedPassword(const QString &plain)
{
    const QString hash = qv::hashPassword(plain);
    // Qt binds a null QString as SQL NULL, so a null hash is turned into an empty but non-null
    // string.
    return hash.isNull() ? QStringLiteral("") : hash;
}

PasswordDialog::PasswordDialog(const QString &caption, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setReadOnly(true);
    Edit5 = new QLineEdit(this);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setReadOnly(true);
    SpeedButton1 = new QPushButton(QStringLiteral("确定&Y"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // Push buttons in a dialog are auto-default otherwise, and Enter could press one by itself
    // besides the handling in eventFilter.
    SpeedButton1->setAutoDefault(false);
    SpeedButton2 = new QPushButton(QStringLiteral("退出&Q"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setAutoDefault(false);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, &PasswordDialog::SpeedButton2Click);

    m_grid = new QGridLayout;
    m_grid->addWidget(new QLabel(QStringLiteral("操作员编号"), this), 0, 0);
    m_grid->addWidget(Edit4, 0, 1);
    m_grid->addWidget(new QLabel(QStringLiteral("操作员姓名"), this), 1, 0);
    m_grid->addWidget(Edit5, 1, 1);
    // The two operator rows take 0 and 1, so the first password box lands in row 2.
    m_rows = 2;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    auto *top = new QVBoxLayout(this);
    top->addLayout(m_grid);
    top->addLayout(buttons);
    for (QLineEdit *e : {Edit4, Edit5})
        e->installEventFilter(this);
}

QLineEdit *PasswordDialog::addPasswordBox(const char *name, const QString &caption)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    qv::passwordBox(e);
    e->installEventFilter(this);
    m_grid->addWidget(new QLabel(caption, this), m_rows, 0);
    m_grid->addWidget(e, m_rows, 1);
    ++m_rows;
    return e;
}

// The question about an empty password comes last, so it is asked only when nothing else refuses
// the input. The length limit is inclusive: 20 characters pass, 21 do not. If the old and the new
// password are both empty, the "unchanged" message appears instead of the question.
bool PasswordDialog::acceptNewPassword(const QString &fresh, const QString &confirm, const QString *old)
{
    if (fresh != confirm) {
        qv::showInfo(kMsgNewPasswordsDiffer, this);
        return false;
    }
    if (fresh.size() > kMaxLength) {
        qv::showInfo(kMsgPasswordTooLong, this);
        return false;
    }
    if (old && fresh == *old) {
        qv::showInfo(kMsgPasswordUnchanged, this);
        return false;
    }
    return !fresh.isEmpty() || qv::askYesNo(kAskNoPassword, this);
}

void PasswordDialog::storeNewPassword(QSqlDatabase db, const QString &czybh, const QString &fresh)
{
    qv::exec(db, QStringLiteral("update sp_czyb set czymm = :czymm where czybh = :czybh"),
             {{"czymm", storedPassword(fresh)}, {"czybh", czybh}});
    qv::showInfo(kMsgPasswordChanged, this);
    accept();
}

void PasswordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool PasswordDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            // The key is consumed here, so QDialog does not act on it a second time.
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qv::login

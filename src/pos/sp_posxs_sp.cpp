/*
 * Holds a modal dialog open over its parent until the current operator's password is typed.
 * lockScreen fills the dialog from cur_user and runs it; the button, or Enter in a box, leads to
 * SpeedButton1Click, which has checkUnlock compare the text with the operator's sp_czyb row.
 * m_unlocked ties the parts together: it turns true only after a match, and done() and
 * closeEvent() refuse to finish before that. A failed query, an unknown operator and a wrong
 * password therefore all leave the dialog up for another try.
 */
#include "pos/sp_posxs_sp.h"
#include "platform/ui/bare_dialog.h"

#include "platform/core/messages.h"
#include "platform/core/password.h"
#include "platform/db/db.h"
#include "shell/cur_user.h"
#include "shell/handler_guard.h"
#include "platform/ui/password_box.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>

namespace qv::pos {

UnlockCheck checkUnlock(const QString &czybh, const QString &password)
{
    // Starts as not unlocked, so each early return below only has to add its message.
    UnlockCheck out;
    QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select czymm from sp_czyb where czybh = :b limit 1"),
                           {{"b", czybh}});
    if (!q.next()) {
        out.message = QStringLiteral("无此操作员!");
        return out;
    }
    if (!qv::verifyPassword(q.value(0).toString(), password)) {
        out.message = QStringLiteral("输入的密码不正确!");
        return out;
    }
    out.unlocked = true;
    return out;
}

void lockScreen(QWidget *parent)
{
    Tsp_posxs_sp_frm dialog(parent);
    // FormShow is a plain method, not a Qt show event: without this call the operator boxes would
    // stay empty.
    dialog.FormShow();
    qv::showModal(&dialog);
}

} // namespace qv::pos

Tsp_posxs_sp_frm::Tsp_posxs_sp_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sp_posxs_sp_frm"));
    setWindowTitle(QStringLiteral("锁屏"));
    auto *grid = new QGridLayout(this);
    Label2 = new QLabel(QStringLiteral("处于锁屏状态中"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    QFont big = Label2->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label2->setFont(big);
    grid->addWidget(Label2, 0, 0, 1, 2);
    const auto box = [this, grid](const char *name, const QString &caption, int row) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(e, row, 1);
        // Lets eventFilter see Enter and Esc before the box itself handles them.
        e->installEventFilter(this);
        return e;
    };
    Edit4 = box("Edit4", QStringLiteral("操作员编号"), 1);
    Edit5 = box("Edit5", QStringLiteral("操作员姓名"), 2);
    Edit1 = box("Edit1", QStringLiteral("密码"), 3);
    Edit4->setReadOnly(true);
    Edit5->setReadOnly(true);
    qv::passwordBox(Edit1);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("确定&Y"));
    connect(SpeedButton1, &QToolButton::clicked, this, qv::guarded(this, [this] { SpeedButton1Click(); }));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton1);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // a title without any of its buttons: there is no way out but the password
    qv::withoutTitleButtons(this);
}

void Tsp_posxs_sp_frm::FormShow()
{
    Edit4->setText(cur_user.czybh);
    Edit5->setText(cur_user.czyxm);
    Edit1->setFocus();
}

void Tsp_posxs_sp_frm::SpeedButton1Click()
{
    qv::pos::UnlockCheck c;
    try {
        c = qv::pos::checkUnlock(cur_user.czybh, Edit1->text());
    } catch (...) {
        // Tries to restore the connection for the next attempt. A failure here is swallowed so
        // that the message below still appears, and the dialog stays locked either way.
        try {
            qv::ensureConnected();
        } catch (...) {
        }
        qv::showInfo(QStringLiteral("查询时出现错误,可能是数据库连接中断引起的!"), this);
        return;
    }
    if (!c.unlocked) {
        qv::showInfo(c.message, this);
        Edit1->setFocus(); // the typed text stays
        return;
    }
    // Must come before accept(), which ends in done(); with the flag still false, done() would
    // return and the dialog would stay open.
    m_unlocked = true;
    accept();
}

void Tsp_posxs_sp_frm::done(int result)
{
    // Esc, reject() and every close request end here while locked.
    if (!m_unlocked)
        return;
    QDialog::done(result);
}

void Tsp_posxs_sp_frm::closeEvent(QCloseEvent *event)
{
    if (!m_unlocked) {
        // Ignoring the event keeps the window visible; the base class is reached only once
        // unlocked.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool Tsp_posxs_sp_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            qv::runGuarded(this, [this] { SpeedButton1Click(); });
            // The key is consumed, so one press gives one password check and goes no further.
            return true;
        }
        if (key == Qt::Key_Escape)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

/*
 * Lets one action of the sale window run in the name of an operator who holds the needed right.
 * authorise answers at once when the logged-in operator qualifies; otherwise it shows the dialog,
 * which hands the typed number and password to checkOperator and keeps the actor it returns. The
 * outcome travels back through the counter liv_h and not through the dialog's result code, so
 * FormShow has to reset it before a modal run, and dl_czyqx has to be set before the operator
 * confirms.
 */
#include "pos/sp_posxs_czydl.h"

#include "platform/core/messages.h"
#include "platform/core/password.h"
#include "platform/db/db.h"
#include "platform/ui/bare_dialog.h"
#include "shell/cur_user.h"
#include "shell/handler_guard.h"
#include "shell/sp_rights.h"
#include "platform/ui/password_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>

namespace qv::pos {

// Tests in a fixed order: the number, the password, then the right. A lacking right is therefore
// reported only after the password has matched, and the actor is filled in on success alone.
OperatorCheck checkOperator(QSqlDatabase db, const QString &czybh, const QString &password, const QString &rightCode)
{
    OperatorCheck out;
    QSqlQuery q = qv::exec(
        db, QStringLiteral("select czybh, czyxm, czymm, czyqx from sp_czyb where czybh = :b limit 1"), {{"b", czybh}});
    // The result is not assigned on this path, so it rests on the initial value of OperatorCheck.
    if (!q.next()) {
        out.message = QStringLiteral("没有这个操作员编号!");
        return out;
    }
    if (!qv::verifyPassword(q.value(2).toString(), password)) {
        out.result = OperatorCheck::WrongPassword;
        out.message = QStringLiteral("操作员编号或密码不对!");
        return out;
    }
    // The administrator number passes without its stored rights being looked at, as in authorise.
    if (czybh != kAdminOperator && !has_right(q.value(3).toString(), rightCode)) {
        out.result = OperatorCheck::NoRight;
        out.message = QStringLiteral("操作员无权限!");
        return out;
    }
    out.result = OperatorCheck::Granted;
    out.actor = {q.value(0).toString(), q.value(1).toString()};
    return out;
}

// An empty result means that the operator cancelled or closed the dialog without a grant; the
// caller must then drop the action.
std::optional<PosActor> authorise(const QString &rightCode, QWidget *parent)
{
    if (cur_user.czybh == kAdminOperator || has_right(cur_user.czyqx, rightCode))
        return PosActor{cur_user.czybh, cur_user.czyxm};
    Tsp_posxs_czydl_frm dialog(parent);
    dialog.dl_czyqx = rightCode;
    dialog.FormShow();
    qv::showModal(&dialog);
    // A grant counts 0 to 1 in SpeedButton1Click and 1 to 2 in done; leaving by Esc or the exit
    // button goes through done alone and ends at 1.
    if (dialog.liv_h != 2)
        return std::nullopt;
    return dialog.actor;
}

} // namespace qv::pos

Tsp_posxs_czydl_frm::Tsp_posxs_czydl_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sp_posxs_czydl_frm"));
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setWindowTitle(QStringLiteral("当前操作员无权限,可使用有权限的操作员进行操作"));
    auto *grid = new QGridLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    qv::passwordBox(Edit2);
    grid->addWidget(new QLabel(QStringLiteral("操作员编号"), this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("密码"), this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &text, void (Tsp_posxs_czydl_frm::*slot)()) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        connect(b, &QToolButton::clicked, this, qv::guarded(this, [this, slot] { (this->*slot)(); }));
        buttons->addWidget(b);
    };
    button("SpeedButton1", QStringLiteral("确定&Y"), &Tsp_posxs_czydl_frm::SpeedButton1Click);
    button("SpeedButton2", QStringLiteral("退出&Q"), &Tsp_posxs_czydl_frm::SpeedButton2Click);
    grid->addLayout(buttons, 2, 0, 1, 2);
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

void Tsp_posxs_czydl_frm::FormShow()
{
    liv_h = 0;
    // Clears the operator of an earlier showing, so that a cancelled run leaves no actor behind.
    actor = {};
    Edit1->setFocus();
}

// A refusal keeps the dialog open and puts the focus in the box to correct; a grant stores the
// actor before accept, because the caller reads it once the modal run has ended.
void Tsp_posxs_czydl_frm::SpeedButton1Click()
{
    const qv::pos::OperatorCheck c = qv::pos::checkOperator(qv::conn(), Edit1->text(), Edit2->text(), dl_czyqx);
    switch (c.result) {
    case qv::pos::OperatorCheck::Unknown:
        qv::showInfo(c.message, this);
        Edit1->setFocus();
        return;
    case qv::pos::OperatorCheck::WrongPassword:
        qv::showInfo(c.message, this);
        Edit2->setFocus();
        Edit2->selectAll();
        return;
    case qv::pos::OperatorCheck::NoRight:
        qv::showInfo(c.message, this);
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    case qv::pos::OperatorCheck::Granted:
        actor = c.actor;
        ++liv_h;
        accept();
        return;
    }
}

void Tsp_posxs_czydl_frm::SpeedButton2Click()
{
    reject();
}

void Tsp_posxs_czydl_frm::done(int result)
{
    ++liv_h; // every way of closing counts: 2 only after a granted 确定
    QDialog::done(result);
}

// Watches the two edit boxes only. Enter confirms from either of them, so an empty password is
// submitted too and judged by checkOperator.
bool Tsp_posxs_czydl_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        qv::runGuarded(this, [this] { SpeedButton1Click(); });
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (watched == Edit1 && key == Qt::Key_Down) {
        Edit2->setFocus();
        return true;
    }
    if (watched == Edit2 && key == Qt::Key_Up) {
        Edit1->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

/*
 * Changes the password of the operator in cur_user: the old password is verified against the hash
 * in sp_czyb, then the base class checks and stores the new one.
 */
#include "login/sp_mmxg.h"

#include "platform/core/messages.h"
#include "platform/core/password.h"
#include "platform/db/db.h"
#include "shell/cur_user.h"

#include <QLineEdit>

Tsp_mmxg_frm *sp_mmxg_frm = nullptr;

using namespace qv::login;

namespace {
const QString kSqlRead = QStringLiteral("select czymm from sp_czyb where czybh = :czybh limit 1");
} // namespace

Tsp_mmxg_frm::Tsp_mmxg_frm(QWidget *parent) : PasswordDialog(QStringLiteral("修改密码"), parent)
{
    setObjectName(QStringLiteral("sp_mmxg_frm"));
    // The order of these calls sets the rows from top to bottom, which is why Edit3 comes before
    // Edit2.
    Edit1 = addPasswordBox("Edit1", QStringLiteral("旧密码"));
    Edit3 = addPasswordBox("Edit3", QStringLiteral("新密码"));
    Edit2 = addPasswordBox("Edit2", QStringLiteral("确认新密码"));
}

Tsp_mmxg_frm::~Tsp_mmxg_frm()
{
    if (sp_mmxg_frm == this)
        sp_mmxg_frm = nullptr;
}

void Tsp_mmxg_frm::FormShow()
{
    Edit4->setText(cur_user.czybh);
    Edit5->setText(cur_user.czyxm);
    Edit1->setFocus();
}

void Tsp_mmxg_frm::SpeedButton1Click()
{
    QSqlDatabase db = qv::conn(qv::kConnAccountSet);
    QSqlQuery q = qv::exec(db, kSqlRead, {{"czybh", cur_user.czybh}});
    // An operator whose row is gone gets no message; the dialog closes as cancelled.
    if (!q.next()) {
        reject();
        return;
    }
    // the stored form is a hash: the old password is verified, never read back
    if (!qv::verifyPassword(q.value(0).toString(), Edit1->text())) {
        qv::showInfo(kMsgOldPasswordWrong, this);
        Edit1->setFocus();
        return;
    }
    const QString fresh = Edit3->text();
    // Verified just above, so comparing the new password with this text tells whether it would
    // really change.
    const QString old = Edit1->text();
    if (!acceptNewPassword(fresh, Edit2->text(), &old))
        return;
    storeNewPassword(db, cur_user.czybh, fresh);
}

/*
 * Sets a new password for the operator whose number stands in Edit4, leaving the checks and the
 * update to the base class.
 */
#include "login/sp_mmxg03.h"

#include "platform/core/messages.h"
#include "platform/core/password.h"
#include "platform/db/db.h"

#include <QLineEdit>

Tsp_mmxg03_frm *sp_mmxg03_frm = nullptr;

using namespace qv::login;

namespace {
// The reset writes only a row that still exists; one deleted meanwhile closes silently.
const QString kSqlExists = QStringLiteral("select 1 from sp_czyb where czybh = :czybh limit 1");
} // namespace

Tsp_mmxg03_frm::Tsp_mmxg03_frm(QWidget *parent) : PasswordDialog(QStringLiteral("修改密码"), parent)
{
    setObjectName(QStringLiteral("sp_mmxg03_frm"));
    Edit3 = addPasswordBox("Edit3", QStringLiteral("新密码"));
    Edit2 = addPasswordBox("Edit2", QStringLiteral("确认新密码"));
}

Tsp_mmxg03_frm::~Tsp_mmxg03_frm()
{
    // Cleared only when it points to this dialog, so destroying one dialog does not drop the
    // pointer to another.
    if (sp_mmxg03_frm == this)
        sp_mmxg03_frm = nullptr;
}

void Tsp_mmxg03_frm::FormShow() { Edit3->setFocus(); }

void Tsp_mmxg03_frm::SpeedButton1Click()
{
    QSqlDatabase db = qv::conn(qv::kConnAccountSet);
    if (!qv::scalar(db, kSqlExists, {{"czybh", Edit4->text()}}).isValid()) {
        reject();
        return;
    }
    const QString fresh = Edit3->text();
    // Without an old password to pass, the check for an unchanged password is skipped; the other
    // checks apply.
    if (!acceptNewPassword(fresh, Edit2->text()))
        return;
    storeNewPassword(db, Edit4->text(), fresh);
}

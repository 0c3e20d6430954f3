/*
 * Takes a first password typed twice and leaves its stored form in str for the opener; it writes
 * nothing to the database.
 */
#include "login/sp_mmsrjm.h"

#include "platform/core/messages.h"
#include "platform/core/password.h"

#include <QCloseEvent>
#include <QLineEdit>

Tsp_mmsrjm_frm *sp_mmsrjm_frm = nullptr;

using namespace qv::login;

Tsp_mmsrjm_frm::Tsp_mmsrjm_frm(QWidget *parent) : PasswordDialog(QStringLiteral("输入选中的操作员密码"), parent)
{
    setObjectName(QStringLiteral("sp_mmsrjm_frm"));
    Edit1 = addPasswordBox("Edit1", QStringLiteral("密码"));
    Edit2 = addPasswordBox("Edit2", QStringLiteral("确认密码"));
}

Tsp_mmsrjm_frm::~Tsp_mmsrjm_frm()
{
    if (sp_mmsrjm_frm == this)
        sp_mmsrjm_frm = nullptr;
}

void Tsp_mmsrjm_frm::FormShow()
{
    liv_h = 0;
    m_closeCounted = false;
    Edit1->setFocus();
}

void Tsp_mmsrjm_frm::SpeedButton1Click()
{
    if (Edit1->text() != Edit2->text()) {
        qv::showInfo(kMsgPasswordsDiffer, this);
        return;
    }
    if (Edit2->text().isEmpty() && !qv::askYesNo(kAskNoPassword, this))
        return;
    str = storedPassword(Edit1->text());
    // Counted before accept, which reaches done and adds the second one: 0 + 1 + 1 = 2.
    ++liv_h;
    accept();
}

void Tsp_mmsrjm_frm::FormCloseQuery()
{
    // QDialog's own close handling calls reject and so done, which means one closing can come here
    // twice. Without the flag a cancelled dialog would also reach 2 and look confirmed.
    if (m_closeCounted)
        return;
    m_closeCounted = true;
    ++liv_h;
}

void Tsp_mmsrjm_frm::done(int result)
{
    FormCloseQuery();
    PasswordDialog::done(result);
}

void Tsp_mmsrjm_frm::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    PasswordDialog::closeEvent(event);
}

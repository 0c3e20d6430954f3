/*
 * Turns a chosen staff record into an operator account. The picker refuses stopped staff and
 * numbers that already have an account, collects a password in a modal dialog, inserts the sp_czyb
 * row and then passes number and name on to its owner, the rights window. One instance is shared
 * through the global pointer: the registered factory fills it on demand and the destructor clears
 * it.
 */
#include "partners/sp_ryselect02.h"

#include "login/sp_mmsrjm.h"
#include "login/sp_qxsz.h"
#include "partners/sp_ry.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"

#include <QLineEdit>

#include <memory>

Tsp_ryselect02_frm *sp_ryselect02_frm = nullptr;

namespace {
const QString kSqlOperatorExists = QStringLiteral("select 1 from sp_czyb where czybh = :czybh limit 1");
const QString kSqlCreateOperator =
    QStringLiteral("insert into sp_czyb (czybh, czyxm, czymm) values (:czybh, :czyxm, :czymm)");
const QString kMsgStopped = QStringLiteral("这个人员信息已经被停用,不能再用!");
const QString kMsgOperatorExists = QStringLiteral("已经有这个操作员了!");
} // namespace

Tsp_ryselect02_frm::Tsp_ryselect02_frm(Tsp_qxsz_frm *owner, QWidget *parent)
    : RegisterPicker(qv::staffBrowserConfig(), parent), m_owner(owner)
{
    setObjectName(QStringLiteral("sp_ryselect02_frm"));
}

Tsp_ryselect02_frm::~Tsp_ryselect02_frm()
{
    // The factory tests this pointer before creating a picker, so it must not outlive the window
    // it points to.
    if (sp_ryselect02_frm == this)
        sp_ryselect02_frm = nullptr;
}

void Tsp_ryselect02_frm::SpeedButton10Click()
{
    str.clear();
    qv::Dataset &ds = m_browser->ADOQuery1;
    if (ds.isEmpty()) {
        qv::showInfo(QStringLiteral("没有选中数据!"), this);
        return;
    }
    if (ds.str(QStringLiteral("ryty")) == QLatin1String("Y")) {
        qv::showInfo(kMsgStopped, this);
        return;
    }
    const QString rybh = ds.str(QStringLiteral("rybh"));
    const QString ryxm = ds.str(QStringLiteral("ryxm"));
    QSqlDatabase db = qv::conn(qv::kConnAccountSet);
    if (qv::scalar(db, kSqlOperatorExists, {{"czybh", rybh}}).isValid()) {
        qv::showInfo(kMsgOperatorExists, this);
        return;
    }

    auto password = std::make_unique<Tsp_mmsrjm_frm>(this);
    password->Edit4->setText(rybh);
    password->Edit5->setText(ryxm);
    qv::showModal(password.get());
    // Both results have to be copied out before reset() destroys the dialog.
    liv_h = password->liv_h;
    str = password->str;
    password.reset();
    if (liv_h != 2)
        return; // left without a password: nothing is created, the picker stays open

    try {
        // str is the password's hash, "" for none
        qv::exec(db, kSqlCreateOperator, {{"czybh", rybh}, {"czyxm", ryxm}, {"czymm", str}});
    } catch (const qv::DbError &e) {
        // 23505 is PostgreSQL's unique violation. The existence check above and this insert are
        // separate statements, so the number can still be taken in between. Other errors go on to
        // the caller.
        if (e.sqlState != QLatin1String("23505")) // created meanwhile on another workstation
            throw;
        qv::showInfo(kMsgOperatorExists, this);
        return;
    }
    if (m_owner) {
        qv::Dataset *operators = m_owner->ClientDataSet1;
        operators->append();
        operators->setValue(QStringLiteral("czybh"), rybh);
        operators->setValue(QStringLiteral("czyxm"), ryxm);
        operators->post();
        m_owner->SpeedButton2Click();
    }
    accept();
}

void qv_register_operator_picker()
{
    Tsp_qxsz_frm::createStaffPicker = [](Tsp_qxsz_frm *owner) -> qv::RegisterPicker * {
        // The owner argument counts only when a new picker is made; an existing one keeps the
        // owner it was built with.
        if (!sp_ryselect02_frm)
            sp_ryselect02_frm = new Tsp_ryselect02_frm(owner, owner);
        return sp_ryselect02_frm;
    };
}

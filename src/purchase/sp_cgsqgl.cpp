/*
 * Runs the list window of the purchase requisitions. The constructor hands FormCreate a
 * configuration derived from the requisition kind, and the other methods open the edit window, the
 * query dialog and the settings over that list.
 */
#include "purchase/sp_cgsqgl.h"

#include "platform/core/messages.h"
#include "purchase/purchase_approval.h"
#include "purchase/purchase_columns.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/sp_cgsqglfind.h"
#include "purchase/sp_cgsqglsz.h"

#include <QTimer>

Tsp_cgsqgl_frm *sp_cgsqgl_frm = nullptr;

namespace {

qv::docs::DocListConfig requisitionListConfig()
{
    qv::docs::DocListConfig c;
    qv::docs::deriveListStatements(c, qv::purchase::requisitionKind());
    c.headerColumns = qv::purchase::listColumns(qv::purchase::requisitionHeaderColumns());
    c.lineColumns = qv::purchase::listColumns(qv::purchase::requisitionLineColumns());
    c.headerAmountFields = QStringLiteral("ze");
    c.headerSumFields = QStringLiteral("ze");
    c.lineQuantityFields = QStringLiteral("sl,ddsl,hssl");
    c.doneColours = true;
    c.approve = qv::purchase::approveCurrent;
    c.reverse = qv::purchase::reverseCurrent;
    c.voidDocument = qv::purchase::voidCurrent;
    return c;
}

} // namespace

Tsp_cgsqgl_frm::Tsp_cgsqgl_frm()
    : DocListWindow(qv::purchase::requisitionKind(), QStringLiteral("sp_cgsqgl_frm"), QStringLiteral("采购申请管理"))
{
    // When FormCreate returns false, the close is queued on the event loop, so it runs after the
    // constructor has returned and not on a half-built window.
    if (!FormCreate(requisitionListConfig()))
        QTimer::singleShot(0, this, &QWidget::close);
}

Tsp_cgsqgl_frm::~Tsp_cgsqgl_frm()
{
    // Only the window the global points to clears it, so destroying another instance leaves the
    // pointer intact.
    if (sp_cgsqgl_frm == this)
        sp_cgsqgl_frm = nullptr;
}

void Tsp_cgsqgl_frm::openEditWindow(const QString &mode)
{
    // Only "look" passes the line query as well; other modes get null there.
    qv::purchase::openPurchaseEditWindow(kind(), mode, headerQuery(),
                                         mode == QLatin1String("look") ? lineQuery() : nullptr, this);
}

void Tsp_cgsqgl_frm::openQueryDialog() { qv::docs::runListQuery<Tsp_cgsqglfind_frm>(this); }

void Tsp_cgsqgl_frm::openSettings()
{
    auto *w = new Tsp_cgsqglsz_frm(this);
    w->setListGrids(DBGridEh1, DBGridEh2);
    qv::showModal(w);
    delete w;
}

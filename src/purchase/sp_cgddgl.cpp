/*
 * Runs the purchase order list window: its configuration, and the edit, query and settings windows
 * opened from it. The constructor passes the configuration to FormCreate, which must succeed for
 * the window to stay open. Approval, reversal and voiding are handed over as functions shared with
 * the receipt list.
 */
#include "purchase/sp_cgddgl.h"

#include "platform/core/messages.h"
#include "purchase/purchase_approval.h"
#include "purchase/purchase_columns.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/sp_cgddglfind.h"
#include "purchase/sp_cgddglsz.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"

#include <QTimer>

Tsp_cgddgl_frm *sp_cgddgl_frm = nullptr;

namespace {

qv::docs::DocListConfig orderListConfig()
{
    qv::docs::DocListConfig c;
    // Fills the statements from the kind first, so the assignments below have the last word on any
    // field both set.
    qv::docs::deriveListStatements(c, qv::purchase::orderKind());
    c.headerColumns = qv::purchase::listColumns(qv::purchase::orderHeaderColumns());
    c.lineColumns = qv::purchase::listColumns(qv::purchase::orderLineColumns());
    c.headerAmountFields = QStringLiteral("ze,sxdj,cxyje,cwyje");
    // cwyje is among the amounts above but is left out of the sums.
    c.headerSumFields = QStringLiteral("ze,sxdj,cxyje");
    c.lineQuantityFields = QStringLiteral("sl,jhsl,hssl");
    c.doneColours = true;
    // the order list's l3 and l4 belong to its mailing buttons
    c.settingsPair = QStringLiteral("l5");
    c.gridPair = QStringLiteral("l6");
    // Reads cur_company when the hook runs, so the report gets the company data of that moment.
    c.extraMemos = [](qv::ReportHost &h) {
        h.report_savetext(h.frxReport1, QStringLiteral("YMemo38"), cur_company.lxdh);
        h.report_savetext(h.frxReport1, QStringLiteral("YMemo62"), cur_company.gscz);
    };
    c.approve = qv::purchase::approveCurrent;
    c.reverse = qv::purchase::reverseCurrent;
    c.voidDocument = qv::purchase::voidCurrent;
    return c;
}

} // namespace

Tsp_cgddgl_frm::Tsp_cgddgl_frm()
    : DocListWindow(qv::purchase::orderKind(), QStringLiteral("sp_cgddgl_frm"), QStringLiteral("采购订单管理"))
{
    // The close is queued because the object is still under construction here; it runs from the
    // event loop, and is dropped if the window is destroyed first.
    if (!FormCreate(orderListConfig()))
        QTimer::singleShot(0, this, &QWidget::close);
}

Tsp_cgddgl_frm::~Tsp_cgddgl_frm()
{
    // Clears the global only while it points to this window, so a newer instance stays registered.
    if (sp_cgddgl_frm == this)
        sp_cgddgl_frm = nullptr;
}

void Tsp_cgddgl_frm::openEditWindow(const QString &mode)
{
    // Only "look" gets the line query; the other modes pass null.
    qv::purchase::openPurchaseEditWindow(kind(), mode, headerQuery(),
                                         mode == QLatin1String("look") ? lineQuery() : nullptr, this);
}

void Tsp_cgddgl_frm::openQueryDialog() { qv::docs::runListQuery<Tsp_cgddglfind_frm>(this); }

void Tsp_cgddgl_frm::openSettings()
{
    auto *w = new Tsp_cgddglsz_frm(this);
    w->setListGrids(DBGridEh1, DBGridEh2);
    qv::showModal(w);
    delete w;
}

/*
 * Runs the purchase receipt list window and the edit, query and settings windows opened from it.
 * The configuration takes its statements from the receipt kind and its columns from the receipt
 * column tables, and FormCreate builds the window from it.
 */
#include "purchase/sp_cgjhgl.h"

#include "platform/core/messages.h"
#include "purchase/purchase_approval.h"
#include "purchase/purchase_columns.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/sp_cgjhglfind.h"
#include "purchase/sp_cgjhglsz.h"

#include <QTimer>

Tsp_cgjhgl_frm *sp_cgjhgl_frm = nullptr;

namespace {

qv::docs::DocListConfig receiptListConfig()
{
    qv::docs::DocListConfig c;
    qv::docs::deriveListStatements(c, qv::purchase::receiptKind());
    c.headerColumns = qv::purchase::listColumns(qv::purchase::receiptHeaderColumns());
    c.lineColumns = qv::purchase::listColumns(qv::purchase::receiptLineColumns());
    // yje is treated as an amount but is missing from the summed fields below.
    c.headerAmountFields = QStringLiteral("ze,cxyje,yje");
    c.headerSumFields = QStringLiteral("ze,cxyje");
    c.lineQuantityFields = QStringLiteral("sl");
    c.approve = qv::purchase::approveCurrent;
    c.reverse = qv::purchase::reverseCurrent;
    c.voidDocument = qv::purchase::voidCurrent;
    return c;
}

} // namespace

Tsp_cgjhgl_frm::Tsp_cgjhgl_frm()
    : DocListWindow(qv::purchase::receiptKind(), QStringLiteral("sp_cgjhgl_frm"), QStringLiteral("采购进货管理"))
{
    // A failed FormCreate cannot stop the constructor, so the close waits for the event loop.
    if (!FormCreate(receiptListConfig()))
        QTimer::singleShot(0, this, &QWidget::close);
}

Tsp_cgjhgl_frm::~Tsp_cgjhgl_frm()
{
    // Another instance may have taken over the global, which then must not be cleared.
    if (sp_cgjhgl_frm == this)
        sp_cgjhgl_frm = nullptr;
}

void Tsp_cgjhgl_frm::openEditWindow(const QString &mode)
{
    // The line query goes along only for "look"; adding and updating get null.
    qv::purchase::openPurchaseEditWindow(kind(), mode, headerQuery(),
                                         mode == QLatin1String("look") ? lineQuery() : nullptr, this);
}

void Tsp_cgjhgl_frm::openQueryDialog() { qv::docs::runListQuery<Tsp_cgjhglfind_frm>(this); }

void Tsp_cgjhgl_frm::openSettings()
{
    auto *w = new Tsp_cgjhglsz_frm(this);
    // The dialog gets both grids before it is shown, and is deleted as soon as the modal call
    // returns.
    w->setListGrids(DBGridEh1, DBGridEh2);
    qv::showModal(w);
    delete w;
}

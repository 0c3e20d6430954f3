// The stock folder's hooks into the shell: the stock document families, each
// registered with its list window, menu action and edit configuration, the
// warehouses' stocktake state and the goods structures.
#include "shell/actionregistry.h"
#include "stock/assembly.h"
#include "stock/partner_stock.h"
#include "stock/sp_pdkqygb.h"
#include "stock/slips.h"
#include "stock/sp_spgz.h"
#include "stock/stock_adjust.h"
#include "stock/stock_moves.h"
#include "stock/stocktake.h"

void qv_register_stock_windows()
{
    qv::docs::registerFamily(qv::stock::otherReceiptFamily());
    qv::docs::registerFamily(qv::stock::otherIssueFamily());
    qv::stock::registerPartnerStockFamilies();
    qv::docs::registerFamily(qv::stock::stockAdjustmentFamily());
    qv::docs::registerFamily(qv::stock::stockTransferFamily());
    qv::docs::registerFamily(qv::stock::stocktakeFamily());
    qv::docs::registerFamily(qv::stock::assemblyFamily());
    for (const qv::stock::Slip &slip : qv::stock::slips())
        qv::docs::registerFamily(qv::stock::slipFamily(slip));
    qv::registerMdiWindow(QStringLiteral("kcgl_pdkqygb"), sp_pdkqygb_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_spgzb"), sp_spgz_frm);
}

/*
 * Joins the receipt side and kind to the shared voucher builders, for the edit window and the
 * family.
 */
#include "finance/receipt_family.h"

#include "finance/receipt_kind.h"
#include "finance/sp_skdgladd.h"

Tsp_skdgladd_frm *sp_skdgladd_frm = nullptr;

Tsp_skdgladd_frm::Tsp_skdgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::finance::receiptEditConfig(), mode, parent)
{}

namespace qv::finance {

docs::SettlementPartConfig receiptLinesConfig() { return voucherLinesConfig(receiptSide(), receiptVoucherKind()); }

docs::DocEditConfig receiptEditConfig() { return voucherEditConfig(receiptSide(), receiptVoucherKind()); }

const docs::DocFamily &receiptFamily()
{
    // receiptEditConfig is passed as a function, not as its result, so the family can call it
    // later.
    static const docs::DocFamily f = voucherFamily(receiptSide(), receiptVoucherKind(), receiptEditConfig);
    return f;
}

} // namespace qv::finance

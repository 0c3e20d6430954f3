/*
 * Declares what sets supplier payments apart from customer receipts and gives that declaration to
 * the shared voucher builders. The kind is derived from the side, and the function-local statics
 * make sure the side is complete first, whichever function is called first.
 */
#include "finance/voucher_pickers.h"
#include "finance/payment_kind.h"

#include "finance/sp_fkdgl.h"
#include "finance/sp_fkdgladd.h"

namespace qv::finance {

const VoucherSide &paymentSide()
{
    static const VoucherSide s = [] {
        VoucherSide s;
        s.code = QStringLiteral("fkd");
        s.name = QStringLiteral("付款单");
        s.prefix = QStringLiteral("YF");
        s.rights = QStringLiteral("07a2f1");
        s.menuAction = QStringLiteral("cwgl_fkdgl");
        s.verb = QStringLiteral("付");
        s.negativeMeans = QStringLiteral("收款");
        s.documentWord = QStringLiteral("采购单据");
        s.documentTable = QStringLiteral("sp_cgjhb");
        // Document numbers starting with CT or CH are the ones whose amounts are negated.
        s.negatedPrefixes = {QStringLiteral("CT"), QStringLiteral("CH")};
        s.dateWord = QStringLiteral("进货日期");
        s.amountWord = QStringLiteral("进货金额");
        s.orderWord = QStringLiteral("采购订单");
        s.orderTable = QStringLiteral("sp_cgddb");
        // The picker is made when the user chooses an order, not while the side is set up.
        s.chooseOrder = [](const QString &partner) { return chooseOrderNumber(purchaseOrderPicker(), partner); };
        s.picker = QStringLiteral("付款单采购单据");
        s.importer = QStringLiteral("付款单导入");
        // Building a window here would fail: its constructor needs paymentFamily(), which calls
        // paymentSide() again during its own initialisation.
        s.openEditWindow = qv::docs::editWindowOf(sp_fkdgladd_frm);
        s.openList = qv::docs::mdiWindowOf(sp_fkdgl_frm);
        s.makeQueryDialog = qv::docs::queryDialogOf<Tsp_fkdglfind_frm>();
        s.makeSettingsDialog = qv::docs::settingsDialogOf<Tsp_fkdglsz_frm>();
        return s;
    }();
    return s;
}

const qv::DocKind &paymentVoucherKind()
{
    static const qv::DocKind k = voucherKind(paymentSide());
    return k;
}

qv::docs::SettlementConfig paymentSettlement() { return voucherSettlement(paymentSide()); }

} // namespace qv::finance

/*
 * Fills in the customer receipt's declaration, from which the shared builders derive its kind and
 * its settlement lines. Side and kind are each built once and shared, so a change to a field here
 * reaches every user of the receipt side.
 */
#include "finance/voucher_pickers.h"
#include "finance/receipt_kind.h"

#include "finance/sp_skdgl.h"
#include "finance/sp_skdgladd.h"

namespace qv::finance {

const VoucherSide &receiptSide()
{
    static const VoucherSide s = [] {
        VoucherSide s;
        s.code = QStringLiteral("skd");
        s.name = QStringLiteral("收款单");
        s.prefix = QStringLiteral("YS");
        s.rights = QStringLiteral("07a1f1");
        s.menuAction = QStringLiteral("cwgl_skdgl");
        s.verb = QStringLiteral("收");
        s.negativeMeans = QStringLiteral("付款");
        s.documentWord = QStringLiteral("销售单据");
        s.documentTable = QStringLiteral("sp_xschb");
        // One prefix only, where the payment side has two: exchanges are not negated here.
        s.negatedPrefixes = {QStringLiteral("XT")};
        s.dateWord = QStringLiteral("出货日期");
        s.amountWord = QStringLiteral("出货金额");
        s.orderWord = QStringLiteral("销售订单");
        s.orderTable = QStringLiteral("sp_xsddb");
        s.chooseOrder = [](const QString &partner) { return chooseOrderNumber(salesOrderPicker(), partner); };
        s.picker = QStringLiteral("收款单销售单据");
        s.importer = QStringLiteral("收款单导入");
        // As on the payment side, only openers belong here, since the list window's constructor
        // leads back to receiptSide().
        s.openEditWindow = qv::docs::editWindowOf(sp_skdgladd_frm);
        s.openList = qv::docs::mdiWindowOf(sp_skdgl_frm);
        s.makeQueryDialog = qv::docs::queryDialogOf<Tsp_skdglfind_frm>();
        s.makeSettingsDialog = qv::docs::settingsDialogOf<Tsp_skdglsz_frm>();
        return s;
    }();
    return s;
}

const qv::DocKind &receiptVoucherKind()
{
    static const qv::DocKind k = voucherKind(receiptSide());
    return k;
}

// Built anew on each call, unlike the kind, so a caller may change its copy.
qv::docs::SettlementConfig receiptSettlement() { return voucherSettlement(receiptSide()); }

} // namespace qv::finance

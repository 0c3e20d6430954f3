// The two sides of the money vouchers, declared once: receipts (收款单 YS of
// the customers) and payments (付款单 YF of the suppliers). The facts the
// database's routines read as well (the row of voucher_sides: name, prefix,
// the settled documents and their word and date, the orders, the negated
// prefixes) are kept equal to the rows by the finance tests; the rest (rights,
// menu, words only the windows show, pickers, windows) is the program's own.
#include "finance/payment_kind.h"
#include "finance/receipt_kind.h"
#include "finance/voucher_pickers.h"

#include "finance/sp_fkdgl.h"
#include "finance/sp_fkdgladd.h"
#include "finance/sp_skdgl.h"
#include "finance/sp_skdgladd.h"

namespace qv::finance {

namespace {

/// A side as plain values; sideOf turns it into the VoucherSide the builders read.
struct SideDecl {
    // as its row of voucher_sides holds them
    const char *code;
    const char *name;
    const char *prefix;
    const char *documentWord;
    const char *documentTable;
    QStringList negatedPrefixes;
    const char *dateWord;
    const char *orderTable;
    // the program's own
    const char *rights;
    const char *menuAction;
    const char *verb;
    const char *negativeMeans;
    const char *amountWord;
    const char *orderWord;
    const char *picker;
    const char *importer;
    /// The orders an advance may name.
    qv::docs::SourcePickerConfig (*orders)();
};

/// The side `d` declares, with its windows: the edit window `Edit`, the list
/// `List` and its query and settings dialogs.
template <class Edit, class List, class Find, class Settings>
VoucherSide sideOf(const SideDecl &d, Edit *&edit, List *&list)
{
    VoucherSide s;
    s.code = QString::fromUtf8(d.code);
    s.name = QString::fromUtf8(d.name);
    s.prefix = QString::fromUtf8(d.prefix);
    s.documentWord = QString::fromUtf8(d.documentWord);
    s.documentTable = QString::fromUtf8(d.documentTable);
    s.negatedPrefixes = d.negatedPrefixes;
    s.dateWord = QString::fromUtf8(d.dateWord);
    s.orderTable = QString::fromUtf8(d.orderTable);
    s.rights = QString::fromUtf8(d.rights);
    s.menuAction = QString::fromUtf8(d.menuAction);
    s.verb = QString::fromUtf8(d.verb);
    s.negativeMeans = QString::fromUtf8(d.negativeMeans);
    s.amountWord = QString::fromUtf8(d.amountWord);
    s.orderWord = QString::fromUtf8(d.orderWord);
    s.picker = QString::fromUtf8(d.picker);
    s.importer = QString::fromUtf8(d.importer);
    s.chooseOrder = [orders = d.orders](qv::docs::DocEditWindow *window, const QString &partner) {
        return chooseOrderNumber(orders, window, partner);
    };
    s.openEditWindow = qv::docs::editWindowOf(edit);
    s.openList = qv::docs::mdiWindowOf(list);
    s.makeQueryDialog = qv::docs::queryDialogOf<Find>();
    s.makeSettingsDialog = qv::docs::settingsDialogOf<Settings>();
    return s;
}

} // namespace

const VoucherSide &receiptSide()
{
    static const VoucherSide s = sideOf<Tsp_skdgladd_frm, Tsp_skdgl_frm, Tsp_skdglfind_frm, Tsp_skdglsz_frm>(
        {.code = "skd", .name = "收款单", .prefix = "YS", .documentWord = "销售单据", .documentTable = "sp_xschb",
         .negatedPrefixes = {QStringLiteral("XT")}, .dateWord = "出货日期", .orderTable = "sp_xsddb",
         .rights = "07a1f1", .menuAction = "cwgl_skdgl", .verb = "收", .negativeMeans = "付款",
         .amountWord = "出货金额", .orderWord = "销售订单", .picker = "收款单销售单据", .importer = "收款单导入",
         .orders = &salesOrderPicker},
        sp_skdgladd_frm, sp_skdgl_frm);
    return s;
}

const VoucherSide &paymentSide()
{
    static const VoucherSide s = sideOf<Tsp_fkdgladd_frm, Tsp_fkdgl_frm, Tsp_fkdglfind_frm, Tsp_fkdglsz_frm>(
        {.code = "fkd", .name = "付款单", .prefix = "YF", .documentWord = "采购单据", .documentTable = "sp_cgjhb",
         .negatedPrefixes = {QStringLiteral("CT"), QStringLiteral("CH")}, .dateWord = "进货日期",
         .orderTable = "sp_cgddb", .rights = "07a2f1", .menuAction = "cwgl_fkdgl", .verb = "付",
         .negativeMeans = "收款", .amountWord = "进货金额", .orderWord = "采购订单", .picker = "付款单采购单据",
         .importer = "付款单导入", .orders = &purchaseOrderPicker},
        sp_fkdgladd_frm, sp_fkdgl_frm);
    return s;
}

const qv::DocKind &receiptVoucherKind()
{
    static const qv::DocKind k = voucherKind(receiptSide());
    return k;
}

const qv::DocKind &paymentVoucherKind()
{
    static const qv::DocKind k = voucherKind(paymentSide());
    return k;
}

qv::docs::SettlementConfig receiptSettlement() { return voucherSettlement(receiptSide()); }

qv::docs::SettlementConfig paymentSettlement() { return voucherSettlement(paymentSide()); }

} // namespace qv::finance

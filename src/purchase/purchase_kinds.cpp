/*
 * Builds the descriptors of the purchase documents, which carry their number prefix, rights,
 * voucher, edit window and line sources to the shared document code. Each accessor fills its
 * descriptor once, on the first call, and then returns the same const object, so callers may keep
 * the reference. The line sources form a chain: an order draws on requisitions, a receipt on
 * orders, and returns and exchanges on receipts.
 */
#include "purchase/purchase_kinds.h"

#include "purchase/purchase_families.h"
#include "purchase/purchase_vouchers.h"
#include "purchase/sp_cgddgladd.h"
#include "purchase/sp_cghhgladd.h"
#include "purchase/sp_cgthgladd.h"
#include "purchase/sp_cgjhgladd.h"
#include "purchase/sp_cgsqgladd.h"
#include "purchase/sp_cgddglselect.h"
#include "purchase/sp_cgddglselect_cgdd.h"
#include "purchase/sp_cgjhglselect.h"
#include "purchase/sp_cgjhglselect_cgjh.h"
#include "purchase/sp_cgsqglselect.h"

namespace qv::purchase {

namespace {

// Adds the module name the purchase kinds share and hands the rest to kindOf. Without `tables`,
// fromLatin1 turns the null pointer into a null QString; only returns and exchanges name another
// family's tables here.
DocKind purchaseKind(const char *code, const char *name, const char *prefix, const char *rights,
                     const char *documentWord, bool posted = true, const char *tables = nullptr)
{
    return kindOf({.code = code, .name = name, .prefix = prefix, .module = "采购管理", .rights = rights,
                   .documentWord = documentWord, .tables = QString::fromLatin1(tables), .posted = posted});
}

/// A return or exchange: a kind of the receipt tables whose approval sends
/// the goods back out; the money the supplier pays back is a payment voucher
/// of negative amounts. Its lines are never negative; its edit window class
/// is kept in `edit`.
template <class Edit>
DocKind answerKind(const char *code, const char *name, const char *prefix, const char *rights,
                   const char *documentWord, Edit *&edit)
{
    DocKind k = purchaseKind(code, name, prefix, rights, documentWord, true, "cgjh");
    // `edit` is a reference to the global window pointer, so the hook is made from that variable
    // and not from a copy of its present value.
    k.openEditWindow = docs::editWindowOf(edit);
    k.sharedTables = true;
    k.movesStock = true;
    // Quantities stay positive in the document and this sign gives the direction: a returned line
    // of 5 counts as 5 going out.
    k.stockSign = -1;
    // payableOfReceipt returns a new policy by value, so turning it into a refund here leaves the
    // receipt's own voucher as it was.
    k.voucher = std::make_shared<docs::VoucherPolicy>(payableOfReceipt().refunded());
    k.negativeLineQuestions = DocKind::NegativeLineQuestions::None;
    return k;
}

} // namespace

// The edit windows and pickers of orders and requisitions test approval
// codes of their own, beside the lists' 审核.
const DocKind &requisitionKind()
{
    static const DocKind k = [] {
        DocKind k = purchaseKind("cgsq", "采购申请", "CS", "04a1f1", "采购申请单", false);
        k.windowApproveRight = QStringLiteral("68l2b3g6h");
        k.executedColumn = QStringLiteral("ddsl");
        k.openEditWindow = docs::editWindowOf(sp_cgsqgladd_frm);
        // The family is looked up when an import runs, not while this static is being built; a
        // lookup here would re-enter the unfinished static if the family asked for its kind.
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(requisitionFamily(), w); };
        return k;
    }();
    return k;
}

const DocKind &orderKind()
{
    static const DocKind k = [] {
        DocKind k = purchaseKind("cgdd", "采购订单", "CD", "04a2f1", "采购订单");
        k.windowApproveRight = QStringLiteral("73i7l0b8p");
        k.executedColumn = QStringLiteral("jhsl");
        k.voucher = std::make_shared<docs::VoucherPolicy>(advanceOfOrder());
        k.openEditWindow = docs::editWindowOf(sp_cgddgladd_frm);
        k.sourceLines = docs::pickerHook(sp_cgsqglselect_frm);
        k.copyLines = docs::pickerHook(sp_cgddglselect_cgdd_frm);
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(orderFamily(), w); };
        return k;
    }();
    return k;
}

const DocKind &receiptKind()
{
    static const DocKind k = [] {
        DocKind k = purchaseKind("cgjh", "采购进货", "CJ", "04a3f1", "采购进货单");
        k.sharedTables = true; // the receipt tables also hold the returns (CT) and exchanges (CH)
        k.movesStock = true;
        k.voucher = std::make_shared<docs::VoucherPolicy>(payableOfReceipt());
        k.openEditWindow = docs::editWindowOf(sp_cgjhgladd_frm);
        k.sourceLines = docs::pickerHook(sp_cgddglselect_frm);
        k.copyLines = docs::pickerHook(sp_cgjhglselect_cgjh_frm);
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(receiptFamily(), w); };
        return k;
    }();
    return k;
}

const DocKind &returnKind()
{
    static const DocKind k = [] {
        DocKind k = answerKind("cgth", "采购退货", "CT", "04a4f1", "采购退货单", sp_cgthgladd_frm);
        k.sourceLines = docs::pickerHook(sp_cgjhglselect_frm);
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(returnFamily(), w); };
        return k;
    }();
    return k;
}

const DocKind &exchangeKind()
{
    static const DocKind k = [] {
        DocKind k = answerKind("cghh", "采购换货", "CH", "04a5f1", "采购换货单", sp_cghhgladd_frm);
        // Exchanges use the second receipt picker, which is set up on hhsl, while the return's
        // picker is set up on thsl; the two must not be swapped.
        k.sourceLines = docs::pickerHook(sp_cgjhglselect02_frm);
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(exchangeFamily(), w); };
        return k;
    }();
    return k;
}

} // namespace qv::purchase

#include "purchase/purchase_kinds.h"

#include "documents/doc_voucher.h"
#include "purchase/purchase_families.h"
#include "purchase/sp_cgddgladd.h"
#include "purchase/sp_cgjhgladd.h"
#include "purchase/sp_cgsqgladd.h"
#include "purchase/purchase_sources.h"

namespace qv::purchase {

namespace {

/// The names every purchase family fills the same way from its code, word and prefix.
DocKind purchaseKind(const QString &code, const QString &name, const QString &prefix, const QString &rightStem,
                     const QString &documentWord)
{
    DocKind k;
    k.code = code;
    k.name = name;
    k.prefix = prefix;
    k.headerTable = QStringLiteral("sp_%1b").arg(code);
    k.lineTable = QStringLiteral("sp_%1jlb").arg(code);
    k.settingsPrefix = code + QStringLiteral("gl_");
    k.listWindow = QStringLiteral("Tsp_%1gl_frm").arg(code);
    k.editWindow = QStringLiteral("Tsp_%1gladd_frm").arg(code);
    k.importWindow = QStringLiteral("Tsp_djdr_%1_frm").arg(code);
    k.approveRight = rightStem + QStringLiteral("k5z");
    k.printRight = rightStem + QStringLiteral("k8z");
    k.linesLayoutKey = QStringLiteral("sp_%1gl_frmmx").arg(code);
    k.helpTopic = QStringLiteral("采购管理\\%1\\%1管理").arg(name);
    k.documentWord = documentWord;
    return k;
}

void postedBy(DocKind &k, const QString &code)
{
    k.approveProc = code + QStringLiteral("_sh");
    k.reverseProc = code + QStringLiteral("_fs");
    k.voidProc = code + QStringLiteral("_zf");
}

} // namespace

// Approving an order or a requisition is guarded by its list window's code:
// the edit windows' own approval codes are not part of the rights tree.
const DocKind &requisitionKind()
{
    static const DocKind k = [] {
        DocKind k = purchaseKind(QStringLiteral("cgsq"), QStringLiteral("采购申请"), QStringLiteral("CS"),
                                 QStringLiteral("04a1f1"), QStringLiteral("采购申请单"));
        k.executedColumn = QStringLiteral("ddsl");
        k.openEditWindow = docs::editWindowOf(sp_cgsqgladd_frm);
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(requisitionFamily(), w); };
        return k;
    }();
    return k;
}

const DocKind &orderKind()
{
    static const DocKind k = [] {
        DocKind k = purchaseKind(QStringLiteral("cgdd"), QStringLiteral("采购订单"), QStringLiteral("CD"),
                                 QStringLiteral("04a2f1"), QStringLiteral("采购订单"));
        postedBy(k, QStringLiteral("cgdd"));
        k.executedColumn = QStringLiteral("jhsl");
        k.voucher = std::make_shared<docs::VoucherPolicy>(docs::VoucherPolicy::advanceOfOrder());
        k.openEditWindow = docs::editWindowOf(sp_cgddgladd_frm);
        k.sourceLines = openRequisitionLines;
        k.copyLines = openOrderCopy;
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(orderFamily(), w); };
        return k;
    }();
    return k;
}

const DocKind &receiptKind()
{
    static const DocKind k = [] {
        DocKind k = purchaseKind(QStringLiteral("cgjh"), QStringLiteral("采购进货"), QStringLiteral("CJ"),
                                 QStringLiteral("04a3f1"), QStringLiteral("采购进货单"));
        postedBy(k, QStringLiteral("cgjh"));
        k.sharedTables = true; // the receipt tables also hold the returns (CT) and exchanges (CH)
        k.movesStock = true;
        k.voucher = std::make_shared<docs::VoucherPolicy>(docs::VoucherPolicy::payableOfReceipt());
        k.openEditWindow = docs::editWindowOf(sp_cgjhgladd_frm);
        k.sourceLines = openOrderLines;
        k.copyLines = openReceiptCopy;
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(receiptFamily(), w); };
        return k;
    }();
    return k;
}

} // namespace qv::purchase

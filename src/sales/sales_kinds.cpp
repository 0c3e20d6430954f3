#include "sales/sales_kinds.h"

#include "documents/doc_voucher.h"
#include "documents/doc_family.h"
#include "sales/sales_families.h"
#include "sales/sp_xsddgladd.h"
#include "sales/sp_xsddglselect_xsdd.h"

namespace qv::sales {

const DocKind &orderKind()
{
    static const DocKind k = [] {
        DocKind k;
        k.code = QStringLiteral("xsdd");
        k.name = QStringLiteral("销售订单");
        k.prefix = QStringLiteral("XD");
        k.headerTable = QStringLiteral("sp_xsddb");
        k.lineTable = QStringLiteral("sp_xsddjlb");
        k.approveProc = QStringLiteral("xsdd_sh");
        k.reverseProc = QStringLiteral("xsdd_fs");
        k.voidProc = QStringLiteral("xsdd_zf");
        k.settingsPrefix = QStringLiteral("xsddgl_");
        k.listWindow = QStringLiteral("Tsp_xsddgl_frm");
        k.editWindow = QStringLiteral("Tsp_xsddgladd_frm");
        k.importWindow = QStringLiteral("Tsp_djdr_xsdd_frm");
        // the edit window's own approval code is not in the rights tree: the list's guards both
        k.approveRight = QStringLiteral("05a2f1k5z");
        k.printRight = QStringLiteral("05a2f1k8z");
        k.linesLayoutKey = QStringLiteral("sp_xsddgl_frmmx");
        k.helpTopic = QStringLiteral("销售管理\\销售订单\\销售订单管理");
        k.documentWord = QStringLiteral("销售订单");
        k.executedColumn = QStringLiteral("chsl");
        k.voucher = std::make_shared<docs::VoucherPolicy>(docs::VoucherPolicy::advanceReceiptOfOrder());
        k.openEditWindow = docs::editWindowOf(sp_xsddgladd_frm);
        k.copyLines = openOrderCopy;
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(orderFamily(), w); };
        return k;
    }();
    return k;
}

} // namespace qv::sales

/*
 * Builds the sales order's DocKind once, on first use: its names and prefix, approval right,
 * advance receipt voucher, and the hooks that open the edit window, the line pickers and the
 * import.
 */
#include "sales/sales_kinds.h"

#include "documents/doc_family.h"
#include "sales/sales_families.h"
#include "sales/xsch_tables.h"
#include "sales/sp_xsddgladd.h"
#include "sales/sp_xsbjglselect.h"
#include "sales/sp_xsddglselect_xsdd.h"

namespace qv::sales {

const DocKind &orderKind()
{
    static const DocKind k = [] {
        DocKind k = kindOf(
            {.code = "xsdd", .name = "销售订单", .prefix = "XD", .module = "销售管理", .rights = "05a2f1"});
        k.approveRight = QStringLiteral("69y3k9i2r"); // the list's, the edit window's and the pickers' 审核
        k.executedColumn = QStringLiteral("chsl");
        k.voucher = std::make_shared<docs::VoucherPolicy>(receiptVoucher(QStringLiteral("预收款")));
        k.openEditWindow = docs::editWindowOf(sp_xsddgladd_frm);
        k.sourceLines = docs::pickerHook(sp_xsbjglselect_frm);
        k.copyLines = docs::pickerHook(sp_xsddglselect_xsdd_frm);
        // orderFamily is called only when an import runs. Calling it while k is being built would
        // come back to orderKind before its static is ready.
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(orderFamily(), w); };
        return k;
    }();
    return k;
}

} // namespace qv::sales

/*
 * Builds the DocKind of the sales shipment once, starting from the kind shared by the shipment
 * tables and adding its approval right, voucher, points step and window hooks.
 */
#include "sales/shipment_kinds.h"

#include "sales/shipment_families.h"
#include "sales/sp_xschgladd.h"
#include "sales/sp_xschglselect_xsch.h"
#include "sales/sp_xsddglselect.h"

#include <memory>

namespace qv::sales {

const DocKind &shipmentKind()
{
    static const DocKind k = [] {
        DocKind k = shipmentTableKind("xsch", "销售出货", "XC", "05a3f1");
        k.approveRight = QStringLiteral("29w1s6s4i"); // the list's, the edit window's and the pickers' 审核
        k.openEditWindow = docs::editWindowOf(sp_xschgladd_frm);
        k.stockSign = -1;
        k.voucher = std::make_shared<docs::VoucherPolicy>(shipmentReceiptPolicy());
        // With 20 paid by points, this step adds 20 to yje on approval and takes 20 off on
        // reversal or void.
        k.ownStep = shipmentPointsStep();
        k.sourceLines = docs::pickerHook(sp_xsddglselect_frm);
        k.copyLines = docs::pickerHook(sp_xschglselect_xsch_frm);
        // Looks the family up only when run, because shipmentFamily itself needs this kind.
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(shipmentFamily(), w); };
        return k;
    }();
    return k;
}

} // namespace qv::sales

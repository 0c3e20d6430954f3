#include "sales/shipment_kinds.h"

#include "documents/doc_family.h"
#include "sales/return_families.h"
#include "sales/shipment_approval.h"
#include "sales/shipment_edit.h"
#include "sales/shipment_families.h"
#include "sales/sp_djdr_xsch.h"
#include "sales/sp_xschgladd.h"
#include "sales/sp_xschglselect_xsch.h"
#include "sales/sp_xsddglselect.h"
#include "sales/sp_xschglselect.h"
#include "sales/sp_xsthgladd.h"

#include <memory>

namespace qv::sales {

namespace {

/// A family of the shipment tables (shipments, returns and exchanges share them).
DocKind shipmentTableKind(const char *code, const char *name, const char *prefix, const char *rights)
{
    DocKind k = kindOf({.code = code, .name = name, .prefix = prefix, .module = "销售管理", .rights = rights,
                        .tables = "xsch"});
    k.sharedTables = true;
    k.movesStock = true;
    return k;
}

} // namespace

const DocKind &shipmentKind()
{
    static const DocKind k = [] {
        DocKind k = shipmentTableKind("xsch", "销售出货", "XC", "05a3f1");
        k.openEditWindow = docs::editWindowOf(sp_xschgladd_frm);
        k.stockSign = -1;
        k.voucher = std::make_shared<docs::VoucherPolicy>(shipmentReceiptPolicy());
        k.ownStep = shipmentPointsStep();
        k.sourceLines = docs::pickerHook(sp_xsddglselect_frm);
        k.copyLines = docs::pickerHook(sp_xschglselect_xsch_frm);
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(shipmentFamily(), w); };
        return k;
    }();
    return k;
}

const DocKind &returnKind()
{
    static const DocKind k = [] {
        DocKind k = shipmentTableKind("xsth", "销售退货", "XT", "05a4f1");
        k.openEditWindow = docs::editWindowOf(sp_xsthgladd_frm);
        k.voucher = std::make_shared<docs::VoucherPolicy>(returnRefundPolicy());
        k.ownStep = shipmentPointsStep(); // the points payment joins yje as on a shipment
        k.negativeLineQuestions = DocKind::NegativeLineQuestions::None; // its lines are never negative
        k.sourceLines = docs::pickerHook(sp_xschglselect_frm);
        k.importLines = runReturnImport;
        return k;
    }();
    return k;
}

const DocKind &exchangeKind()
{
    static const DocKind k = shipmentTableKind("xshh", "销售换货", "XH", "05a5f1");
    return k;
}

} // namespace qv::sales

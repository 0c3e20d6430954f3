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
#include "sales/sp_xsthgladd.h"

#include <memory>

namespace qv::sales {

namespace {

/// A family of the shipment tables: `code` names its windows, settings and
/// posting functions ("xsch"), `rightStem` its rights ("05a3f1").
DocKind shipmentTableKind(const QString &code, const QString &name, const QString &prefix, const QString &rightStem)
{
    DocKind k;
    k.code = code;
    k.name = name;
    k.prefix = prefix;
    k.headerTable = QStringLiteral("sp_xschb");
    k.lineTable = QStringLiteral("sp_xschjlb");
    k.approveProc = code + QStringLiteral("_sh");
    k.reverseProc = code + QStringLiteral("_fs");
    k.voidProc = code + QStringLiteral("_zf");
    k.settingsPrefix = code + QStringLiteral("gl_");
    k.listWindow = QStringLiteral("Tsp_%1gl_frm").arg(code);
    k.editWindow = QStringLiteral("Tsp_%1gladd_frm").arg(code);
    k.importWindow = QStringLiteral("Tsp_djdr_%1_frm").arg(code);
    k.approveRight = rightStem + QStringLiteral("k5z");
    k.printRight = rightStem + QStringLiteral("k8z");
    k.linesLayoutKey = QStringLiteral("sp_%1gl_frmmx").arg(code);
    k.helpTopic = QStringLiteral("销售管理\\%1\\%1管理").arg(name);
    k.documentWord = name;
    k.sharedTables = true; // shipments, returns and exchanges in one pair of tables
    k.movesStock = true;
    return k;
}

} // namespace

const DocKind &shipmentKind()
{
    static const DocKind k = [] {
        DocKind k = shipmentTableKind(QStringLiteral("xsch"), QStringLiteral("销售出货"), QStringLiteral("XC"),
                                      QStringLiteral("05a3f1"));
        k.openEditWindow = docs::editWindowOf(sp_xschgladd_frm);
        k.stockSign = -1;
        k.voucher = std::make_shared<docs::VoucherPolicy>(shipmentReceiptPolicy());
        k.ownStep = shipmentPointsStep();
        k.sourceLines = openOrderLines;
        k.copyLines = openShipmentCopy;
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(shipmentFamily(), w); };
        return k;
    }();
    return k;
}

const DocKind &returnKind()
{
    static const DocKind k = [] {
        DocKind k = shipmentTableKind(QStringLiteral("xsth"), QStringLiteral("销售退货"), QStringLiteral("XT"),
                                      QStringLiteral("05a4f1"));
        k.openEditWindow = docs::editWindowOf(sp_xsthgladd_frm);
        k.voucher = std::make_shared<docs::VoucherPolicy>(returnRefundPolicy());
        k.ownStep = shipmentPointsStep(); // the points payment joins yje as on a shipment
        k.negativeLineQuestions = DocKind::NegativeLineQuestions::None; // its lines are never negative
        k.sourceLines = openReturnShipments;
        k.importLines = runReturnImport;
        return k;
    }();
    return k;
}

const DocKind &exchangeKind()
{
    static const DocKind k = shipmentTableKind(QStringLiteral("xshh"), QStringLiteral("销售换货"), QStringLiteral("XH"),
                                               QStringLiteral("05a5f1"));
    return k;
}

} // namespace qv::sales

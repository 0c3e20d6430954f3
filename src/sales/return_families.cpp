/*
 * Builds the sales return out of the shipment's configurations, with the wording and money
 * direction of a refund. returnKind carries the voucher policy, points step, line source and
 * import hook; returnFamily adds columns, query, settings and windows. The picker and its query
 * dialog work on shipments, since a return takes its lines from them. A change to the shared
 * shipment helpers therefore reaches returns as well.
 */
#include "sales/return_families.h"

#include "documents/doc_standard_rows.h"
#include "sales/shipment_edit.h"
#include "sales/shipment_families.h"
#include "sales/sp_xsthgl.h"
#include "sales/sp_xsthgladd.h"
#include "sales/sp_xsthglfind.h"
#include "sales/sp_xsthglsz.h"

QPointer<Tsp_xschglselect_frm> sp_xschglselect_frm;

Tsp_xschglselect_frm::Tsp_xschglselect_frm(QWidget *parent)
    : SourcePicker(qv::sales::returnShipmentPickerConfig(), parent)
{}

// Searches the shipment family, not the return family, and names the same sfone column as
// returnShipmentPickerConfig. `run` is moved on to the base, so it is empty for use here
// afterwards.
Tsp_xschglselectfind_frm::Tsp_xschglselectfind_frm(Run run, QWidget *parent)
    : DocQueryDialog(qv::sales::shipmentFamily(), QStringLiteral("sp_xschglselectfind_frm"), QStringLiteral("sfone"),
                     std::move(run), parent)
{}

Tsp_djdr_xsth_frm::Tsp_djdr_xsth_frm(QWidget *parent) : DocImportDialog(qv::sales::returnImportConfig(), parent) {}

namespace qv::sales {

using docs::DocFamily;

const DocKind &returnKind()
{
    static const DocKind k = [] {
        DocKind k = shipmentTableKind("xsth", "销售退货", "XT", "05a4f1");
        k.openEditWindow = docs::editWindowOf(sp_xsthgladd_frm);
        // The kind holds the policy through a shared pointer, so copies of the kind refer to the
        // same policy object.
        k.voucher = std::make_shared<docs::VoucherPolicy>(returnRefundPolicy());
        k.ownStep = shipmentPointsStep();                               // the points payment joins yje as on a shipment
        k.negativeLineQuestions = DocKind::NegativeLineQuestions::None; // its lines are never negative
        k.sourceLines = docs::pickerHook(sp_xschglselect_frm);
        k.importLines = runReturnImport;
        return k;
    }();
    return k;
}

// Read both by the import dialog's constructor and by returnFamily, so the two cannot drift apart.
docs::DocImportConfig returnImportConfig()
{
    return {QStringLiteral("sp_djdr_xsth_frm"), QStringLiteral("销售退货.xls"), false, true};
}

// Does nothing without a window. The dialog is created as a child of the window whose lines it
// fills.
void runReturnImport(docs::DocEditWindow *window)
{
    if (window)
        docs::runWindowImport(new Tsp_djdr_xsth_frm(window), window);
}

docs::DocEditConfig returnEditConfig()
{
    // the shipment's window, worded for goods coming back and money paid back
    docs::DocEditConfig c = shipmentAnswerEditConfig(returnKind(), ShipmentTableWords::refunded());
    c.paymentCaption = QStringLiteral("付款管理");
    c.member.storedValue = docs::MemberOptions::StoredValue::Credit;
    // points paid back and points-exchange goods returned give points back
    c.member.points = docs::MemberOptions::Points::GivesBack;
    return c;
}

docs::VoucherPolicy returnRefundPolicy()
{
    // Derived from the shipment's receipt policy, so a change to that policy carries over to
    // refunds.
    return shipmentReceiptPolicy().refunded();
}

docs::SourcePickerConfig returnShipmentPickerConfig()
{
    // the shipment family's picker, counting what was returned
    docs::SourcePickerConfig c = shipmentAnswerPickerConfig("thsl", "已退数量", "sfone");
    c.makeQueryDialog = docs::pickerQueryOf<Tsp_xschglselectfind_frm>();
    return c;
}

const DocFamily &returnFamily()
{
    static const DocFamily f = [] {
        DocFamily f = docs::familyOf(returnKind(), QStringLiteral("xsgl_xsthgl"));
        f.headerColumns = shipmentTableHeaderColumns(ShipmentTableWords::refunded(), false);
        f.lineColumns = shipmentLineColumns();
        // Changes the list settings in place, so it has to follow familyOf, which creates them.
        shipmentTableListRules(f.list);
        f.edit = returnEditConfig;
        f.query = shipmentTableQuery(returnKind(), ShipmentTableWords::refunded());
        f.settings = shipmentTableSettings(returnKind(), ShipmentTableWords::refunded());
        f.import = returnImportConfig();
        f.openList = docs::mdiWindowOf(sp_xsthgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_xsthglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_xsthglsz_frm>();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_xsth_frm>();
        return f;
    }();
    return f;
}

} // namespace qv::sales

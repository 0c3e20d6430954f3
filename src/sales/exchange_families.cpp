/*
 * Declares the sales exchange documents by taking the shipment's shared configurations and
 * changing only where an exchange differs. The kind carries the posting rules and line hooks; the
 * family builds on that kind and adds list, edit, query, settings and import. The window classes
 * hold no logic of their own and only hand such a configuration to their base frame. Kind and
 * family are each built once, on first use.
 */
#include "sales/exchange_families.h"

#include "sales/shipment_edit.h"
#include "sales/shipment_families.h"
#include "sales/sp_xshhgl.h"
#include "sales/sp_xshhgladd.h"
#include "sales/sp_xshhglfind.h"
#include "sales/sp_xshhglsz.h"

// Becomes null by itself when the window is deleted, so test it before use.
QPointer<Tsp_xschglselect02_frm> sp_xschglselect02_frm;

Tsp_xschglselect02_frm::Tsp_xschglselect02_frm(QWidget *parent)
    : SourcePicker(qv::sales::exchangeShipmentPickerConfig(), parent)
{}

// Searches with the shipment family, not the exchange family, because the rows to pick from are
// shipments.
Tsp_xschglselect02find_frm::Tsp_xschglselect02find_frm(Run run, QWidget *parent)
    : DocQueryDialog(qv::sales::shipmentFamily(), QStringLiteral("sp_xschglselect02find_frm"),
                     QStringLiteral("sftwo"), std::move(run), parent)
{}

Tsp_djdr_xshh_frm::Tsp_djdr_xshh_frm(QWidget *parent) : DocImportDialog(qv::sales::exchangeImportConfig(), parent) {}

namespace qv::sales {

using docs::DocFamily;

const DocKind &exchangeKind()
{
    // importLines names exchangeFamily() inside its lambda, so the family is fetched only when an
    // import runs. Calling it while this initialiser runs would re-enter it, as the family is
    // itself built from exchangeKind().
    static const DocKind k = [] {
        DocKind k = shipmentTableKind("xshh", "销售换货", "XH", "05a5f1");
        k.openEditWindow = docs::editWindowOf(sp_xshhgladd_frm);
        k.stockSign = -1; // approval issues the goods
        k.voucher = std::make_shared<docs::VoucherPolicy>(exchangeReceiptPolicy());
        k.ownStep = shipmentPointsStep();                               // the points payment joins yje as on a shipment
        k.negativeLineQuestions = DocKind::NegativeLineQuestions::None; // its lines are never negative
        k.sourceLines = docs::pickerHook(sp_xschglselect02_frm);
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(exchangeFamily(), w); };
        return k;
    }();
    return k;
}

docs::DocImportConfig exchangeImportConfig()
{
    return {QStringLiteral("sp_djdr_xshh_frm"), QStringLiteral("销售换货.xls"), false, true};
}

docs::DocEditConfig exchangeEditConfig()
{
    docs::DocEditConfig c = shipmentAnswerEditConfig(exchangeKind(), ShipmentTableWords::exchanged());
    c.member.storedValue = docs::MemberOptions::StoredValue::Debit;
    // its points pay as a shipment's do
    c.member.points = docs::MemberOptions::Points::Consumes;
    return c;
}

docs::VoucherPolicy exchangeReceiptPolicy()
{
    // Works on a copy, so shipments keep their own settling rule. With ze 100, a yje of 120
    // settles the exchange and 99 does not.
    docs::VoucherPolicy p = shipmentReceiptPolicy();
    p.settledAtLeastTotal = true;
    return p;
}

docs::SourcePickerConfig exchangeShipmentPickerConfig()
{
    // A line with sl 10 and hhsl 4 offers 6.
    docs::SourcePickerConfig c = shipmentAnswerPickerConfig("hhsl", "已换数量", "sftwo");
    c.windowName = QStringLiteral("sp_xschglselect02_frm");
    c.makeQueryDialog = docs::pickerQueryOf<Tsp_xschglselect02find_frm>();
    return c;
}

const DocFamily &exchangeFamily()
{
    // The shared list rules run before the two list flags, so the flags set here stand. edit
    // stores the function itself, whereas import stores a finished configuration.
    static const DocFamily f = [] {
        DocFamily f = docs::familyOf(exchangeKind(), QStringLiteral("xsgl_xshhgl"));
        f.headerColumns = shipmentTableHeaderColumns(ShipmentTableWords::exchanged(), false);
        f.lineColumns = shipmentLineColumns();
        shipmentTableListRules(f.list);
        f.list.rowHighlight = true; // as the shipment list
        f.list.printsCompanyContact = true; // YMemo38 telephone, YMemo62 fax, as the shipment prints them
        f.edit = exchangeEditConfig;
        f.query = shipmentTableQuery(exchangeKind(), ShipmentTableWords::exchanged());
        f.settings = shipmentTableSettings(exchangeKind(), ShipmentTableWords::exchanged());
        f.import = exchangeImportConfig();
        f.openList = docs::mdiWindowOf(sp_xshhgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_xshhglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_xshhglsz_frm>();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_xshh_frm>();
        return f;
    }();
    return f;
}

} // namespace qv::sales

/*
 * Declares the sales shipment as a DocFamily and derives from it the picker that returns and
 * exchanges use to choose shipment lines. Family and header columns are built once, on first use,
 * and returned by reference. Most of the content comes from the helpers of the shared shipment
 * tables, with the shipment's own list options set on top.
 */
#include "sales/shipment_families.h"

#include "sales/shipment_edit.h"
#include "sales/shipment_kinds.h"
#include "sales/sp_djdr_xsch.h"
#include "sales/sp_xschgl.h"
#include "sales/sp_xschglfind.h"
#include "sales/sp_xschglsz.h"

namespace qv::sales {

using docs::DocFamily;

const docs::DocColumns &shipmentHeaderColumns()
{
    static const docs::DocColumns c = shipmentTableHeaderColumns(ShipmentTableWords::shipment(), true);
    return c;
}

const DocFamily &shipmentFamily()
{
    static const DocFamily f = [] {
        DocFamily f = docs::familyOf(shipmentKind(), QStringLiteral("xsgl_xschgl"));
        f.headerColumns = shipmentHeaderColumns();
        f.lineColumns = shipmentLineColumns();
        // Runs before the options below, so where both set the same one, the shipment's value
        // stands.
        shipmentTableListRules(f.list);
        f.list.rowHighlight = true;
        // l3 and l4 belong to the mailing buttons
        f.list.mailAction = QStringLiteral("Tsp_xschgl_fyj_frm");
        f.list.smsAction = QStringLiteral("Tsp_xschgl_fdx_frm");
        f.list.settingsPair = QStringLiteral("l5");
        f.list.gridPair = QStringLiteral("l6");
        f.list.printsCompanyContact = true;
        // Kept as a function and run for each use, while query, settings and import are evaluated
        // once, here.
        f.edit = shipmentEditConfig;
        f.query = shipmentTableQuery(shipmentKind(), ShipmentTableWords::shipment());
        f.settings = shipmentTableSettings(shipmentKind(), ShipmentTableWords::shipment());
        f.import = shipmentImportConfig();
        f.openList = docs::mdiWindowOf(sp_xschgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_xschglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_xschglsz_frm>();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_xsch_frm>();
        return f;
    }();
    return f;
}

docs::SourcePickerConfig shipmentAnswerPickerConfig(const char *executed, const char *executedTitle,
                                                    const char *done)
{
    docs::SourcePickerConfig c = docs::answerPickerOf(shipmentFamily(), "客户料号", executed, executedTitle, done);
    // Overwrites the header columns of the picker base. The same `done` goes to both calls, so the
    // base and its columns name the same flag.
    c.headerColumns = shipmentPickerHeaderColumns(false, done); // without the mailing columns
    return c;
}

} // namespace qv::sales

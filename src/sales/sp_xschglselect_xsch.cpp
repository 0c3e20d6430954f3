/*
 * Configures the picker that copies lines from earlier shipments, and frees the pickers a shipment
 * window may have opened.
 */
#include "sales/sp_xschglselect_xsch.h"

#include "goods/recent_lines_picker.h"
#include "sales/shipment_families.h"
#include "sales/sp_xsddglselect.h"

QPointer<Tsp_xschglselect_xsch_frm> sp_xschglselect_xsch_frm;

namespace {

qv::docs::SourcePickerConfig shipmentCopyConfig()
{
    using namespace qv::docs;
    // The true argument asks for the copy form of the picker; the columns and query dialog set
    // below replace what the family supplies.
    SourcePickerConfig c = sourcePickerOf(qv::sales::shipmentFamily(), true);
    c.headerColumns = qv::sales::shipmentPickerHeaderColumns(false); // with the done flag, without the mailing columns
    c.makeQueryDialog = pickerQueryOf<Tsp_xschglselect_xschfind_frm>();
    c.headerFooterRows = 2;
    return c;
}

} // namespace

namespace qv::sales {

// Covers the order picker and the recent customer lines too, so the shipment window needs this one
// call when it closes.
void freeShipmentPickers()
{
    docs::freeSourcePicker(sp_xsddglselect_frm);
    docs::freeSourcePicker(sp_xschglselect_xsch_frm);
    qv::goods::freeRecentLines(qv::goods::RecentLinesConfig::customer());
}

} // namespace qv::sales

Tsp_xschglselect_xsch_frm::Tsp_xschglselect_xsch_frm(QWidget *parent) : SourcePicker(shipmentCopyConfig(), parent) {}

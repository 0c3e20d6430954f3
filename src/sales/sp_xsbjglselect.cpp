/*
 * Turns the quotation family's descriptor into a line picker with its own query dialog, and offers
 * a plain function through which the single picker is freed.
 */
#include "sales/sp_xsbjglselect.h"

#include "sales/quotation_kind.h"
#include "sales/sp_xsbjglselectfind.h"

// Being a QPointer, it becomes null by itself when the picker is destroyed elsewhere.
QPointer<Tsp_xsbjglselect_frm> sp_xsbjglselect_frm;

namespace {

qv::docs::SourcePickerConfig quotationPickerConfig()
{
    qv::docs::SourcePickerConfig c = qv::docs::sourcePickerOf(qv::sales::quotationFamily());
    c.makeQueryDialog = qv::docs::pickerQueryOf<Tsp_xsbjglselectfind_frm>();
    return c;
}

} // namespace

Tsp_xsbjglselect_frm::Tsp_xsbjglselect_frm(QWidget *parent) : SourcePicker(quotationPickerConfig(), parent) {}

namespace qv::sales {

void freeQuotationPicker() { docs::freeSourcePicker(sp_xsbjglselect_frm); }

} // namespace qv::sales

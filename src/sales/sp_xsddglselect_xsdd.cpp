/*
 * Builds the configuration for both pickers over the sales orders, one that copies lines and one
 * that links them, from a single function switched by its copy flag.
 */
#include "sales/sp_xsddglselect_xsdd.h"

#include "sales/sales_families.h"
#include "sales/sp_xsddglfind.h"
#include "sales/sp_xsddglselect.h"

QPointer<Tsp_xsddglselect_xsdd_frm> sp_xsddglselect_xsdd_frm;
QPointer<Tsp_xsddglselect_frm> sp_xsddglselect_frm;

namespace qv::sales {

docs::SourcePickerConfig orderPickerConfig(bool copy)
{
    docs::SourcePickerConfig c = docs::sourcePickerOf(orderFamily(), copy);
    // The flag must pick the dialog as well: the non-copy dialog also queries on sfone.
    c.makeQueryDialog = copy ? docs::pickerQueryOf<Tsp_xsddglselect_xsddfind_frm>()
                             : docs::pickerQueryOf<Tsp_xsddglselectfind_frm>();
    return c;
}

// Frees the copy picker alone; the shipments' order picker is released by freeShipmentPickers.
void freeOrderPickers() { docs::freeSourcePicker(sp_xsddglselect_xsdd_frm); }

} // namespace qv::sales

Tsp_xsddglselect_xsdd_frm::Tsp_xsddglselect_xsdd_frm(QWidget *parent)
    : SourcePicker(qv::sales::orderPickerConfig(true), parent)
{
}

Tsp_xsddglselect_frm::Tsp_xsddglselect_frm(QWidget *parent) : SourcePicker(qv::sales::orderPickerConfig(false), parent)
{}

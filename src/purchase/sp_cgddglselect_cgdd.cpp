/*
 * Defines the picker that copies from earlier orders, using the shared order picker configuration
 * with `copy` true.
 */
#include "purchase/sp_cgddglselect_cgdd.h"

#include "purchase/purchase_kinds.h"
#include "purchase/sp_cgddglselect.h"

QPointer<Tsp_cgddglselect_cgdd_frm> sp_cgddglselect_cgdd_frm;

Tsp_cgddglselect_cgdd_frm::Tsp_cgddglselect_cgdd_frm(QWidget *parent)
    : SourcePicker(qv::purchase::orderPickerConfig(true), parent)
{
}

/*
 * Builds the picker of requisition lines from the configuration derived from the requisition
 * family, with its query dialog factory replaced by one for Tsp_cgsqglselectfind_frm.
 */
#include "purchase/sp_cgsqglselect.h"

#include "purchase/purchase_families.h"
#include "purchase/sp_cgsqglselectfind.h"

QPointer<Tsp_cgsqglselect_frm> sp_cgsqglselect_frm;

namespace {

qv::docs::SourcePickerConfig requisitionPickerConfig()
{
    qv::docs::SourcePickerConfig c = qv::docs::sourcePickerOf(qv::purchase::requisitionFamily());
    c.makeQueryDialog = qv::docs::pickerQueryOf<Tsp_cgsqglselectfind_frm>();
    return c;
}

} // namespace

Tsp_cgsqglselect_frm::Tsp_cgsqglselect_frm(QWidget *parent) : SourcePicker(requisitionPickerConfig(), parent) {}

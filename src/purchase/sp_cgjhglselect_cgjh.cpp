/*
 * Builds the picker that copies receipt lines: the receipt family's source picker with its query
 * dialog factory replaced by one for Tsp_cgjhglselect_cgjhfind_frm.
 */
#include "purchase/sp_cgjhglselect_cgjh.h"

#include "purchase/purchase_families.h"

QPointer<Tsp_cgjhglselect_cgjh_frm> sp_cgjhglselect_cgjh_frm;

namespace {

qv::docs::SourcePickerConfig receiptCopyConfig()
{
    qv::docs::SourcePickerConfig c = qv::docs::sourcePickerOf(qv::purchase::receiptFamily(), true);
    c.makeQueryDialog = qv::docs::pickerQueryOf<Tsp_cgjhglselect_cgjhfind_frm>();
    return c;
}

} // namespace

Tsp_cgjhglselect_cgjh_frm::Tsp_cgjhglselect_cgjh_frm(QWidget *parent) : SourcePicker(receiptCopyConfig(), parent) {}

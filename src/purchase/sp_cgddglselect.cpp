/*
 * Configures the order picker in two forms, one for receipt lines and one for copying, both
 * derived from the order family.
 */
#include "purchase/sp_cgddglselect.h"

#include "purchase/purchase_families.h"
#include "purchase/sp_cgddglselect_cgdd.h"
#include "purchase/sp_cgddglselectfind.h"

QPointer<Tsp_cgddglselect_frm> sp_cgddglselect_frm;

namespace qv::purchase {

// `copy` is passed to sourcePickerOf and also selects the query dialog; only the dialog for linked
// lines adds the execution group.
docs::SourcePickerConfig orderPickerConfig(bool copy)
{
    docs::SourcePickerConfig c = docs::sourcePickerOf(orderFamily(), copy);
    // the mailing columns belong to the list window alone
    c.headerColumns =
        docs::withoutColumns(c.headerColumns, {QStringLiteral("E_mail"), QStringLiteral("fyj"), QStringLiteral("fdx")});
    c.makeQueryDialog = copy ? docs::pickerQueryOf<Tsp_cgddglselect_cgddfind_frm>()
                             : docs::pickerQueryOf<Tsp_cgddglselectfind_frm>();
    return c;
}

} // namespace qv::purchase

Tsp_cgddglselect_frm::Tsp_cgddglselect_frm(QWidget *parent)
    : SourcePicker(qv::purchase::orderPickerConfig(false), parent)
{
}

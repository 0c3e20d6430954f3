/*
 * Opens the purchase-plan picker on the lines of an edit window, and frees the source and copy
 * pickers held in global pointers.
 */
#include "purchase/purchase_sources.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "purchase/sp_cgddglselect.h"
#include "purchase/sp_cgddglselect_cgdd.h"
#include "purchase/sp_cgjhglselect.h"
#include "purchase/sp_cgjhglselect_cgjh.h"
#include "purchase/sp_cgsqglselect.h"
#include "purchase/sp_spcgjhfxbselect.h"
#include "shell/pickers.h"

namespace qv::purchase {

void openPlanPicker(qv::docs::DocEditWindow *window)
{
    // Enters the picker in the window's registry before it runs, so that the window can free it.
    window->pickers().own(sp_spcgjhfxbselect_frm);
    runPlanPicker(window->lines()->pickTarget(1));
}

// The list is kept by hand: a picker left out is not freed by this call.
void freeSourcePickers()
{
    docs::freeSourcePicker(sp_cgddglselect_frm);
    docs::freeSourcePicker(sp_cgsqglselect_frm);
    docs::freeSourcePicker(sp_cgjhglselect_cgjh_frm);
    docs::freeSourcePicker(sp_cgddglselect_cgdd_frm);
    docs::freeSourcePicker(sp_cgjhglselect_frm);
    docs::freeSourcePicker(sp_cgjhglselect02_frm);
}

} // namespace qv::purchase

/*
 * Opens the source and copy pickers for an edit window and frees them again. Each opener hands its
 * picker's global pointer to openSourcePicker, so one picker variable serves whichever window
 * asks.
 */
#include "purchase/purchase_sources.h"

#include "purchase/sp_cgddglselect.h"
#include "purchase/sp_cgddglselect_cgdd.h"
#include "purchase/sp_cgjhglselect_cgjh.h"
#include "purchase/sp_cgsqglselect.h"

namespace qv::purchase {

using docs::openSourcePicker;

void openOrderLines(docs::DocEditWindow *window) { openSourcePicker(sp_cgddglselect_frm, window); }
void openRequisitionLines(docs::DocEditWindow *window) { openSourcePicker(sp_cgsqglselect_frm, window); }
void openReceiptCopy(docs::DocEditWindow *window) { openSourcePicker(sp_cgjhglselect_cgjh_frm, window); }
void openOrderCopy(docs::DocEditWindow *window) { openSourcePicker(sp_cgddglselect_cgdd_frm, window); }

// Names the same four pointers as the openers above; a picker added there needs its line here too.
void freeSourcePickers()
{
    docs::freeSourcePicker(sp_cgddglselect_frm);
    docs::freeSourcePicker(sp_cgsqglselect_frm);
    docs::freeSourcePicker(sp_cgjhglselect_cgjh_frm);
    docs::freeSourcePicker(sp_cgddglselect_cgdd_frm);
}

} // namespace qv::purchase

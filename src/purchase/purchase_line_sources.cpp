#include "purchase/purchase_sources.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "purchase/sp_spcgjhfxbselect.h"
#include "shell/pickers.h"

namespace qv::purchase {

void openPlanPicker(qv::docs::DocEditWindow *window)
{
    window->pickers().own(sp_spcgjhfxbselect_frm);
    runPlanPicker(window->lines()->pickTarget(1));
}
} // namespace qv::purchase

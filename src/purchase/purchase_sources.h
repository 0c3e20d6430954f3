#pragma once
// The line sources of the purchase edit windows beyond the frame's own and
// the kinds' source and copy pickers (the edit configurations declare which
// each window offers): the purchase-plan picker.
#include "shell/doc_kind.h"

namespace qv::docs {
class DocEditWindow;
}

namespace qv::purchase {

/// 采购计划分析表 (Tsp_spcgjhfxbselect_frm): goods below their reasonable
/// stock, for `window`'s supplier (or any).
void openPlanPicker(qv::docs::DocEditWindow *window);

/// Frees the source and copy pickers that exist (an edit window frees those
/// it opened through its picker registry).
void freeSourcePickers();

} // namespace qv::purchase

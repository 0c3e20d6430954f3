#pragma once
// The line sources of the purchase edit windows beyond the frame's own (the
// edit configurations declare which each window offers): the source-document
// line pickers and copy pickers behind the kinds' sourceLines and copyLines
// hooks, and the purchase-plan picker.
#include "shell/doc_kind.h"

namespace qv::docs {
class DocEditWindow;
}

namespace qv::purchase {

/// The pickers behind the kinds' hooks: the approved, not void, not done
/// source documents (采购订单 of the receipt window, 采购申请 of the order
/// window), or any earlier document of the kind; chosen lines go into `window`.
void openOrderLines(qv::docs::DocEditWindow *window);       ///< Tsp_cgddglselect_frm
void openRequisitionLines(qv::docs::DocEditWindow *window); ///< Tsp_cgsqglselect_frm
void openReceiptCopy(qv::docs::DocEditWindow *window);      ///< Tsp_cgjhglselect_cgjh_frm
void openOrderCopy(qv::docs::DocEditWindow *window);        ///< Tsp_cgddglselect_cgdd_frm

/// 采购计划分析表 (Tsp_spcgjhfxbselect_frm): goods below their reasonable
/// stock, for `window`'s supplier (or any).
void openPlanPicker(qv::docs::DocEditWindow *window);

/// Frees the source and copy pickers that exist (an edit window frees those
/// it opened through its picker registry).
void freeSourcePickers();

} // namespace qv::purchase

#pragma once
// The line sources of the purchase edit windows beyond the goods pickers: the
// source-document line pickers, the copy pickers, the purchase-plan picker,
// the supplier's recent receipts and the Excel line import. The edit window
// posts its pending line first, then calls one of these; each hands its
// picker the window (or the window's lines' PickTarget), prepares or refills
// the picker, registers it with the window's picker registry, shows it
// modally and restores the lines' flag, also after an error.
#include "shell/doc_kind.h"

namespace qv::docs {
class DocEditWindow;
}

namespace qv::purchase {

// --- source-document lines and copies (pickers Tsp_cgddglselect_frm,
//     Tsp_cgsqglselect_frm, Tsp_cgjhglselect_cgjh_frm, Tsp_cgddglselect_cgdd_frm)
/// The source-document lines of `window`'s family (its kind's sourceLines:
/// 采购订单 of the receipt window, 采购申请 of the order window): the approved,
/// not void, not done source documents; chosen lines go into `window`.
void openSourceLines(qv::docs::DocEditWindow *window);
/// The copy picker of `window`'s family (its kind's copyLines): lines of an
/// earlier document of the same kind.
void openCopyPicker(qv::docs::DocEditWindow *window);
/// The pickers behind those hooks.
void openOrderLines(qv::docs::DocEditWindow *window);       ///< Tsp_cgddglselect_frm
void openRequisitionLines(qv::docs::DocEditWindow *window); ///< Tsp_cgsqglselect_frm
void openReceiptCopy(qv::docs::DocEditWindow *window);      ///< Tsp_cgjhglselect_cgjh_frm
void openOrderCopy(qv::docs::DocEditWindow *window);        ///< Tsp_cgddglselect_cgdd_frm

// --- plan, import (Tsp_spcgjhfxbselect_frm, Tsp_djdr_cgjh_frm / _cgdd_ / _cgsq_);
//     the recent receipts are DocLines::addRecentLinesSource
/// 采购计划分析表: goods below their reasonable stock, for `window`'s supplier (or any).
void openPlanPicker(qv::docs::DocEditWindow *window);
/// 导入&R: the family's Excel line import into the window's lines (its kind's importLines).
void runLineImport(qv::docs::DocEditWindow *window);

/// Frees the source and copy pickers that exist (an edit window frees those
/// it opened through its picker registry).
void freeSourcePickers();

} // namespace qv::purchase

#pragma once
// The advance offsets (预付冲应付, 预收冲应收) as document families over the
// advance vouchers: the offset window (the voucher's edit window with a
// read-only header, the settlement lines over the side's offsets table and
// its own save), the list with its declared tool bar (冲款, 完成, 删除 …),
// the one-key settings and the query over the advances. Both sides are made
// from their OffsetSide by the builders below.
#include "finance/offset_side.h"

namespace qv::finance {

/// The side's kind: the advances' table, the offsets as lines, no steps.
qv::DocKind offsetKind(const OffsetSide &side);
/// The offset window: header read-only, lines editable, the save's checks
/// and the database's save (saveOffsets) in place of the frame's write.
docs::DocEditConfig offsetEditConfig(const OffsetSide &side);
/// The window classes of one side's family (its list, offset window, query
/// dialog and settings window), declared beside the side's family.
struct OffsetWindows {
    decltype(qv::DocKind::openEditWindow) openEditWindow;
    decltype(docs::DocFamily::openList) openList;
    decltype(docs::DocFamily::makeQueryDialog) makeQueryDialog;
    decltype(docs::DocFamily::makeSettingsDialog) makeSettingsDialog;
};
/// The family: kind, columns, the list's declared tool bar, its fixed
/// condition on the advances and its row colour, query, settings, windows.
docs::DocFamily offsetFamily(const OffsetSide &side, const OffsetWindows &windows);

/// The sides' families.
const docs::DocFamily &offsetPaymentFamily();
const docs::DocFamily &offsetReceiptFamily();

// --- the list's own handlers (the tool bar runs them on its window) -------------------
/// 冲款: the offset window in mode "update" on the current advance.
void offsetApply(const OffsetSide &side, docs::DocListWindow *list);
/// 完成: the current advance marked finished.
void offsetFinish(const OffsetSide &side, docs::DocListWindow *list);
/// 删除: every offset of the current advance removed.
void offsetRemove(const OffsetSide &side, docs::DocListWindow *list);
/// 未完成: the unfinished advances.
void offsetUnfinished(const OffsetSide &side, docs::DocListWindow *list);

} // namespace qv::finance

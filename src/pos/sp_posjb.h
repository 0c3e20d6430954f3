#pragma once
// The handover lists (本机POS交班, 全部POS交班): the cashiers' shifts with
// their handovers, one document list each over sp_poskbb (the shift) and
// sp_poskbmxb (its lines per payment type, keyed by the shift's id). The
// tool bar is declared: 交班 opens the handover dialog, 删除 removes the
// handover, 审核 and 反审 step it; every check and write is pos_shifts'.
// "This POS" shows the rows of this computer's shop and POS number only.
#include "documents/doc_family.h"
#include "pos/pos_shifts.h"

namespace qv::pos {

/// The registered family of the list (its rows not yet scoped).
const qv::docs::DocFamily &handoverFamily(ShiftScope scope);
/// The tool bar's steps on the list's current shift (public for the tests):
/// 交班 (the dialog in "add" mode), 查看, 删除 of the handover, 审核, 反审.
/// Each refusal shows its message; the row is shown as stored afterwards.
/// A failure of 交班 (the row read again, the dialog) or of 查看 goes as the
/// list's openFailure says (without a word) and leaves the list as it is.
void handOverCurrent(qv::docs::DocListWindow *list, ShiftScope scope);
void lookAtCurrent(qv::docs::DocListWindow *list, ShiftScope scope);
void deleteCurrentHandover(qv::docs::DocListWindow *list);
void approveCurrent(qv::docs::DocListWindow *list);
void reverseCurrent(qv::docs::DocListWindow *list);

} // namespace qv::pos

class Tsp_posjb_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_posjb_frm() : DocListWindow(qv::pos::handoverFamily(qv::pos::ShiftScope::ThisPos)) {}
};

class Tsp_qbposjb_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_qbposjb_frm() : DocListWindow(qv::pos::handoverFamily(qv::pos::ShiftScope::AllPos)) {}
};

inline Tsp_posjb_frm *sp_posjb_frm = nullptr;
inline Tsp_qbposjb_frm *sp_qbposjb_frm = nullptr;

/// Registers the two lists under their menu actions (xsgl_posjb, xsgl_qbposjb).
void qv_register_pos_handover_lists();

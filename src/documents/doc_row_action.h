#pragma once
// A list's own action on one document (the advance offsets' 冲款, 完成 and
// 删除), run the way the state service runs a step (doc_state.h):
//   1. the row as stored is read; gone: `none`; its state checked (`refusal`);
//   2. the action's checks and questions on that row (`beforeQuestion`),
//      then its confirmation (`question`, key questions::confirm);
//   3. one transaction: the row locked and checked again, then `run` on it;
//   4. the stored row comes back in the result.
// Nothing stays open while a question waits. An action without `run` ends
// after the questions with the checked row (冲款 then opens its window).
#include "documents/doc_state.h"

#include <functional>

namespace qv::docs {

struct DocRowAction {
    /// The message when the document is not stored (any more).
    QString none;
    /// The message of a database failure.
    QString failure;
    /// The refusal of `row` (as read, and again as locked); empty: it goes on.
    std::function<QString(const QVariantMap &row)> refusal;
    /// After the state check, before the confirmation, on ctx.row: checks
    /// and questions (ctx.ask). False ends the action (declined); throw
    /// qv::Refusal to end it with a message.
    std::function<bool(DocStepContext &ctx)> beforeQuestion;
    /// The confirmation of `row`; empty: none is asked.
    std::function<QString(const QVariantMap &row)> question;
    /// The action on the locked row inside the transaction. Throw
    /// qv::Refusal to roll back with its message; a database refusal
    /// (raised by a routine) carries its own text.
    std::function<void(QSqlDatabase db, const QVariantMap &row)> run;
};

/// Runs `action` on document `djbh` of `kind` as `login`'s operator, the
/// questions answered by `answer`.
DocStepResult runRowAction(QSqlDatabase db, const qv::LoginContext &login, const qv::DocKind &kind,
                           const QString &djbh, const DocRowAction &action, const DocAnswerer &answer);

} // namespace qv::docs

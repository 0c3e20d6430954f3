#pragma once
// The state service of the document families: 审核 (approve), 反审 (reverse),
// 作废 (void) and 删除 (delete) of one document, by its number, without a
// window.
//
// Every step runs the same way:
//   1. the row as stored is read and its state checked;
//   2. the checks and questions before the confirmation: for a kind that
//      moves stock the negative-line questions (approval) and the
//      negative-stock check (its rows are asked about only when some come
//      back), then the family's own (DocKind::ownStep);
//   3. the confirmation, then the voucher question (reversal, void);
//   4. one transaction: the kind's posting function (which locks the header,
//      checks its state and sets the flag) or, for a kind without one, a
//      conditional update of the flags whose row count is checked; then the
//      approver or voider and the server time; then the family's own work
//      and the automatic voucher on the locked row;
//   5. the stored row comes back in the result.
// The questions are values (doc_questions.h) answered by the caller: a window
// with its message boxes (doc_window_answers.h), a test or a batch job from a
// table. Nothing stays
// open while a question waits. Two callers stepping one document post once:
// the posting function and the conditional update refuse a row whose state
// changed after it was read.
//
// The stock checks and the kind's voucher run for every kind that moves
// stock or declares one (docStepHooks); a family adds its own part through
// DocKind::ownStep (DocStepExtension) and nothing else.
//
// Delete runs through the same call with fewer parts: the confirmation
// first (the list has checked the row it shows), then one transaction that
// locks the row, checks its state (stateRefusal), removes an automatic
// voucher the row still names (refused when a later document books on that
// voucher), the lines, second lines and payment rows, then the header. The
// result's row is empty when it went through.
#include "documents/doc_questions.h"
#include "platform/db/refusal.h"
#include "shell/doc_kind.h"
#include "shell/login_context.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <stdexcept>

struct NegativeStockSource;

namespace qv {
class Dataset;
}

namespace qv::docs {

struct VoucherPolicy;

enum class DocStep { Approve, Reverse, Void, Delete };

/// What one step works on; the hooks read and may extend it.
struct DocStepContext {
    const qv::DocKind *kind = nullptr;
    DocStep step = DocStep::Approve;
    QString djbh;
    /// The header row as stored: re-read before the questions, the locked row
    /// (after the posting function) inside the transaction.
    QVariantMap row;
    /// Server time of the step (set when the transaction begins).
    QDateTime now;
    QSqlDatabase db;
    /// The login the step runs as (never null inside a step): the approver or
    /// voider, the amount format, the negative-stock switch.
    const qv::LoginContext *login = nullptr;
    /// The caller's answers to the step's questions.
    DocAnswerer answer;
    /// Whether the header row may differ from `row` after the transaction's
    /// hook: set before inTransaction runs; a hook that wrote nothing into
    /// the header clears it, and the stored row is then `row` without a
    /// second reading.
    bool headerWritten = false;
    /// Set by a hook whose last write into the header returned the row into
    /// `row`: the row as stored at the commit, with no second reading.
    bool rowReturned = false;
    /// The goods the step leaves below zero (the negative-stock check).
    QList<QSqlRecord> shortStock;
    /// The confirmation question a hook before it chose for this document
    /// (a voucher's, by whether it has lines); empty: the step's own.
    QString question;
    /// Flags the step read with the row: lines with a negative quantity / amount.
    bool negativeQuantity = false;
    bool negativeAmount = false;
    /// The negative-stock check ran with the reading of the row (its rows,
    /// if any, are in shortStock).
    bool stockChecked = false;

    /// Asks `question` through the caller's answerer; false: declined.
    bool ask(const DocQuestion &question) const { return answer && answer(question); }
};

struct DocStepHooks {
    /// After the state checks, before the confirmation: checks and their
    /// questions. False ends the step (declined); throw qv::Refusal to end it
    /// with a message.
    std::function<bool(DocStepContext &)> beforeQuestion;
    /// The confirmation question (key questions::confirm; Yes goes on).
    QString question;
    /// After the confirmation, before the transaction (a second question). False ends the step.
    std::function<bool(DocStepContext &)> afterQuestion;
    /// Inside the transaction, after the flags and the approver or voider are
    /// written; `row` is the locked row. Throw qv::Refusal to roll back with
    /// its message; any other exception rolls back with the step's general message.
    std::function<void(DocStepContext &)> inTransaction;
    /// Without inTransaction, the step after the questions is one server call
    /// (doc_step_run): the posting function, the approver or voider, then
    /// the routine `serverOwn` (the family's own step) and the automatic
    /// voucher `serverVoucher` (its policy as JSON), in the call's own
    /// transaction, the stored row coming back.
    QString serverOwn;
    QString serverVoucher;
};

/// A family's own part of its steps, declared once on its kind
/// (DocKind::ownStep); the frame's checks, questions and voucher run anyway.
struct DocStepExtension {
    /// Before the confirmation, after the frame's checks: the family's
    /// checks and questions (ctx.ask). False ends the step; throw
    /// qv::Refusal to end it with a message.
    std::function<bool(DocStepContext &)> beforeQuestion;
    /// Inside the transaction on the locked row, after the posting and the
    /// approver, before the automatic voucher.
    std::function<void(DocStepContext &)> inTransaction;
    /// The same part as a database routine (p_head text, p_djbh text, p_step
    /// text, p_money jsonb) run in the step's call right after the approver
    /// (the shipment's points: "sales_points_step"); a kind whose own part is
    /// all here steps in one round trip after its questions.
    QString serverStep;
};

/// How a step ended.
struct DocStepResult {
    bool done = false;
    /// The operator's message of a refusal or failure; empty when the step
    /// went through or a question was declined.
    QString message;
    /// The question answered No (its key), or empty.
    QString declined;
    /// The stored header row: after the step when done, else as last read
    /// (empty when the document is gone).
    QVariantMap row;
    /// The goods the step leaves (or would have left) below zero.
    QList<QSqlRecord> shortStock;
    /// The transaction ran and was rolled back (the row may have changed meanwhile).
    bool rolledBack = false;
};

/// "没有要审核的数据!" / "没有要反审的数据!" / "没有要作废的数据!" / "没有要删除的数据!"
QString noDataText(DocStep step);
/// "审核数据时出现错误,可能是数据库连接中断引起的!" and the like; "删除数据时出现错误!".
QString failureText(DocStep step);
/// The confirmation question of a step on a document that moves no stock:
/// "审核过后,单据将不能修改与删除,真的要审核吗?" and the like; "真的要删除这条数据吗?".
QString plainQuestion(DocStep step);
/// The refusal for a document in this state, empty when the step may run.
QString stateRefusal(DocStep step, const QString &sfsh, const QString &sfzf);

/// Runs `step` on document `djbh` of `kind` on `db` as `login`'s operator:
/// the kind's hooks (docStepHooks), questions answered by `answer`.
DocStepResult runStep(QSqlDatabase db, const qv::LoginContext &login, const qv::DocKind &kind, DocStep step,
                      const QString &djbh, const DocAnswerer &answer);
/// The same with hooks of the caller's own.
DocStepResult runStep(QSqlDatabase db, const qv::LoginContext &login, const qv::DocKind &kind, DocStep step,
                      const QString &djbh, const DocAnswerer &answer, const DocStepHooks &hooks);

// --- the kind's hooks: stock checks, the family's own part, the automatic
// voucher (doc_step_hooks.cpp) ---------------------------------------------

/// Approval: writes the approved voucher for cxyje of the locked row and
/// books it on the document (ctx.row read again after it). Throws
/// qv::Refusal with the policy's text.
void writeAutoVoucher(DocStepContext &ctx, const VoucherPolicy &policy);
/// Reversal and void: removes the voucher named in cwdh and takes its money
/// back from the document. Throws qv::Refusal with the policy's text.
void removeAutoVoucher(DocStepContext &ctx, const VoucherPolicy &policy);
/// The question before a reversal or void removes the voucher ("由于此单据
/// 自动生成了已审核的付款单…", key questions::voucher); true without a voucher.
bool askAutoVoucher(DocStepContext &ctx, const VoucherPolicy &policy, DocStep step);

/// The step hooks of `kind` from its declaration: the confirmation; for a
/// kind that moves stock its stock question, the negative-line questions and
/// the negative-stock check; the family's own part (kind.ownStep); the
/// automatic voucher (kind.voucher) with its question. runStep uses them
/// for every kind.
DocStepHooks docStepHooks(const qv::DocKind &kind, DocStep step);

/// The legs the negative-stock check of `step` reads for a document of
/// `kind` (its warehouse, or each declared leg, in the direction the step
/// moves it); empty when the kind's check is off (the warning switch, unless
/// the kind checks always, by `login`'s settings).
QList<NegativeStockSource> stepStockSources(const qv::LoginContext &login, const qv::DocKind &kind, DocStep step);

/// The stored header row `djbh` of `table` (column names in lower case);
/// empty when there is none. `lock`: select … for update (inside a transaction).
QVariantMap readHeaderRow(QSqlDatabase db, const QString &table, const QString &djbh, bool lock = false);
/// The same by another key column of the header (`column` is program text,
/// never typed: "id" of the shifts); `key` is bound.
QVariantMap readHeaderRow(QSqlDatabase db, const QString &table, const QString &column, const QVariant &key,
                          bool lock);

/// Writes the stored `row` into the current row of `header` (not tracked as
/// an edit to save). False when there is no current row or `row` is empty.
bool showStoredRow(qv::Dataset *header, const QVariantMap &row);

/// Writes the stored values of document `djbh` into the current row of
/// `header` (the change is not tracked as an edit to save). False when the
/// document is not stored any more.
bool reloadCurrentRow(qv::Dataset *header, const QString &table, const QString &djbh);

} // namespace qv::docs

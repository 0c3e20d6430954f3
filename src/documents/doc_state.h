#pragma once
// The state service of the document families: 审核 (approve), 反审 (reverse)
// and 作废 (void) of the current row of a header dataset.
//
// Every step runs the same way:
//   1. checks on the dataset row, then on the row as stored (its state);
//   2. the family's checks (lines, stock) and the confirmation question;
//   3. one transaction: the kind's posting function (which locks the header,
//      checks its state and sets the flag) or, for a kind without one, a
//      conditional update of the flags whose row count is checked; then the
//      approver or voider and the server time; then the family's own work
//      (payment vouchers) on the locked row;
//   4. the dataset row is read again from the database.
// Nothing stays open while a question waits. A family adds its own steps
// through DocStepHooks; the messages are the same for every family.
#include "platform/db/refusal.h"
#include "shell/doc_kind.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <stdexcept>

class QWidget;
namespace qv {
class Dataset;
}

namespace qv::docs {

enum class DocStep { Approve, Reverse, Void };

/// What one step works on; the hooks read and may extend it.
struct DocStepContext {
    const qv::DocKind *kind = nullptr;
    DocStep step = DocStep::Approve;
    QString djbh;
    /// The header row as stored: re-read before the question, the locked row
    /// (after the posting function) inside the transaction.
    QVariantMap row;
    /// Server time of the step (set when the transaction begins).
    QDateTime now;
    QSqlDatabase db;
    QWidget *parent = nullptr;
    /// Whether the header row may differ from `row` after the transaction's
    /// hook: set before inTransaction runs; a hook that wrote nothing into
    /// the header clears it, and the list then shows `row` without reading
    /// the row again.
    bool headerWritten = false;
};

struct DocStepHooks {
    /// After the state checks, before the question: the family's checks and
    /// their questions. False ends the step (any message already shown).
    std::function<bool(DocStepContext &)> beforeQuestion;
    /// The confirmation question (Yes goes on).
    QString question;
    /// After the question, before the transaction (a second question). False ends the step.
    std::function<bool(DocStepContext &)> afterQuestion;
    /// Inside the transaction, after the flags and the approver or voider are
    /// written; `row` is the locked row. Throw qv::Refusal to roll back with
    /// its message; any other exception rolls back with the step's general message.
    std::function<void(DocStepContext &)> inTransaction;
};

/// "没有要审核的数据!" / "没有要反审的数据!" / "没有要作废的数据!"
QString noDataText(DocStep step);
/// "审核数据时出现错误,可能是数据库连接中断引起的!" and the like.
QString failureText(DocStep step);
/// The confirmation question of a step on a document that moves no stock:
/// "审核过后,单据将不能修改与删除,真的要审核吗?" and the like.
QString plainQuestion(DocStep step);
/// The refusal for a document in this state, empty when the step may run.
QString stateRefusal(DocStep step, const QString &sfsh, const QString &sfzf);

/// Runs a step on the current row of `header` (rows of kind.headerTable).
/// True when it went through; the row then shows the stored state.
bool runDocStep(const qv::DocKind &kind, DocStep step, qv::Dataset *header, QWidget *parent,
                const DocStepHooks &hooks = {});

/// The stored header row `djbh` of `table` (column names in lower case);
/// empty when there is none. `lock`: select … for update (inside a transaction).
QVariantMap readHeaderRow(QSqlDatabase db, const QString &table, const QString &djbh, bool lock = false);

/// Writes the stored values of document `djbh` into the current row of
/// `header` (the change is not tracked as an edit to save). False when the
/// document is not stored any more.
bool reloadCurrentRow(qv::Dataset *header, const QString &table, const QString &djbh);

} // namespace qv::docs

/*
 * Carries one list action from a first unlocked read through its questions to a short transaction.
 * The context built at the start is shared by the reads, the callbacks and the result, so each
 * ending reports the row last stored in it. The state refusal runs twice, because the row can
 * change while the operator is deciding. Refusals and database errors come back as results with a
 * message.
 */
#include "documents/doc_row_action.h"

#include "platform/db/db.h"
#include "platform/db/lock_wait.h"

#include <QDebug>

namespace qv::docs {

namespace {

DocStepResult ended(const QVariantMap &row, const QString &message, bool rolledBack = false)
{
    DocStepResult r;
    r.message = message;
    r.row = row;
    r.rolledBack = rolledBack;
    return r;
}

} // namespace

DocStepResult runRowAction(QSqlDatabase db, const qv::LoginContext &login, const qv::DocKind &kind,
                           const QString &djbh, const DocRowAction &action, const DocAnswerer &answer)
{
    DocStepContext ctx;
    ctx.kind = &kind;
    ctx.djbh = djbh;
    ctx.db = db;
    ctx.login = &login;
    QString lastAsked;
    // Remembers the key of the latest question so that a declined check can be named; without an
    // answerer every question counts as declined.
    ctx.answer = [&lastAsked, answer](const DocQuestion &q) {
        lastAsked = q.key;
        return answer && answer(q);
    };
    auto refusalOf = [&action](const QVariantMap &row) { return action.refusal ? action.refusal(row) : QString(); };
    try {
        ctx.row = readHeaderRow(db, kind.headerTable, djbh);
        if (ctx.row.isEmpty())
            return ended({}, action.none);
        if (const QString why = refusalOf(ctx.row); !why.isEmpty())
            return ended(ctx.row, why);
        if (action.beforeQuestion && !action.beforeQuestion(ctx)) {
            DocStepResult r = ended(ctx.row, QString());
            // Empty when beforeQuestion gave up without asking anything.
            r.declined = lastAsked;
            return r;
        }
        const QString question = action.question ? action.question(ctx.row) : QString();
        if (!question.isEmpty() && !ctx.ask({questions::confirm, question})) {
            DocStepResult r = ended(ctx.row, QString());
            r.declined = questions::confirm;
            return r;
        }
    } catch (const Refusal &e) {
        return ended(ctx.row, e.text);
    } catch (const DbError &e) {
        qWarning().noquote() << "list action failed:" << e.message << e.sqlState << e.statement;
        ensureConnected();
        return ended(ctx.row, qv::failureText(e, action.failure));
    }
    if (!action.run) {
        DocStepResult r = ended(ctx.row, QString());
        r.done = true;
        return r;
    }
    try {
        Transaction tx(db);
        const QVariantMap locked = readHeaderRow(db, kind.headerTable, djbh, true);
        if (locked.isEmpty())
            throw Refusal(action.none);
        // ctx.row still holds the first read here, so a refusal at this point returns that row,
        // not the locked one.
        if (const QString why = refusalOf(locked); !why.isEmpty())
            throw Refusal(why);
        try {
            action.run(db, locked);
        } catch (const DbError &e) {
            // a routine's refusal carries the operator's message
            if (e.connectionLost() || e.sqlState != QLatin1String("P0001") || e.message.isEmpty())
                throw;
            // Other database errors go to the outer handler, which words them with action.failure.
            throw Refusal(e.message);
        }
        // Read before the commit, inside the same transaction, so the result shows what run wrote;
        // if run deleted the document, the row is empty.
        ctx.row = readHeaderRow(db, kind.headerTable, djbh);
        tx.commit();
    } catch (const Refusal &e) {
        return ended(ctx.row, e.text, true);
    } catch (const std::exception &e) {
        qWarning().noquote() << "list action failed:" << e.what();
        ensureConnected();
        return ended(ctx.row, qv::failureText(e, action.failure), true);
    }
    DocStepResult r = ended(ctx.row, QString());
    r.done = true;
    return r;
}

} // namespace qv::docs

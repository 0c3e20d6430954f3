#include "documents/doc_state.h"

#include "documents/doc_save.h"
#include "platform/core/phase_clock.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/prepared.h"
#include "shell/sp_stock_public.h"

#include "platform/core/format.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

#include <optional>

namespace qv::docs {

QString plainQuestion(DocStep step)
{
    switch (step) {
    case DocStep::Approve:
        return QStringLiteral("审核过后,单据将不能修改与删除,真的要审核吗?");
    case DocStep::Reverse:
        return QStringLiteral("反审过后,单据将可以修改与删除,真的要反审吗?");
    case DocStep::Delete:
        return QStringLiteral("真的要删除这条数据吗?");
    case DocStep::Void:
        break;
    }
    return QStringLiteral("作废过后,单据将不能反审与删除,真的要作废吗?");
}

QString noDataText(DocStep step)
{
    switch (step) {
    case DocStep::Approve:
        return QStringLiteral("没有要审核的数据!");
    case DocStep::Reverse:
        return QStringLiteral("没有要反审的数据!");
    case DocStep::Delete:
        return QStringLiteral("没有要删除的数据!");
    case DocStep::Void:
        break;
    }
    return QStringLiteral("没有要作废的数据!");
}

QString failureText(DocStep step)
{
    switch (step) {
    case DocStep::Approve:
        return QStringLiteral("审核数据时出现错误,可能是数据库连接中断引起的!");
    case DocStep::Reverse:
        return QStringLiteral("反审数据时出现错误,可能是数据库连接中断引起的!");
    case DocStep::Delete:
        return QStringLiteral("删除数据时出现错误!");
    case DocStep::Void:
        break;
    }
    return QStringLiteral("作废数据时出现错误,可能是数据库连接中断引起的!");
}

QString stateRefusal(DocStep step, const QString &sfsh, const QString &sfzf)
{
    const bool approved = sfsh.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    const bool saved = sfsh.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 || sfsh.isEmpty();
    const bool isVoid = sfzf.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    switch (step) {
    case DocStep::Approve:
        if (approved)
            return QStringLiteral("此单据已经审核过了,不能再审核了!");
        if (isVoid)
            return QStringLiteral("此单据已经作废过了,不能再作废了!");
        return {};
    case DocStep::Reverse:
        if (saved)
            return QStringLiteral("此单据还没有审核,不能进行反审操作!");
        if (isVoid)
            return QStringLiteral("此单据已经作废,不能进行反审操作!");
        return {};
    case DocStep::Void:
        if (saved)
            return QStringLiteral("此单据还没有审核,不能作废,如不需要请直接删除!");
        if (isVoid)
            return QStringLiteral("此单据已经作废过了,不能再作废了!");
        return {};
    case DocStep::Delete:
        // a void document was approved first
        if (approved)
            return QStringLiteral("审核过的单据不能删除!");
        return {};
    }
    return {};
}

bool showStoredRow(Dataset *header, const QVariantMap &row)
{
    if (!header || !header->isOpen() || header->currentRow() < 0 || row.isEmpty())
        return false;
    header->setStoredRow(row);
    return true;
}

QVariantMap readHeaderRow(QSqlDatabase db, const QString &table, const QString &djbh, bool lock)
{
    return readHeaderRow(db, table, QStringLiteral("djbh"), djbh, lock);
}

QVariantMap readHeaderRow(QSqlDatabase db, const QString &table, const QString &column, const QVariant &key, bool lock)
{
    QSqlQuery q = exec(db,
                       QStringLiteral("select * from %1 where %2 = :key limit 1%3")
                           .arg(quoteIdent(table), quoteIdent(column), lock ? QStringLiteral(" for update") : QString()),
                       {{"key", key}});
    if (!q.next())
        return {};
    return rowOf(q);
}

bool reloadCurrentRow(Dataset *header, const QString &table, const QString &djbh)
{
    if (!header || !header->isOpen() || header->currentRow() < 0)
        return false;
    return showStoredRow(header, readHeaderRow(conn(), table, djbh));
}

namespace {

QString procOf(const DocKind &kind, DocStep step)
{
    switch (step) {
    case DocStep::Approve:
        return kind.approveProc;
    case DocStep::Reverse:
        return kind.reverseProc;
    case DocStep::Delete:
        return {};
    case DocStep::Void:
        break;
    }
    return kind.voidProc;
}

/// The approver or voider columns. With `guarded` the flag itself is set here
/// on the condition of the state the step needs (kinds without a posting
/// function); the row count then tells whether the step went through.
QString stateUpdateSql(const QString &table, DocStep step, bool guarded)
{
    QString set;
    QString guard;
    switch (step) {
    case DocStep::Approve:
        set = QStringLiteral("shrbh = :czybh, shrxm = :czyxm, shrq = qv_clock.qv_now");
        if (guarded) {
            set.prepend(QStringLiteral("sfsh = 'Y', "));
            guard = QStringLiteral(" and sfsh = 'N' and sfzf = 'N'");
        }
        break;
    case DocStep::Reverse:
        set = QStringLiteral("shrbh = null, shrxm = null, shrq = null");
        if (guarded) {
            set.prepend(QStringLiteral("sfsh = 'N', "));
            guard = QStringLiteral(" and sfsh = 'Y' and sfzf = 'N'");
        }
        break;
    case DocStep::Void:
    case DocStep::Delete: // deleteStep writes no flags
        set = QStringLiteral("zfrbh = :czybh, zfrxm = :czyxm, zfrq = qv_clock.qv_now");
        if (guarded) {
            set.prepend(QStringLiteral("sfzf = 'Y', "));
            guard = QStringLiteral(" and sfsh = 'Y' and sfzf = 'N'");
        }
        break;
    }
    // the updated row comes back (locked by the update): no second read;
    // the server's clock of the step, read once, comes with it and serves
    // every time the step writes (the approver's, the voucher's)
    return QStringLiteral("update %1 set %2 from (select clock_timestamp()::timestamp(3) as qv_now) as qv_clock"
                          " where djbh = :djbh%3 returning %1.*, qv_clock.qv_now")
        .arg(quoteIdent(table), set, guard);
}

} // namespace

namespace {

/// The goods rows of the negative-stock check as the reading of the row
/// returned them (a JSON array of objects).
QList<QSqlRecord> recordsOfJson(const QString &json)
{
    QList<QSqlRecord> rows;
    const QJsonArray array = QJsonDocument::fromJson(json.toUtf8()).array();
    rows.reserve(array.size());
    for (const QJsonValue &v : array) {
        const QJsonObject o = v.toObject();
        QSqlRecord rec;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QVariant value = it.value().isNull() ? QVariant() : it.value().toVariant();
            QSqlField field(it.key(), value.isValid() ? value.metaType() : QMetaType(QMetaType::QString));
            field.setValue(value);
            rec.append(field);
        }
        rows << rec;
    }
    return rows;
}

/// The stored row read before the questions. For a kind that moves stock
/// the same statement reads the signs of the lines (the negative-line
/// questions) and, when the check is on, the goods the step would leave
/// below zero (the negative-stock question): the questions cost no statement
/// of their own.
bool readsLinesWithRow(const DocKind &kind)
{
    // nothing to read with the row: no sign questions and no stock check
    return kind.movesStock
           && (kind.negativeLineQuestions != DocKind::NegativeLineQuestions::None || kind.negativeStockCheck);
}

QVariantMap readStepRow(DocStepContext &ctx)
{
    const DocKind &kind = *ctx.kind;
    if (!readsLinesWithRow(kind))
        return readHeaderRow(ctx.db, kind.headerTable, ctx.djbh);
    QString shortStock = QStringLiteral("null");
    const QList<NegativeStockSource> sources = stepStockSources(*ctx.login, kind, ctx.step);
    if (!sources.isEmpty())
        shortStock = QStringLiteral("(select coalesce(json_agg(n), '[]'::json)::text from (%1) as n)")
                         .arg(negativeStockSql(ctx.db, sources));
    const QString sql = QStringLiteral("select h.*, coalesce(l.neg_sl, false) as qv_neg_sl,"
                                       " coalesce(l.neg_je, false) as qv_neg_je, %3 as qv_short from %1 as h"
                                       " left join (select bool_or(sl < 0) as neg_sl, bool_or(je < 0) as neg_je"
                                       " from %2 where djbh = :djbh) as l on true where h.djbh = :djbh limit 1")
                            .arg(quoteIdent(kind.headerTable), quoteIdent(kind.lineTable));
    QSqlQuery q;
    bool checked = !sources.isEmpty();
    try {
        q = exec(ctx.db, sql.arg(shortStock), {{"djbh", ctx.djbh}});
    } catch (const DbError &e) {
        if (!checked || e.connectionLost() || e.lockBusy())
            throw;
        // the check's own statement fails with its own message (stockChecks)
        qWarning().noquote() << "negative-stock check with the row failed:" << e.message << e.sqlState;
        checked = false;
        q = exec(ctx.db, sql.arg(QStringLiteral("null")), {{"djbh", ctx.djbh}});
    }
    if (!q.next())
        return {};
    QVariantMap row = rowOf(q);
    ctx.negativeQuantity = row.take(QStringLiteral("qv_neg_sl")).toBool();
    ctx.negativeAmount = row.take(QStringLiteral("qv_neg_je")).toBool();
    const QVariant rows = row.take(QStringLiteral("qv_short"));
    if (checked) {
        ctx.shortStock = recordsOfJson(rows.toString());
        ctx.stockChecked = true;
    }
    return row;
}

/// Ends a step with the operator's message.
DocStepResult refused(DocStepContext &ctx, const QString &message)
{
    DocStepResult r;
    r.message = message;
    r.row = ctx.row;
    r.shortStock = ctx.shortStock;
    return r;
}

/// Ends a step at a declined question.
DocStepResult declined(DocStepContext &ctx, const QString &key)
{
    DocStepResult r = refused(ctx, QString());
    r.declined = key;
    return r;
}

/// The step after its questions as one server call (doc_step_run, without a
/// transaction of the program's own): posting, approver or voider, the
/// family's own routine and the automatic voucher; the stored row comes back.
DocStepResult serverStep(DocStepContext &ctx, const DocStepHooks &hooks, const QString &proc)
{
    static const char *const codes[] = {"sh", "fs", "zf"};
    const QString code = QString::fromLatin1(codes[int(ctx.step)]);
    DocStepResult r;
    try {
        PhaseTimer timer("posting");
        const qv::LoginContext &login = *ctx.login;
        QJsonObject user{{QStringLiteral("czybh"), login.user.czybh}, {QStringLiteral("czyxm"), login.user.czyxm}};
        QJsonObject money{{QStringLiteral("scale"), maskDecimals(login.settings.je)}};
        QSqlQuery q = exec(ctx.db,
                           QStringLiteral("select * from doc_step_run(null::%1, :djbh, :step, :proc, cast(:user as jsonb),"
                                          " :own, cast(:voucher as jsonb), cast(:money as jsonb))")
                               .arg(quoteIdent(ctx.kind->headerTable)),
                           {{"djbh", ctx.djbh},
                            {"step", code},
                            {"proc", proc},
                            {"user", QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact))},
                            {"own", hooks.serverOwn},
                            {"voucher", hooks.serverVoucher.isEmpty() ? QVariant() : QVariant(hooks.serverVoucher)},
                            {"money", QString::fromUtf8(QJsonDocument(money).toJson(QJsonDocument::Compact))}});
        if (!q.next())
            throw Refusal(noDataText(ctx.step));
        r.row = rowOf(q);
        finishResult(q, QStringLiteral("doc_step_run")); // the step's own commit may still fail
    } catch (const Refusal &e) {
        r = refused(ctx, e.text);
        r.rolledBack = true;
        return r;
    } catch (const DbError &e) {
        // a refusal raised by the posting or the step carries the operator's message
        const bool refusal = e.sqlState == QLatin1String("P0001") && !e.message.isEmpty();
        if (!refusal) {
            qWarning().noquote() << "step failed:" << e.message << e.sqlState << e.statement;
            ensureConnected();
        }
        r = refused(ctx, refusal ? e.message : qv::failureText(e, failureText(ctx.step)));
        r.rolledBack = true;
        return r;
    }
    r.done = true;
    r.shortStock = ctx.shortStock;
    return r;
}

/// 删除: the confirmation, then one transaction on the locked row (see the
/// header). The stored row of the result is empty when it went through.
DocStepResult deleteStep(DocStepContext &ctx, const DocStepHooks &hooks)
{
    const DocKind &kind = *ctx.kind;
    const QString question = hooks.question.isEmpty() ? plainQuestion(DocStep::Delete) : hooks.question;
    if (!ctx.ask({questions::confirm, question}))
        return declined(ctx, questions::confirm);
    try {
        Transaction tx(ctx.db);
        ctx.row = readHeaderRow(ctx.db, kind.headerTable, ctx.djbh, true);
        if (ctx.row.isEmpty())
            throw Refusal(noDataText(DocStep::Delete));
        if (const QString why = stateRefusal(DocStep::Delete, ctx.row.value(QStringLiteral("sfsh")).toString(),
                                             ctx.row.value(QStringLiteral("sfzf")).toString());
            !why.isEmpty())
            throw Refusal(why);
        // a voucher the document still names goes with it, by the voucher's own rule
        if (kind.voucher && !ctx.row.value(QStringLiteral("cwdh")).toString().isEmpty())
            removeAutoVoucher(ctx, *kind.voucher);
        // lines, second lines, payment rows, then the header
        for (const QString &table : {kind.lineTable, kind.lineTable2, kind.paymentTable})
            if (!table.isEmpty())
                exec(ctx.db, QStringLiteral("delete from %1 where djbh = :djbh").arg(quoteIdent(table)),
                     {{"djbh", ctx.djbh}});
        exec(ctx.db, QStringLiteral("delete from %1 where djbh = :djbh").arg(quoteIdent(kind.headerTable)),
             {{"djbh", ctx.djbh}});
        tx.commit();
    } catch (const Refusal &e) {
        DocStepResult r = refused(ctx, e.text);
        r.rolledBack = true;
        return r;
    } catch (const std::exception &e) {
        qWarning().noquote() << "delete failed:" << e.what();
        ensureConnected();
        DocStepResult r = refused(ctx, qv::failureText(e, failureText(DocStep::Delete)));
        r.rolledBack = true;
        return r;
    }
    DocStepResult r;
    r.done = true;
    return r;
}

} // namespace

DocStepResult runStep(QSqlDatabase db, const qv::LoginContext &login, const DocKind &kind, DocStep step,
                      const QString &djbh, const DocAnswerer &answer)
{
    return runStep(db, login, kind, step, djbh, answer, docStepHooks(kind, step));
}

DocStepResult runStep(QSqlDatabase db, const qv::LoginContext &login, const DocKind &kind, DocStep step,
                      const QString &djbh, const DocAnswerer &answer, const DocStepHooks &hooks)
{
    PhaseTimer stepTimer("step");
    DocStepContext ctx;
    ctx.kind = &kind;
    ctx.step = step;
    ctx.djbh = djbh;
    ctx.db = db;
    ctx.login = &login;
    ctx.answer = answer;
    if (step == DocStep::Delete)
        return deleteStep(ctx, hooks);
    try {
        ctx.row = readStepRow(ctx);
    } catch (const DbError &e) {
        qWarning().noquote() << "step failed:" << e.message << e.sqlState << e.statement;
        if (e.connectionLost() || e.lockBusy()) {
            if (e.connectionLost())
                ensureConnected();
            return refused(ctx, qv::failureText(e, failureText(step)));
        }
        // the row read with its lines: when the row alone can be read, it was
        // the lines that could not
        if (readsLinesWithRow(kind)) {
            try {
                (void)readHeaderRow(db, kind.headerTable, djbh);
                return refused(ctx, QStringLiteral("查询明细信息时出现错误!"));
            } catch (const DbError &) {
            }
        }
        return refused(ctx, qv::failureText(e, failureText(step)));
    }
    if (ctx.row.isEmpty())
        return refused(ctx, noDataText(step));
    if (const QString why = stateRefusal(step, ctx.row.value(QStringLiteral("sfsh")).toString(),
                                         ctx.row.value(QStringLiteral("sfzf")).toString());
        !why.isEmpty())
        return refused(ctx, why);

    // the questions: a declined one is remembered by the answerer's caller through its key
    QString lastAsked;
    ctx.answer = [&lastAsked, answer](const DocQuestion &q) {
        lastAsked = q.key;
        return answer && answer(q);
    };
    try {
        PhaseTimer timer("check");
        if (hooks.beforeQuestion && !hooks.beforeQuestion(ctx))
            return declined(ctx, lastAsked);
        const QString question = ctx.question.isEmpty() ? hooks.question : ctx.question;
        if (!question.isEmpty() && !ctx.ask({questions::confirm, question}))
            return declined(ctx, questions::confirm);
        if (hooks.afterQuestion && !hooks.afterQuestion(ctx))
            return declined(ctx, lastAsked);
    } catch (const Refusal &e) {
        return refused(ctx, e.text);
    } catch (const DbError &e) {
        qWarning().noquote() << "step failed:" << e.message << e.sqlState << e.statement;
        ensureConnected();
        return refused(ctx, qv::failureText(e, failureText(step)));
    }

    const QString proc = procOf(kind, step);
    auto rolledBack = [&ctx](const QString &message) {
        DocStepResult r = refused(ctx, message);
        r.rolledBack = true;
        return r;
    };
    if (!hooks.inTransaction)
        return serverStep(ctx, hooks, proc);
    try {
        Transaction tx(ctx.db);
        std::optional<PhaseTimer> posting(std::in_place, "posting");
        if (!proc.isEmpty())
            callPosting(ctx.db, proc, {ctx.djbh}); // locks the header, checks its state, sets the flag
        QSqlQuery q = exec(ctx.db, stateUpdateSql(kind.headerTable, step, proc.isEmpty()),
                           {{"czybh", login.user.czybh}, {"czyxm", login.user.czyxm}, {"djbh", ctx.djbh}});
        if (!q.next()) {
            // changed or deleted on another workstation since it was read
            const QVariantMap now = readHeaderRow(ctx.db, kind.headerTable, ctx.djbh);
            if (now.isEmpty())
                throw Refusal(noDataText(step));
            const QString why = stateRefusal(step, now.value(QStringLiteral("sfsh")).toString(),
                                             now.value(QStringLiteral("sfzf")).toString());
            throw Refusal(why.isEmpty() ? failureText(step) : why);
        }
        ctx.row = rowOf(q);
        ctx.now = ctx.row.take(QStringLiteral("qv_now")).toDateTime();
        posting.reset();
        ctx.headerWritten = bool(hooks.inTransaction);
        if (hooks.inTransaction) {
            PhaseTimer timer("voucher and points");
            hooks.inTransaction(ctx);
        }
        PhaseTimer timer("commit");
        tx.commit();
    } catch (const ProcError &e) {
        return rolledBack(e.text);
    } catch (const Refusal &e) {
        return rolledBack(e.text);
    } catch (const DbError &e) {
        qWarning().noquote() << "step failed:" << e.message << e.sqlState << e.statement;
        ensureConnected();
        return rolledBack(qv::failureText(e, failureText(step)));
    } catch (const std::exception &e) {
        qWarning().noquote() << "step failed:" << e.what();
        ensureConnected();
        return rolledBack(qv::failureText(e, failureText(step)));
    }
    DocStepResult r;
    r.done = true;
    r.shortStock = ctx.shortStock;
    r.row = ctx.row;
    // a hook that wrote into the header (a voucher number) is read back;
    // otherwise the row as the update returned it is the stored row
    if (ctx.headerWritten) {
        try {
            r.row = readHeaderRow(ctx.db, kind.headerTable, ctx.djbh);
        } catch (const DbError &e) {
            // the step is stored; its readers show it after their next reading
            qWarning().noquote() << "reading the stepped row failed:" << e.message;
        }
    }
    return r;
}

} // namespace qv::docs

// The hooks every kind's step runs (docStepHooks, declared with the step in
// doc_state.h): the stock question and checks, the family's own part and
// the automatic voucher of its VoucherPolicy (doc_voucher.h).
#include "documents/doc_state.h"
#include "documents/doc_voucher.h"
#include "documents/doc_save.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/refusal.h"
#include "shell/sp_numbering.h"
#include "shell/login_context.h"
#include "shell/sp_stock_public.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace qv::docs {

QList<NegativeStockSource> stepStockSources(const qv::LoginContext &login, const qv::DocKind &kind, DocStep step)
{
    if (!kind.negativeStockCheck || (login.settings.spfkcstx == 0 && !kind.stockCheckAlways))
        return {};
    // approval moves each leg its way, reversal and void back
    const bool approving = step == DocStep::Approve;
    QList<qv::DocKind::StockLeg> legs = kind.stockLegs;
    if (legs.isEmpty())
        legs << qv::DocKind::StockLeg{QStringLiteral("ckbh"), QStringLiteral("ckmc"), kind.stockSign < 0 ? -1 : 1, {}};
    QList<NegativeStockSource> sources;
    for (const qv::DocKind::StockLeg &leg : legs)
        sources << NegativeStockSource{kind.headerTable,
                                       leg.lineTable.isEmpty() ? kind.lineTable : leg.lineTable,
                                       leg.codeColumn,
                                       leg.nameColumn,
                                       QStringLiteral("sl"),
                                       (leg.sign > 0) == approving ? QStringLiteral("+") : QStringLiteral("-")};
    return sources;
}

namespace {

const QString kVoucherWrite = QStringLiteral(
    "select doc_voucher_write(:head, :djbh, cast(:policy as jsonb), cast(:now as timestamp), :czybh, :czyxm,"
    " cast(:money as jsonb))");
const QString kVoucherRemove =
    QStringLiteral("select doc_voucher_remove(:head, :djbh, cast(:policy as jsonb), cast(:money as jsonb))");

/// The amount format the step's routines round to.
QString moneyJson(const DocStepContext &ctx)
{
    const QJsonObject money{{QStringLiteral("scale"), maskDecimals(ctx.login->settings.je)}};
    return QString::fromUtf8(QJsonDocument(money).toJson(QJsonDocument::Compact));
}

/// Runs a voucher routine of the step on the locked row; its refusal carries
/// the operator's message. The row comes back as it stands after it.
void runVoucherRoutine(DocStepContext &ctx, const QString &sql, const QVariantMap &params)
{
    try {
        exec(ctx.db, sql, params);
    } catch (const DbError &e) {
        if (e.connectionLost() || e.sqlState != QLatin1String("P0001"))
            throw;
        throw Refusal(e.message);
    }
    ctx.row = readHeaderRow(ctx.db, ctx.kind->headerTable, ctx.djbh);
    ctx.rowReturned = true;
}

/// A document that moves stock: lines moving the other way than the document
/// (goods and money) ask first on approval (their signs were read with the
/// row); then the negative-stock check over the kind's warehouses (legs) in
/// the direction the step moves each: one statement, and a question only
/// when goods come back.
bool stockChecks(DocStepContext &ctx)
{
    const bool issues = ctx.kind->stockSign < 0;
    using Asked = qv::DocKind::NegativeLineQuestions;
    const Asked asked = ctx.kind->negativeLineQuestions;
    if (ctx.step == DocStep::Approve && asked != Asked::None) {
        if (ctx.negativeQuantity
            && !ctx.ask({questions::negativeQuantity,
                         QStringLiteral("存在着一些商品的数量为负数,代表商品%1的意思,是否真的要审核?")
                             .arg(issues ? QStringLiteral("入库") : QStringLiteral("出库"))}))
            return false;
        if (ctx.negativeAmount && asked == Asked::Both
            && !ctx.ask(
                {questions::negativeAmount, QStringLiteral("存在着一些商品的金额为负数,代表%1的意思,是否真的要审核?")
                                                .arg(issues ? QStringLiteral("付款") : QStringLiteral("收款"))}))
            return false;
    }
    const QList<NegativeStockSource> sources = stepStockSources(*ctx.login, *ctx.kind, ctx.step);
    if (sources.isEmpty())
        return true;
    try {
        if (!ctx.stockChecked) // read with the row already when it could be
            ctx.shortStock = negative_stock_rows(ctx.db, sources, ctx.djbh);
    } catch (const DbError &e) {
        qWarning().noquote() << "negative-stock check failed:" << e.message << e.sqlState;
        ensureConnected();
        throw Refusal(qv::failureText(e, QStringLiteral("查询商品是否有负库存时出现错误,可能是数据库连接中断引起的!")));
    }
    return ctx.shortStock.isEmpty()
           || ctx.ask({questions::negativeStock, QStringLiteral("本次操作将会产生下面的商品负库存,真的要继续吗?"),
                       ctx.shortStock});
}

/// The question of a step of a document that moves stock.
QString stockQuestion(const qv::DocKind &kind, DocStep step)
{
    const bool rises = (step == DocStep::Approve) != (kind.stockSign < 0);
    const QString way = kind.movesBothWays ? QStringLiteral("调整")
                        : rises            ? QStringLiteral("增加")
                                           : QStringLiteral("减少");
    switch (step) {
    case DocStep::Approve:
        return QStringLiteral("审核过后,商品的库存数量将会相应的%1,单据将不能修改与删除,真的要审核吗?").arg(way);
    case DocStep::Reverse:
        return QStringLiteral("反审过后,商品的库存数量将会相应的%1,单据将可以修改与删除,真的要反审吗?").arg(way);
    case DocStep::Delete:
        return plainQuestion(step);
    case DocStep::Void:
        break;
    }
    return QStringLiteral("作废过后,商品的库存数量将会相应的%1,单据将不能反审与删除,真的要作废吗?").arg(way);
}

} // namespace


namespace {

/// A family's own step routine inside a transaction the program holds.
void runServerStep(DocStepContext &ctx, const QString &routine)
{
    static const char *const codes[] = {"sh", "fs", "zf"};
    try {
        exec(ctx.db, QStringLiteral("select %1(:head, :djbh, :step, cast(:money as jsonb))").arg(quoteIdent(routine)),
             {{"head", ctx.kind->headerTable},
              {"djbh", ctx.djbh},
              {"step", QString::fromLatin1(codes[int(ctx.step)])},
              {"money", moneyJson(ctx)}});
    } catch (const DbError &e) {
        if (e.connectionLost() || e.sqlState != QLatin1String("P0001"))
            throw;
        throw Refusal(e.message);
    }
}

} // namespace

void writeAutoVoucher(DocStepContext &ctx, const VoucherPolicy &p)
{
    runVoucherRoutine(ctx, kVoucherWrite,
                      {{"head", ctx.kind->headerTable},
                       {"djbh", ctx.djbh},
                       {"policy", voucherJson(p, *ctx.kind)},
                       {"now", ctx.now},
                       {"czybh", ctx.login->user.czybh},
                       {"czyxm", ctx.login->user.czyxm},
                       {"money", moneyJson(ctx)}});
}

void removeAutoVoucher(DocStepContext &ctx, const VoucherPolicy &p)
{
    runVoucherRoutine(ctx, kVoucherRemove,
                      {{"head", ctx.kind->headerTable},
                       {"djbh", ctx.djbh},
                       {"policy", voucherJson(p, *ctx.kind)},
                       {"money", moneyJson(ctx)}});
}

bool askAutoVoucher(DocStepContext &ctx, const VoucherPolicy &p, DocStep step)
{
    const QString cwdh = ctx.row.value(QStringLiteral("cwdh")).toString();
    if (cwdh.isEmpty())
        return true;
    const QString tail = step == DocStep::Reverse
                             ? QStringLiteral(",反审将会自动删除掉此") + p.series + QStringLiteral(",真的要反审吗")
                             : QStringLiteral(",作废将会自动删除掉此") + p.series + QStringLiteral(",真的要作废吗");
    return ctx.ask({questions::voucher,
                    QStringLiteral("由于此单据自动生成了已审核的") + p.series + cwdh + tail + QStringLiteral("?")});
}

DocStepHooks docStepHooks(const qv::DocKind &kind, DocStep step)
{
    DocStepHooks h;
    if (step == DocStep::Delete) {
        // nothing moves: the confirmation, then the delete on the locked row
        h.question = plainQuestion(step);
        return h;
    }
    std::shared_ptr<const VoucherPolicy> voucher = kind.voucher;
    std::shared_ptr<const DocStepExtension> own = kind.ownStep;
    h.question = kind.movesStock ? stockQuestion(kind, step) : plainQuestion(step);
    const bool stock = kind.movesStock;
    if (stock || (own && own->beforeQuestion))
        h.beforeQuestion = [stock, own](DocStepContext &ctx) {
            if (stock && !stockChecks(ctx))
                return false;
            return !own || !own->beforeQuestion || own->beforeQuestion(ctx);
        };
    if (voucher && step != DocStep::Approve)
        h.afterQuestion = [voucher, step](DocStepContext &ctx) { return askAutoVoucher(ctx, *voucher, step); };
    if (!own || !own->inTransaction) {
        // everything after the questions runs in the step's one server call
        h.serverOwn = own ? own->serverStep : QString();
        if (voucher)
            h.serverVoucher = voucherJson(*voucher, kind);
        return h;
    }
    h.inTransaction = [voucher, own, step](DocStepContext &ctx) {
        own->inTransaction(ctx);
        bool written = true; // the family's work wrote into the header
        if (!own->serverStep.isEmpty()) {
            runServerStep(ctx, own->serverStep);
            ctx.row = readHeaderRow(ctx.db, ctx.kind->headerTable, ctx.djbh); // what the routine wrote
        }
        if (voucher) {
            ctx.headerWritten = true;
            if (step == DocStep::Approve)
                writeAutoVoucher(ctx, *voucher);
            else
                removeAutoVoucher(ctx, *voucher);
            // booking on the header returned it after everything before it
            written = !ctx.rowReturned;
        }
        ctx.headerWritten = written;
    };
    return h;
}


} // namespace qv::docs

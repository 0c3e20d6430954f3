#include "documents/doc_voucher.h"
#include "documents/doc_save.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/refusal.h"
#include "shell/sp_numbering.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_stock_public.h"

#include <QDebug>
#include <QSqlQuery>

namespace qv::docs {

VoucherPolicy VoucherPolicy::refunded() const
{
    VoucherPolicy p = *this;
    p.sign = -1;
    p.settledAtLeastTotal = true;
    return p;
}

VoucherPolicy VoucherPolicy::payableOfReceipt()
{
    VoucherPolicy p;
    p.lx = QStringLiteral("应付款");
    p.lineNamingDocument = true;
    p.moneyColumn = QStringLiteral("yje");
    p.settledFlag = true;
    p.removeRoutine = QStringLiteral("fkd_remove_auto");
    return p;
}

VoucherPolicy VoucherPolicy::advanceOfOrder()
{
    VoucherPolicy p;
    p.lx = QStringLiteral("预付款");
    p.moneyColumn = QStringLiteral("cwyje");
    p.removeRoutine = QStringLiteral("fkd_remove_auto");
    return p;
}

VoucherPolicy VoucherPolicy::advanceReceiptOfOrder()
{
    VoucherPolicy p;
    p.headerTable = QStringLiteral("sp_skdb");
    p.lineTable = QStringLiteral("sp_skdjlb");
    p.prefix = QStringLiteral("YS");
    p.series = QStringLiteral("收款单");
    p.lx = QStringLiteral("预收款");
    p.moneyColumn = QStringLiteral("cwyje");
    p.writeFailed = QStringLiteral("保存到收款单中时出现错误!");
    p.removeFailed = QStringLiteral("处理收款单时出现错误!");
    p.removeRoutine = QStringLiteral("skd_remove_auto");
    return p;
}

namespace {

// Statements of the voucher step; tables and columns come from the policy
// and the kind and are checked as identifiers.
const QString kVoucherSwitch = QStringLiteral("select bt from sp_kdszb where gjz = :gjz limit 1");
const QString kVoucherHeader = QStringLiteral(
    "insert into %2 (djbh, kdrq, czrq, jbrbh, jbrxm, ysdh, wldwbh, wldwmc, dz, yb, shouji, zk, dh, cz,"
    " lxr_bh, lxr_xm, lxr_bm, lxr_lxdh, lxr_shouji, czybh, czyxm, sfsh, shrbh, shrxm, shrq, sfzf,"
    " zffs, zhmc, bbmc, lx, ze, dddh, djlx, yddh)"
    " select :yf, date_trunc('day', cast(:now as timestamp)), :now, '', '', '', h.wldwbh, h.wldwmc, h.dz, h.yb,"
    " h.shouji, h.zk, h.dh, h.cz, h.lxr_bh, h.lxr_xm, h.lxr_bm, h.lxr_lxdh, h.lxr_shouji, :czybh, :czyxm,"
    " 'Y', :czybh, :czyxm, :now, 'N', h.zffs, h.zhmc, h.bbmc, :lx, cast(:ze as numeric), :dddh, '自动生成', h.djbh"
    " from %1 as h where h.djbh = :djbh");
const QString kVoucherLine = QStringLiteral(
    "insert into %1 (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz)"
    " values (:yf, :dh, :rq, cast(:ze as numeric), cast(:yje as numeric), cast(:wje as numeric),"
    " cast(:bckje as numeric), cast(:hsje as numeric), '')");
// the settled flag follows the money by the database's one rule (doc_settled)
const QString kBookSettled = QStringLiteral("update %1 set cwdh = :cwdh, %2 = %2 + cast(:x as numeric),"
                                            " sfcw = doc_settled(ze, %2 + cast(:x as numeric)) where djbh = :djbh");
const QString kBookReached = QStringLiteral(
    "update %1 set cwdh = :cwdh, %2 = %2 + cast(:x as numeric),"
    " sfcw = case when coalesce(ze, 0) <= %2 + cast(:x as numeric) then 'Y' else 'N' end where djbh = :djbh");
const QString kBook = QStringLiteral("update %1 set cwdh = :cwdh, %2 = %2 + cast(:x as numeric) where djbh = :djbh");
const QString kDeleteVoucherLines = QStringLiteral("delete from %1 where djbh = :cwdh");
const QString kDeleteVoucher = QStringLiteral("delete from %1 where djbh = :cwdh");
const QString kForgetVoucher = QStringLiteral("update %1 set cwdh = null where djbh = :djbh");

double rounded(double v) { return roundByMask(v, cur_sz.je); }
double amount(const QVariantMap &row, const QString &column) { return rounded(row.value(column).toDouble()); }
QString text(double v) { return decimalText(rounded(v), cur_sz.je); }

/// Money counts as paid when it does not show as 0 in the amount format.
bool paid(double cxyje) { return formatFloat(cur_sz.je, cxyje) != formatFloat(cur_sz.je, 0); }

/// Books `x` on the document (and its settled flag) and names the voucher.
void book(DocStepContext &ctx, const VoucherPolicy &p, const QVariant &cwdh, double x)
{
    const QString table = quoteIdent(ctx.kind->headerTable);
    const QString money = quoteIdent(p.moneyColumn);
    const QString &statement = !p.settledFlag ? kBook : p.settledAtLeastTotal ? kBookReached : kBookSettled;
    // the header comes back as it stands now: the step needs no reading after its commit
    QSqlQuery q = exec(ctx.db, statement.arg(table, money) + QStringLiteral(" returning *"),
                       {{"cwdh", cwdh}, {"x", text(x)}, {"djbh", ctx.djbh}});
    if (q.next()) {
        ctx.row = rowOf(q);
        ctx.rowReturned = true;
    }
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
    if (cur_sz.spfkcstx == 0 && !ctx.kind->stockCheckAlways)
        return true;
    // approval moves each leg its way, reversal and void back
    const bool approving = ctx.step == DocStep::Approve;
    QList<qv::DocKind::StockLeg> legs = ctx.kind->stockLegs;
    if (legs.isEmpty())
        legs << qv::DocKind::StockLeg{QStringLiteral("ckbh"), QStringLiteral("ckmc"), issues ? -1 : 1, {}};
    QList<NegativeStockSource> sources;
    for (const qv::DocKind::StockLeg &leg : legs)
        sources << NegativeStockSource{ctx.kind->headerTable,
                                       leg.lineTable.isEmpty() ? ctx.kind->lineTable : leg.lineTable,
                                       leg.codeColumn,
                                       leg.nameColumn,
                                       QStringLiteral("sl"),
                                       (leg.sign > 0) == approving ? QStringLiteral("+") : QStringLiteral("-")};
    try {
        ctx.shortStock = negative_stock_rows(ctx.db, sources, ctx.djbh);
    } catch (const DbError &e) {
        qWarning().noquote() << "negative-stock check failed:" << e.message << e.sqlState;
        ensureConnected();
        throw Refusal(QStringLiteral("查询商品是否有负库存时出现错误,可能是数据库连接中断引起的!"));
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
    case DocStep::Void:
        break;
    }
    return QStringLiteral("作废过后,商品的库存数量将会相应的%1,单据将不能反审与删除,真的要作废吗?").arg(way);
}

} // namespace

void writeAutoVoucher(DocStepContext &ctx, const VoucherPolicy &p)
{
    const QVariantMap &row = ctx.row;
    // the document's money, and the voucher's (negated for money flowing back)
    const double money = amount(row, QStringLiteral("cxyje"));
    const double x = p.sign * money;
    if (!paid(x)) {
        ctx.headerWritten = false;
        return;
    }
    try {
        const QVariant bt = scalar(ctx.db, kVoucherSwitch, {{"gjz", ctx.kind->settingsPrefix + p.switchItem}});
        if (bt.isValid() && bt.toString() == QLatin1String("N")) {
            ctx.headerWritten = false;
            return;
        }
    } catch (const DbError &e) {
        if (e.connectionLost())
            throw;
        throw Refusal(p.writeFailed);
    }
    const QString number = next_doc_number(2, 4, p.prefix, p.prefix, p.series, p.headerTable, QStringLiteral("djbh"),
                                           ctx.now, ctx.db);
    if (number.isEmpty())
        throw Refusal(QStringLiteral("生成编号时出现错误!"));
    const double ze = amount(row, QStringLiteral("ze"));
    const double booked = amount(row, p.moneyColumn);
    try {
        exec(ctx.db, kVoucherHeader.arg(quoteIdent(ctx.kind->headerTable), quoteIdent(p.headerTable)),
             {{"yf", number},
              {"now", ctx.now},
              {"czybh", cur_user.czybh},
              {"czyxm", cur_user.czyxm},
              {"lx", p.lx},
              {"ze", text(x)},
              {"dddh", p.lineNamingDocument ? QString() : ctx.djbh},
              {"djbh", ctx.djbh}});
        if (p.lineNamingDocument) {
            const double lineZe = p.sign * ze, lineYje = p.sign * booked;
            const double wje = rounded(lineZe - lineYje);
            exec(ctx.db, kVoucherLine.arg(quoteIdent(p.lineTable)),
                 {{"yf", number},
                  {"dh", ctx.djbh},
                  {"rq", row.value(QStringLiteral("kdrq"))},
                  {"ze", text(lineZe)},
                  {"yje", text(lineYje)},
                  {"wje", text(wje)},
                  {"bckje", text(x)},
                  {"hsje", text(wje - x)}});
        }
        book(ctx, p, number, money);
    } catch (const DbError &e) {
        if (e.connectionLost())
            throw;
        throw Refusal(p.writeFailed);
    }
}

void removeAutoVoucher(DocStepContext &ctx, const VoucherPolicy &p)
{
    const QVariantMap &row = ctx.row;
    const QString cwdh = row.value(QStringLiteral("cwdh")).toString();
    if (cwdh.isEmpty()) {
        ctx.headerWritten = false;
        return;
    }
    if (!p.removeRoutine.isEmpty()) {
        // the routine books back on the document (locked by this step) what the voucher still holds
        try {
            callPosting(ctx.db, p.removeRoutine, {cwdh});
            exec(ctx.db, kForgetVoucher.arg(quoteIdent(ctx.kind->headerTable)), {{"djbh", ctx.djbh}});
        } catch (const ProcError &e) {
            throw Refusal(e.text);
        } catch (const DbError &e) {
            if (e.connectionLost())
                throw;
            throw Refusal(p.removeFailed);
        }
        return;
    }
    const double money = amount(row, QStringLiteral("cxyje"));
    try {
        if (p.lineNamingDocument)
            exec(ctx.db, kDeleteVoucherLines.arg(quoteIdent(p.lineTable)), {{"cwdh", cwdh}});
        exec(ctx.db, kDeleteVoucher.arg(quoteIdent(p.headerTable)), {{"cwdh", cwdh}});
        book(ctx, p, QVariant(), -money);
    } catch (const DbError &e) {
        if (e.connectionLost())
            throw;
        throw Refusal(p.removeFailed);
    }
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
    if (voucher || (own && own->inTransaction))
        h.inTransaction = [voucher, own, step](DocStepContext &ctx) {
            bool written = false;
            if (own && own->inTransaction) {
                own->inTransaction(ctx);
                written = true; // the family's work wrote into the header
            }
            if (voucher) {
                ctx.headerWritten = true;
                if (step == DocStep::Approve)
                    writeAutoVoucher(ctx, *voucher);
                else
                    removeAutoVoucher(ctx, *voucher);
                // booking on the header returned it after everything before it
                written = !ctx.rowReturned && (written || ctx.headerWritten);
            }
            ctx.headerWritten = written;
        };
    return h;
}

} // namespace qv::docs

#include "purchase/purchase_approval.h"

#include "documents/doc_state.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "shell/sp_numbering.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_stock_public.h"

#include <QSqlQuery>

namespace qv::purchase {

using qv::docs::DocStep;
using qv::docs::DocStepContext;
using qv::docs::DocStepError;
using qv::docs::DocStepHooks;

namespace {

// Statements of the approval steps (the header table is the kind's own and
// checked as an identifier).
const QString kLinesBelowZero = QStringLiteral(
    "select coalesce(bool_or(sl < 0), false), coalesce(bool_or(je < 0), false) from %1 where djbh = :djbh");
const QString kVoucherSwitch = QStringLiteral("select bt from sp_kdszb where gjz = :gjz limit 1");
const QString kVoucherHeader = QStringLiteral(
    "insert into sp_fkdb (djbh, kdrq, czrq, jbrbh, jbrxm, ysdh, wldwbh, wldwmc, dz, yb, shouji, zk, dh, cz,"
    " lxr_bh, lxr_xm, lxr_bm, lxr_lxdh, lxr_shouji, czybh, czyxm, sfsh, shrbh, shrxm, shrq, sfzf,"
    " zffs, zhmc, bbmc, lx, ze, dddh, djlx, yddh)"
    " select :yf, date_trunc('day', cast(:now as timestamp)), :now, '', '', '', h.wldwbh, h.wldwmc, h.dz, h.yb,"
    " h.shouji, h.zk, h.dh, h.cz, h.lxr_bh, h.lxr_xm, h.lxr_bm, h.lxr_lxdh, h.lxr_shouji, :czybh, :czyxm,"
    " 'Y', :czybh, :czyxm, :now, 'N', h.zffs, h.zhmc, h.bbmc, :lx, cast(:ze as numeric), :dddh, '自动生成', h.djbh"
    " from %1 as h where h.djbh = :djbh");
const QString kVoucherLine = QStringLiteral(
    "insert into sp_fkdjlb (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz)"
    " values (:yf, :dh, :rq, cast(:ze as numeric), cast(:yje as numeric), cast(:wje as numeric),"
    " cast(:bckje as numeric), cast(:hsje as numeric), '')");
const QString kReceiptPaid = QStringLiteral(
    "update sp_cgjhb set cwdh = :cwdh, yje = yje + cast(:x as numeric), sfcw = :sfcw where djbh = :djbh");
const QString kOrderPaid = QStringLiteral(
    "update sp_cgddb set cwdh = :cwdh, cwyje = cwyje + cast(:x as numeric) where djbh = :djbh");
const QString kDeleteVoucherLines = QStringLiteral("delete from sp_fkdjlb where djbh = :cwdh");
const QString kDeleteVoucher = QStringLiteral("delete from sp_fkdb where djbh = :cwdh");

bool isReceipt(const DocKind &kind) { return kind.code == QLatin1String("cgjh"); }
bool isOrder(const DocKind &kind) { return kind.code == QLatin1String("cgdd"); }

double rounded(double v) { return roundByMask(v, cur_sz.je); }
double amount(const QVariantMap &row, const char *column)
{
    return rounded(row.value(QString::fromLatin1(column)).toDouble());
}
QString text(double v) { return decimalText(rounded(v), cur_sz.je); }

/// Money counts as paid when it does not show as 0 in the amount format.
bool paid(double cxyje) { return formatFloat(cur_sz.je, cxyje) != formatFloat(cur_sz.je, 0); }

/// "Y" when the paid amount reaches the total (the other way for a negative total).
QString settled(double ze, double yje)
{
    return (ze >= 0 && yje >= ze) || (ze < 0 && yje <= ze) ? QStringLiteral("Y") : QStringLiteral("N");
}

/// Receipts: lines going out or money coming in ask first; then the stock check.
bool receiptChecks(DocStepContext &ctx, const QString &sign)
{
    if (ctx.step == DocStep::Approve) {
        bool negQty = false, negAmount = false;
        try {
            QSqlQuery q = exec(ctx.db, kLinesBelowZero.arg(quoteIdent(ctx.kind->lineTable)), {{"djbh", ctx.djbh}});
            if (q.next()) {
                negQty = q.value(0).toBool();
                negAmount = q.value(1).toBool();
            }
        } catch (const std::exception &) {
            ensureConnected();
            showInfo(QStringLiteral("查询明细信息时出现错误!"), ctx.parent);
            return false;
        }
        if (negQty
            && !askYesNo(QStringLiteral("存在着一些商品的数量为负数,代表商品出库的意思,是否真的要审核?"), ctx.parent))
            return false;
        if (negAmount
            && !askYesNo(QStringLiteral("存在着一些商品的金额为负数,代表收款的意思,是否真的要审核?"), ctx.parent))
            return false;
    }
    return check_negative_stock(ctx.kind->headerTable, ctx.kind->lineTable, ctx.djbh, QStringLiteral("ckbh"),
                                QStringLiteral("ckmc"), QStringLiteral("sl"), sign);
}

/// Approval of a paid receipt or order: the approved payment voucher, its
/// number in cwdh and the money on the document, from the locked row.
void writeVoucher(DocStepContext &ctx)
{
    const QVariantMap &row = ctx.row;
    const double x = amount(row, "cxyje");
    if (!paid(x))
        return;
    const bool receipt = isReceipt(*ctx.kind);
    try {
        const QVariant bt = scalar(ctx.db, kVoucherSwitch, {{"gjz", ctx.kind->settingsPrefix + QStringLiteral("cw")}});
        if (bt.isValid() && bt.toString() == QLatin1String("N"))
            return;
    } catch (const std::exception &) {
        throw DocStepError(QStringLiteral("保存到付款单中时出现错误!"));
    }
    const QString yf = next_doc_number(2, 4, QStringLiteral("YF"), QStringLiteral("YF"), QStringLiteral("付款单"),
                                       QStringLiteral("sp_fkdb"), QStringLiteral("djbh"), ctx.now, ctx.db);
    if (yf.isEmpty())
        throw DocStepError(QStringLiteral("生成编号时出现错误!"));
    const double ze = amount(row, "ze");
    const double yje = amount(row, "yje");
    try {
        exec(ctx.db, kVoucherHeader.arg(quoteIdent(ctx.kind->headerTable)),
             {{"yf", yf},
              {"now", ctx.now},
              {"czybh", cur_user.czybh},
              {"czyxm", cur_user.czyxm},
              {"lx", receipt ? QStringLiteral("应付款") : QStringLiteral("预付款")},
              {"ze", text(x)},
              {"dddh", receipt ? QString() : ctx.djbh},
              {"djbh", ctx.djbh}});
        if (receipt) {
            const double wje = rounded(ze - yje);
            exec(ctx.db, kVoucherLine,
                 {{"yf", yf},
                  {"dh", ctx.djbh},
                  {"rq", row.value(QStringLiteral("kdrq"))},
                  {"ze", text(ze)},
                  {"yje", text(yje)},
                  {"wje", text(wje)},
                  {"bckje", text(x)},
                  {"hsje", text(wje - x)}});
            exec(ctx.db, kReceiptPaid,
                 {{"cwdh", yf}, {"x", text(x)}, {"sfcw", settled(ze, rounded(yje + x))}, {"djbh", ctx.djbh}});
        } else {
            exec(ctx.db, kOrderPaid, {{"cwdh", yf}, {"x", text(x)}, {"djbh", ctx.djbh}});
        }
    } catch (const DbError &e) {
        if (e.connectionLost())
            throw;
        throw DocStepError(QStringLiteral("保存到付款单中时出现错误!"));
    }
}

/// Reversal and void: the voucher the approval wrote goes, and its money with it.
void removeVoucher(DocStepContext &ctx)
{
    const QVariantMap &row = ctx.row;
    const QString cwdh = row.value(QStringLiteral("cwdh")).toString();
    if (cwdh.isEmpty())
        return;
    const double x = amount(row, "cxyje");
    try {
        if (isReceipt(*ctx.kind))
            exec(ctx.db, kDeleteVoucherLines, {{"cwdh", cwdh}});
        exec(ctx.db, kDeleteVoucher, {{"cwdh", cwdh}});
        if (isReceipt(*ctx.kind)) {
            const double ze = amount(row, "ze");
            const double yje = rounded(amount(row, "yje") - x);
            exec(ctx.db, kReceiptPaid, {{"cwdh", QVariant()}, {"x", text(-x)}, {"sfcw", settled(ze, yje)}, {"djbh", ctx.djbh}});
        } else {
            exec(ctx.db, kOrderPaid, {{"cwdh", QVariant()}, {"x", text(-x)}, {"djbh", ctx.djbh}});
        }
    } catch (const DbError &e) {
        if (e.connectionLost())
            throw;
        throw DocStepError(QStringLiteral("处理付款单时出现错误!"));
    }
}

/// Reversal and void of a document with a voucher ask before it goes.
bool askVoucher(DocStepContext &ctx, const QString &tail)
{
    const QString cwdh = ctx.row.value(QStringLiteral("cwdh")).toString();
    if (cwdh.isEmpty())
        return true;
    return askYesNo(QStringLiteral("由于此单据自动生成了已审核的付款单") + cwdh + tail + QStringLiteral("?"), ctx.parent);
}

DocStepHooks hooksFor(const DocKind &kind, DocStep step)
{
    DocStepHooks h;
    const bool receipt = isReceipt(kind);
    const bool payments = receipt || isOrder(kind);
    switch (step) {
    case DocStep::Approve:
        h.question = receipt ? QStringLiteral("审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?")
                             : QStringLiteral("审核过后,单据将不能修改与删除,真的要审核吗?");
        if (receipt)
            h.beforeQuestion = [](DocStepContext &ctx) { return receiptChecks(ctx, QStringLiteral("+")); };
        if (payments)
            h.inTransaction = writeVoucher;
        break;
    case DocStep::Reverse:
    case DocStep::Void: {
        const bool rev = step == DocStep::Reverse;
        if (receipt) {
            h.question = rev ? QStringLiteral("反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?")
                             : QStringLiteral("作废过后,商品的库存数量将会相应的减少,单据将不能反审与删除,真的要作废吗?");
            h.beforeQuestion = [](DocStepContext &ctx) { return receiptChecks(ctx, QStringLiteral("-")); };
        } else {
            h.question = rev ? QStringLiteral("反审过后,单据将可以修改与删除,真的要反审吗?")
                             : QStringLiteral("作废过后,单据将不能反审与删除,真的要作废吗?");
        }
        if (payments) {
            const QString tail = rev ? QStringLiteral(",反审将会自动删除掉此付款单,真的要反审吗")
                                     : QStringLiteral(",作废将会自动删除掉此付款单,真的要作废吗");
            h.afterQuestion = [tail](DocStepContext &ctx) { return askVoucher(ctx, tail); };
            h.inTransaction = removeVoucher;
        }
        break;
    }
    }
    return h;
}

} // namespace

bool approveCurrent(const qv::DocKind &kind, qv::Dataset *header, QWidget *parent)
{
    return qv::docs::runDocStep(kind, DocStep::Approve, header, parent, hooksFor(kind, DocStep::Approve));
}

bool reverseCurrent(const qv::DocKind &kind, qv::Dataset *header, QWidget *parent)
{
    return qv::docs::runDocStep(kind, DocStep::Reverse, header, parent, hooksFor(kind, DocStep::Reverse));
}

bool voidCurrent(const qv::DocKind &kind, qv::Dataset *header, QWidget *parent)
{
    return qv::docs::runDocStep(kind, DocStep::Void, header, parent, hooksFor(kind, DocStep::Void));
}

} // namespace qv::purchase

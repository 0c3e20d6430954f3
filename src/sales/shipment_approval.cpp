#include "sales/shipment_approval.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/refusal.h"
#include "sales/shipment_kinds.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_stock_public.h"

#include <QSqlQuery>

#include <memory>

namespace qv::sales {

using docs::DocStep;
using docs::DocStepContext;
using docs::DocStepHooks;
using docs::VoucherPolicy;

namespace {

const QString kLinesBelowZero = QStringLiteral(
    "select coalesce(bool_or(sl < 0), false), coalesce(bool_or(je < 0), false) from %1 where djbh = :djbh");
const QString kPointsPaid = QStringLiteral("update %1 set yje = cast(:yje as numeric) where djbh = :djbh");

double rounded(const QVariant &v) { return roundByMask(v.toDouble(), cur_sz.je); }

/// The lines' signs asked about (approval only), then the negative-stock check:
/// a shipment's stock falls on approval and rises back on reversal and void.
bool stockChecks(DocStepContext &ctx)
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
            && !askYesNo(QStringLiteral("存在着一些商品的数量为负数,代表商品入库的意思,是否真的要审核?"), ctx.parent))
            return false;
        if (negAmount
            && !askYesNo(QStringLiteral("存在着一些商品的金额为负数,代表付款的意思,是否真的要审核?"), ctx.parent))
            return false;
    }
    return check_negative_stock(ctx.kind->headerTable, ctx.kind->lineTable, ctx.djbh, QStringLiteral("ckbh"),
                                QStringLiteral("ckmc"), QStringLiteral("sl"),
                                ctx.step == DocStep::Approve ? QStringLiteral("-") : QStringLiteral("+"));
}

/// The money paid with points joins the received amount on approval and
/// leaves it on reversal and void; computed from the locked row.
void pointsStep(DocStepContext &ctx)
{
    const int sign = ctx.step == DocStep::Approve ? 1 : -1;
    const double yje = roundByMask(rounded(ctx.row.value(QStringLiteral("yje")))
                                       + sign * rounded(ctx.row.value(QStringLiteral("jfzfje"))),
                                   cur_sz.je);
    try {
        exec(ctx.db, kPointsPaid.arg(quoteIdent(ctx.kind->headerTable)),
             {{"yje", decimalText(yje, cur_sz.je)}, {"djbh", ctx.djbh}});
    } catch (const DbError &e) {
        if (e.connectionLost())
            throw;
        throw Refusal(QStringLiteral("保存已收款时出现错误!"));
    }
    ctx.row.insert(QStringLiteral("yje"), yje);
}

} // namespace

VoucherPolicy shipmentReceiptPolicy()
{
    VoucherPolicy p = VoucherPolicy::advanceReceiptOfOrder();
    p.lx = QStringLiteral("应收款");
    p.lineNamingDocument = true;
    p.moneyColumn = QStringLiteral("yje");
    p.settledFlag = true;
    return p;
}

DocStepHooks shipmentStepHooks(const qv::DocKind &kind, DocStep step)
{
    DocStepHooks h;
    const auto voucher = std::make_shared<const VoucherPolicy>(shipmentReceiptPolicy());
    h.beforeQuestion = stockChecks;
    switch (step) {
    case DocStep::Approve:
        h.question = QStringLiteral("审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?");
        h.inTransaction = [voucher](DocStepContext &ctx) {
            pointsStep(ctx);
            docs::writeAutoVoucher(ctx, *voucher);
            ctx.headerWritten = true;
        };
        break;
    case DocStep::Reverse:
    case DocStep::Void:
        h.question = step == DocStep::Reverse
                         ? QStringLiteral("反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?")
                         : QStringLiteral("作废过后,商品的库存数量将会相应的增加,单据将不能反审与删除,真的要作废吗?");
        // the voucher named in cwdh goes whatever the receipt switch says now
        h.afterQuestion = [voucher, step](DocStepContext &ctx) { return docs::askAutoVoucher(ctx, *voucher, step); };
        h.inTransaction = [voucher](DocStepContext &ctx) {
            pointsStep(ctx);
            docs::removeAutoVoucher(ctx, *voucher);
            ctx.headerWritten = true;
        };
        break;
    }
    (void)kind;
    return h;
}

bool runShipmentStep(DocStep step, qv::Dataset *header, QWidget *parent)
{
    const qv::DocKind &kind = shipmentKind();
    return docs::runDocStep(kind, step, header, parent, shipmentStepHooks(kind, step));
}

} // namespace qv::sales

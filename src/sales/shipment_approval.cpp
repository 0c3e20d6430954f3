#include "sales/shipment_approval.h"

#include "platform/core/format.h"
#include "platform/db/db.h"
#include "platform/db/refusal.h"
#include "shell/sp_public_unit.h"

#include <QSqlQuery>

#include <memory>

namespace qv::sales {

using docs::DocStep;
using docs::DocStepContext;
using docs::VoucherPolicy;

namespace {

const QString kPointsPaid = QStringLiteral("update %1 set yje = cast(:yje as numeric) where djbh = :djbh");

double rounded(const QVariant &v) { return roundByMask(v.toDouble(), cur_sz.je); }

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

std::shared_ptr<const docs::DocStepExtension> shipmentPointsStep()
{
    static const auto step = std::make_shared<const docs::DocStepExtension>(docs::DocStepExtension{{}, pointsStep});
    return step;
}

} // namespace qv::sales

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

// the settled flag follows yje by the database's one rule (doc_settled)
const QString kPointsPaid = QStringLiteral("update %1 set yje = yje + cast(:x as numeric),"
                                           " sfcw = doc_settled(ze, yje + cast(:x as numeric)) where djbh = :djbh");

double rounded(const QVariant &v) { return roundByMask(v.toDouble(), cur_sz.je); }

/// The money paid with points joins the received amount on approval and
/// leaves it on reversal and void, the settled flag following; `row` is the
/// locked row.
void pointsStep(DocStepContext &ctx)
{
    const int sign = ctx.step == DocStep::Approve ? 1 : -1;
    const double x = sign * rounded(ctx.row.value(QStringLiteral("jfzfje")));
    if (formatFloat(cur_sz.je, x) == formatFloat(cur_sz.je, 0))
        return;
    try {
        exec(ctx.db, kPointsPaid.arg(quoteIdent(ctx.kind->headerTable)),
             {{"x", decimalText(x, cur_sz.je)}, {"djbh", ctx.djbh}});
    } catch (const DbError &e) {
        if (e.connectionLost())
            throw;
        throw Refusal(QStringLiteral("保存已收款时出现错误!"));
    }
    ctx.row.insert(QStringLiteral("yje"), roundByMask(rounded(ctx.row.value(QStringLiteral("yje"))) + x, cur_sz.je));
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

#include "finance/payment_family.h"

#include "finance/sp_fkdgladd.h"

Tsp_fkdgladd_frm *sp_fkdgladd_frm = nullptr;

Tsp_fkdgladd_frm::Tsp_fkdgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::finance::paymentEditConfig(), mode, parent)
{}

namespace qv::finance {

docs::SettlementPartConfig paymentLinesConfig() { return voucherLinesConfig(paymentSide(), paymentVoucherKind()); }

docs::DocEditConfig paymentEditConfig()
{
    docs::DocEditConfig c = voucherEditConfig(paymentSide(), paymentVoucherKind());
    // the typed total is required while it is shown: its label is red whatever the settings
    for (docs::HeaderField &f : c.fields)
        if (f.name == QLatin1String("Edit70"))
            f.alwaysRequired = true;
    return c;
}

docs::DocSettingsConfig paymentSettings() { return voucherSettings(paymentSide(), paymentVoucherKind()); }

docs::DocQueryConfig paymentQuery() { return voucherQuery(paymentSide(), paymentVoucherKind()); }

const docs::DocFamily &paymentFamily()
{
    static const docs::DocFamily f = [] {
        docs::DocFamily family = voucherFamily(paymentSide(), paymentVoucherKind(), paymentEditConfig);
        // the payment list sets only its print apart from the designs
        family.list.menuSeparators = {QStringLiteral("N61")};
        return family;
    }();
    return f;
}

} // namespace qv::finance

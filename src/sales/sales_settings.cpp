/*
 * Fills the standard settings form with the sales order's key prefix, help topic, customer
 * wording, default price and money switch.
 */
#include "sales/sales_settings.h"

#include "documents/doc_standard_rows.h"

namespace qv::sales {

docs::DocSettingsConfig orderSettings()
{
    docs::StandardSettings s;
    s.prefix = QStringLiteral("xsddgl_");
    s.helpTopic = QStringLiteral("销售管理\\销售订单\\销售订单管理");
    s.words = docs::customerWords();
    s.defaultPrice = QStringLiteral("6");
    s.moneySwitch = true;
    return docs::standardSettings(s);
}

} // namespace qv::sales

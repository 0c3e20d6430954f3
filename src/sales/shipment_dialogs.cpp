#include "sales/shipment_dialogs.h"

#include "documents/doc_standard_rows.h"
#include "sales/shipment_kinds.h"

namespace qv::sales {

using docs::dateRangeRow;
using docs::DocQueryConfig;
using docs::QueryMatch;

DocQueryConfig shipmentQuery()
{
    const docs::PartnerWords words = docs::customerWords();
    // returns and exchanges share the table: the kind restricts to XC
    DocQueryConfig c = docs::queryOver(shipmentKind());
    c.rows = docs::partnerQueryRows(words);
    c.rows << docs::warehouseQueryRow(QStringLiteral("出库仓库"))
           << docs::DocQueryRow{.name = "Edit67", .caption = "客户单号%", .column = "wldwdh",
                                .match = QueryMatch::Contains}
           << docs::flagQueryRows() << dateRangeRow("DateTimePicker1", "DateTimePicker2", "出货日期", "kdrq")
           << dateRangeRow("DateTimePicker3", "DateTimePicker4", "收款期限", "fkqx") << docs::goodsQueryRows(words);
    return c;
}

docs::DocSettingsConfig shipmentSettings()
{
    docs::StandardSettings s;
    s.prefix = shipmentKind().settingsPrefix;
    s.helpTopic = shipmentKind().helpTopic;
    s.words = docs::customerWords();
    s.warehouseCaption = QStringLiteral("出库仓库");
    s.defaultPrice = QStringLiteral("6");
    s.stockCost = true;
    s.moneySwitch = true;
    s.negativeAsks = true;
    s.negativeQuestion = QStringLiteral("输入的数量为负数,代表商品入库,是否真的要保存?");
    return docs::standardSettings(s);
}

} // namespace qv::sales

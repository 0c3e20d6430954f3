/*
 * Builds the query and settings rows for documents kept in the shipment tables. The two general
 * functions take a kind and its wording, and the shipment's own versions call them with
 * shipmentKind and the shipment words. A return or exchange can therefore reuse the same rows with
 * its own captions.
 */
#include "sales/shipment_dialogs.h"

#include "documents/doc_standard_rows.h"
#include "sales/shipment_kinds.h"

namespace qv::sales {

using docs::dateRangeRow;
using docs::DocQueryConfig;
using docs::QueryMatch;

DocQueryConfig shipmentTableQuery(const qv::DocKind &kind, const ShipmentTableWords &shape)
{
    const docs::PartnerWords words = docs::customerWords();
    // the families share the table: the kind restricts to its prefix
    DocQueryConfig c = docs::queryOver(kind);
    // The rows are replaced here and then extended, so nothing may be appended earlier.
    c.rows = docs::partnerQueryRows(words);
    c.rows << docs::warehouseQueryRow(QString::fromUtf8(shape.warehouse))
           << docs::DocQueryRow{.name = "Edit67", .caption = "客户单号%", .column = "wldwdh",
                                .match = QueryMatch::Contains}
           << docs::flagQueryRows() << dateRangeRow("DateTimePicker1", "DateTimePicker2", shape.date, "kdrq")
           << dateRangeRow("DateTimePicker3", "DateTimePicker4", shape.due, "fkqx") << docs::goodsQueryRows(words);
    return c;
}

DocQueryConfig shipmentQuery()
{
    return shipmentTableQuery(shipmentKind(), ShipmentTableWords::shipment());
}

docs::DocSettingsConfig shipmentTableSettings(const qv::DocKind &kind, const ShipmentTableWords &shape)
{
    docs::StandardSettings s;
    // Prefix and help topic come from the kind, not from literals, so each kind brings its own.
    s.prefix = kind.settingsPrefix;
    s.helpTopic = kind.helpTopic;
    s.words = docs::customerWords();
    s.warehouseCaption = QString::fromUtf8(shape.warehouse);
    s.defaultPrice = QStringLiteral("6");
    s.stockCost = true;
    s.moneySwitch = true;
    // A refund changes the money word and refuses negative quantities. Otherwise a quantity of -3
    // is put to the user as goods coming in, with the question below. The words must already be
    // set, since only their money entry is overwritten.
    if (shape.refund) {
        s.words.money = QStringLiteral("付款");
        s.negativeAsks = false; // goods only come back: "数量不能小于零!"
    } else {
        s.negativeAsks = true;
        s.negativeQuestion = QStringLiteral("输入的数量为负数,代表商品入库,是否真的要保存?");
    }
    return docs::standardSettings(s);
}

docs::DocSettingsConfig shipmentSettings()
{
    return shipmentTableSettings(shipmentKind(), ShipmentTableWords::shipment());
}

} // namespace qv::sales

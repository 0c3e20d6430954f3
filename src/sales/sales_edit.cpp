/*
 * Builds the edit-window configuration of the sales order on top of a customer base that the
 * shipment window also starts from. orderEditConfig takes that base by value, adds its header
 * boxes, then sets the line options, line sources and save rules on the same copy and returns it.
 * The order of the steps matters, because boxes are placed after a named one and a later pass
 * changes whatever the field list holds by then.
 */
#include "sales/sales_edit.h"

#include "documents/doc_edit_window.h"
#include "sales/sales_kinds.h"

namespace qv::sales {

using qv::docs::DocEditConfig;
using qv::docs::FieldKind;
using qv::docs::HeaderField;
using qv::docs::headerField;
using qv::docs::LineSource;
using qv::docs::MoneyRule;

DocEditConfig customerConfig(const qv::DocKind &kind, const QString &dateCaption)
{
    return qv::docs::partnerEditConfig(kind, qv::docs::PartyRole::customer(), dateCaption);
}

QList<HeaderField> receiptGroup(MoneyRule rule)
{
    return qv::docs::moneyGroup(qv::docs::PartyRole::customer(), rule);
}

DocEditConfig orderEditConfig()
{
    DocEditConfig c = customerConfig(orderKind(), QStringLiteral("订单日期"));
    // the order's own boxes follow the handler
    HeaderField deposit =
        headerField(QStringLiteral("Edit77"), QStringLiteral("所需订金"), QStringLiteral("sxdj"), FieldKind::Money, 1);
    // The deposit carries the same rule as the receipt group added further down, so the two change
    // together if the limit changes.
    deposit.money = MoneyRule::NotAboveTotal;
    deposit.width = 80;
    qv::docs::insertFieldsAfter(c.fields, QStringLiteral("Edit2"),
                                {headerField(QStringLiteral("Edit67"), QStringLiteral("客户单号"),
                                             QStringLiteral("wldwdh"), FieldKind::Text, 1),
                                 deposit,
                                 headerField(QStringLiteral("DateTimePicker3"), QStringLiteral("出货期限"),
                                             QStringLiteral("fkqx"), FieldKind::CheckedDate, 1)});
    // Must come before the loop below: a box appended after it would miss the blue caption.
    c.fields << receiptGroup(MoneyRule::NotAboveTotal);
    // every caption of the order is blue until the settings make it red
    for (HeaderField &f : c.fields)
        f.blueCaption = true;
    c.lines.stockPrice = false;
    c.lines.negativeAllowed = false;
    c.lines.defaultPriceSource = QStringLiteral("6");
    c.lineSources = {LineSource::sourceDocuments("销售报价", "N1"), LineSource::copy("销售订单", "N2"),
                     LineSource::links()};
    // the advance voucher's number and what advance vouchers booked survive an update
    c.addOnlyColumns = {{QStringLiteral("cwdh"), QString()}, {QStringLiteral("cwyje"), QStringLiteral("0")}};
    c.askNegative = false;
    return c;
}

} // namespace qv::sales

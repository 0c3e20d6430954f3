#include "sales/sales_edit.h"

#include "documents/doc_edit_window.h"
#include "sales/sales_kinds.h"
#include "shell/sp_public_unit.h"

namespace qv::sales {

using qv::docs::DocEditConfig;
using qv::docs::FieldKind;
using qv::docs::HeaderField;
using qv::docs::headerField;
using qv::docs::MoneyRule;

QList<HeaderField> customerHeaderFields(const QString &dateCaption)
{
    return qv::docs::partnerHeaderFields(dateCaption, QStringLiteral("客户"), qv::docs::customerStaffFields(3));
}

QList<HeaderField> receiptGroup(MoneyRule rule) { return qv::docs::moneyGroup(QStringLiteral("收款金额"), rule); }

DocEditConfig orderEditConfig()
{
    DocEditConfig c;
    c.kind = orderKind();
    c.captionAdd = QStringLiteral("添加销售订单");
    c.captionUpdate = QStringLiteral("修改销售订单");
    c.captionLook = QStringLiteral("查看销售订单");
    c.party = qv::docs::PartyRole::customer();
    c.paymentCaption = QStringLiteral("收款管理");
    QList<HeaderField> fields = customerHeaderFields(QStringLiteral("订单日期"));
    // the order's own boxes follow the handler
    int at = 0;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == QLatin1String("Edit2"))
            at = i + 1;
    HeaderField customerNumber = headerField(QStringLiteral("Edit67"), QStringLiteral("客户单号"),
                                             QStringLiteral("wldwdh"), FieldKind::Text, 1);
    HeaderField deposit = headerField(QStringLiteral("Edit77"), QStringLiteral("所需订金"), QStringLiteral("sxdj"),
                                      FieldKind::Money, 1);
    deposit.money = MoneyRule::NotAboveTotal;
    deposit.width = 80;
    HeaderField deadline = headerField(QStringLiteral("DateTimePicker3"), QStringLiteral("出货期限"),
                                       QStringLiteral("fkqx"), FieldKind::CheckedDate, 1);
    fields.insert(at, customerNumber);
    fields.insert(at + 1, deposit);
    fields.insert(at + 2, deadline);
    fields << receiptGroup(MoneyRule::NotAboveTotal);
    c.fields = fields;

    c.lines.kind = c.kind;
    c.lines.stockPrice = false;
    c.lines.negativeAllowed = false;
    c.lines.defaultPriceSource = QStringLiteral("6");
    c.fixedColumns = {{QStringLiteral("sfsh"), QStringLiteral("N")},
                      {QStringLiteral("sfzf"), QStringLiteral("N")},
                      {QStringLiteral("sfone"), QStringLiteral("N")}};
    // the advance voucher's number and what advance vouchers booked survive an update
    c.addOnlyColumns = {{QStringLiteral("cwdh"), QString()}, {QStringLiteral("cwyje"), QStringLiteral("0")}};
    c.askNegative = false;
    return c;
}

} // namespace qv::sales

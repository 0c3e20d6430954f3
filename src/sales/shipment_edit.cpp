#include "sales/shipment_edit.h"

#include "documents/doc_edit_window.h"
#include "sales/sales_edit.h"
#include "sales/shipment_kinds.h"
#include "shell/sp_public_unit.h"

namespace qv::sales {

using qv::docs::DocEditConfig;
using qv::docs::FieldKind;
using qv::docs::HeaderField;
using qv::docs::copyField;
using qv::docs::headerField;
using qv::docs::insertFieldsAfter;
using qv::docs::LineSource;
using qv::docs::MoneyRule;

QList<HeaderField> shipmentTableHeader(const ShipmentTableWords &words)
{
    QList<HeaderField> out =
        qv::docs::partnerHeaderFields(QString::fromUtf8(words.date), QStringLiteral("客户"),
                                      qv::docs::PartyRole::customer().afterDiscount);
    insertFieldsAfter(out, QStringLiteral("Edit2"),
                {qv::docs::warehouseField(QString::fromUtf8(words.warehouse)),
                 headerField(QStringLiteral("Edit67"), QStringLiteral("客户单号"), QStringLiteral("wldwdh"),
                             FieldKind::Text, 1),
                 headerField(QStringLiteral("DateTimePicker3"), QString::fromUtf8(words.due), QStringLiteral("fkqx"),
                             FieldKind::CheckedDate, 1)});
    // the customer's stored value beside its name
    insertFieldsAfter(out, QStringLiteral("Edit4"),
                {headerField(QStringLiteral("Edit316"), QStringLiteral("客户余额"), QStringLiteral("hysyje"),
                             FieldKind::Balance, 2),
                 copyField(FieldKind::PartyCopy, QStringLiteral("Edit317"), QStringLiteral("从客户余额扣除"),
                        QStringLiteral("czkh"), QStringLiteral("czkh"), 2, 40),
                 copyField(FieldKind::PartyCopy, QStringLiteral("Edit318"), QStringLiteral("允许透支交易"),
                        QStringLiteral("xsch_y"), QStringLiteral("xsch_y"), 2, 40)});

    // 收款管理 / 付款管理: the points payment, checked before the money it limits
    QList<HeaderField> money = qv::docs::moneyGroup(QString::fromUtf8(words.money), MoneyRule::WithinTotalLessPoints);
    for (HeaderField &f : money)
        f.refuseBelowZero = words.refund && f.kind == FieldKind::Money;
    out << money;
    HeaderField points = headerField(QStringLiteral("Edit30"), QStringLiteral("积分支付金额"), QStringLiteral("jfzfje"),
                                     FieldKind::Money, 0);
    points.money = MoneyRule::PointsPayment;
    points.label = QStringLiteral("Label30");
    out << points;
    return out;
}

DocEditConfig shipmentEditConfig()
{
    DocEditConfig c = customerConfig(shipmentKind(), QStringLiteral("出货日期"));
    c.fields = shipmentTableHeader(ShipmentTableWords::shipment());
    c.lines.fields << qv::docs::DocLinesConfig::memberFields();
    c.lines.stockPrice = true;
    c.lines.negativeAllowed = true;
    c.lines.lockedSourcePrefix = QStringLiteral("PJ");
    c.lines.lockedSourceMessage = QStringLiteral("积分兑换商品信息不能修改!");
    c.lines.defaultPriceSource = QStringLiteral("6");
    c.lineSources = {LineSource::sourceDocuments("销售订单", "N1"), LineSource::copy("销售出货", "N4"),
                     LineSource::links(), LineSource::recent("N2"), LineSource::stock("N3"),
                     LineSource::waiting("积分兑换", "N5")};
    const QString n = QStringLiteral("N");
    c.fixedColumns.insert(QStringLiteral("sftwo"), n);
    // money a receipt voucher booked survives an update
    c.addOnlyColumns = {{QStringLiteral("cwdh"), QString()}, {QStringLiteral("yje"), QStringLiteral("0")},
                        {QStringLiteral("sfcw"), n}};
    c.partyCopies.insert(QStringLiteral("e_mail"), QStringLiteral("e_mail"));
    c.askNegative = true;
    c.negativeQuantityQuestion = QStringLiteral("存在着一些商品的数量为负数,代表商品入库的意思,是否真的要保存?");
    c.negativeAmountQuestion = QStringLiteral("存在着一些商品的金额为负数,代表付款的意思,是否真的要保存?");
    c.member.on = true;
    c.member.pointsBarred = [] { return cur_sz.jf_kyyzf_xschb == QLatin1String("Y"); };
    return c;
}

} // namespace qv::sales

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
using qv::docs::LineSource;
using qv::docs::MoneyRule;

namespace {

QList<HeaderField> shipmentHeader(QList<HeaderField> out)
{
    qv::docs::insertFieldsAfter(
        out, QStringLiteral("Edit2"),
        {qv::docs::warehouseField(QStringLiteral("出库仓库")),
         headerField(QStringLiteral("Edit67"), QStringLiteral("客户单号"), QStringLiteral("wldwdh"), FieldKind::Text, 1),
         headerField(QStringLiteral("DateTimePicker3"), QStringLiteral("收款期限"), QStringLiteral("fkqx"),
                     FieldKind::CheckedDate, 1)});
    // the customer's stored value beside its name
    qv::docs::insertFieldsAfter(
        out, QStringLiteral("Edit4"),
        {headerField(QStringLiteral("Edit316"), QStringLiteral("客户余额"), QStringLiteral("hysyje"), FieldKind::Balance,
                     2),
         copyField(FieldKind::PartyCopy, QStringLiteral("Edit317"), QStringLiteral("从客户余额扣除"),
                   QStringLiteral("czkh"), QStringLiteral("czkh"), 2, 40),
         copyField(FieldKind::PartyCopy, QStringLiteral("Edit318"), QStringLiteral("允许透支交易"),
                   QStringLiteral("xsch_y"), QStringLiteral("xsch_y"), 2, 40)});

    // 收款管理: the points payment, checked before the money received it limits
    out << receiptGroup(MoneyRule::WithinTotalLessPoints);
    HeaderField points = headerField(QStringLiteral("Edit30"), QStringLiteral("积分支付金额"), QStringLiteral("jfzfje"),
                                     FieldKind::Money, 0);
    points.money = MoneyRule::PointsPayment;
    points.label = QStringLiteral("Label30");
    out << points;
    return out;
}

} // namespace

DocEditConfig shipmentEditConfig()
{
    DocEditConfig c = customerConfig(shipmentKind(), QStringLiteral("出货日期"));
    c.fields = shipmentHeader(c.fields);
    c.lines.fields << qv::docs::DocLinesConfig::memberFields();
    c.lines.stockPrice = true;
    c.lines.negativeAllowed = true;
    c.lines.lockedSourcePrefix = QStringLiteral("PJ");
    c.lines.lockedSourceMessage = QStringLiteral("积分兑换商品信息不能修改!");
    c.lines.defaultPriceSource = QStringLiteral("6");
    // 积分兑换 waits for its picker
    c.lineSources = {LineSource::sourceDocuments("销售订单", "N1"), LineSource::copy("销售出货", "N4"),
                     LineSource::links(), LineSource::recent("N2"), LineSource::stock("N3"),
                     LineSource::own("积分兑换", "N5", {})};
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

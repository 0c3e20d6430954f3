#include "sales/shipment_edit.h"

#include "documents/doc_edit_window.h"
#include "registers/sp_ck.h"
#include "sales/sales_edit.h"
#include "sales/shipment_kinds.h"
#include "shell/sp_public_unit.h"

namespace qv::sales {

using qv::docs::DocEditConfig;
using qv::docs::FieldKind;
using qv::docs::HeaderField;
using qv::docs::headerField;
using qv::docs::MoneyRule;
using qv::docs::registerField;

namespace {

HeaderField copyOf(FieldKind kind, const QString &name, const QString &caption, const QString &column,
                   const QString &source, int row, int width = 110)
{
    HeaderField f = headerField(name, caption, column, kind, row);
    f.source = source;
    f.width = width;
    return f;
}

/// Inserts `extra` into `fields` right after the field named `after`.
void insertAfter(QList<HeaderField> &fields, const QString &after, const QList<HeaderField> &extra)
{
    int at = fields.size();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == after)
            at = i + 1;
    for (int i = 0; i < extra.size(); ++i)
        fields.insert(at + i, extra[i]);
}

} // namespace

QList<HeaderField> shipmentTableHeader(const ShipmentTableWords &words)
{
    QList<HeaderField> out = customerHeaderFields(QString::fromUtf8(words.date));
    HeaderField warehouse =
        registerField(QStringLiteral("ComboBox120"), QString::fromUtf8(words.warehouse), QStringLiteral("ckmc"), 1,
                      QStringLiteral("SpeedButton120"), QStringLiteral("sp_ckb"),
                      qv::docs::registerPick(sp_ckselect_frm, pick_ck, &Tsp_ck::ckmc));
    warehouse.item = QStringLiteral("ckmc");
    warehouse.alwaysRequired = true;
    warehouse.codeColumn = QStringLiteral("ckbh");
    insertAfter(out, QStringLiteral("Edit2"),
                {warehouse,
                 headerField(QStringLiteral("Edit67"), QStringLiteral("客户单号"), QStringLiteral("wldwdh"),
                             FieldKind::Text, 1),
                 headerField(QStringLiteral("DateTimePicker3"), QString::fromUtf8(words.due), QStringLiteral("fkqx"),
                             FieldKind::CheckedDate, 1)});
    // the customer's stored value beside its name
    insertAfter(out, QStringLiteral("Edit4"),
                {headerField(QStringLiteral("Edit316"), QStringLiteral("客户余额"), QStringLiteral("hysyje"),
                             FieldKind::Balance, 2),
                 copyOf(FieldKind::PartyCopy, QStringLiteral("Edit317"), QStringLiteral("从客户余额扣除"),
                        QStringLiteral("czkh"), QStringLiteral("czkh"), 2, 40),
                 copyOf(FieldKind::PartyCopy, QStringLiteral("Edit318"), QStringLiteral("允许透支交易"),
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
    DocEditConfig c;
    c.kind = shipmentKind();
    c.captionAdd = QStringLiteral("添加销售出货");
    c.captionUpdate = QStringLiteral("修改销售出货");
    c.captionLook = QStringLiteral("查看销售出货");
    c.fields = shipmentTableHeader(ShipmentTableWords::shipment());
    c.party = qv::docs::PartyRole::customer();
    c.paymentCaption = QStringLiteral("收款管理");
    c.lines.kind = c.kind;
    c.lines.fields << qv::docs::DocLinesConfig::memberFields();
    c.lines.stockPrice = true;
    c.lines.negativeAllowed = true;
    c.lines.lockedSourcePrefix = QStringLiteral("PJ");
    c.lines.lockedSourceMessage = QStringLiteral("积分兑换商品信息不能修改!");
    c.lines.defaultPriceSource = QStringLiteral("6");
    const QString n = QStringLiteral("N");
    c.fixedColumns = {{QStringLiteral("sfsh"), n},
                      {QStringLiteral("sfzf"), n},
                      {QStringLiteral("sfone"), n},
                      {QStringLiteral("sftwo"), n}};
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

void openSalesEditWindow(const qv::DocKind &kind, const QString &mode, qv::Dataset *header, qv::Dataset *lines,
                         qv::docs::DocListWindow *list)
{
    if (kind.openEditWindow)
        kind.openEditWindow(mode, header, lines, list);
}

} // namespace qv::sales

/*
 * Builds the edit configuration of the sales shipment and, from it, that of the documents that
 * answer shipment lines. The first starts at customerConfig and adds the warehouse, member, points
 * and negative-quantity settings. The second copies the finished result and undoes what does not
 * apply, so a setting added to the shipment also reaches returns and exchanges unless it is
 * reversed there.
 */
#include "sales/shipment_edit.h"

#include "documents/doc_edit_window.h"
#include "sales/sales_edit.h"
#include "sales/shipment_kinds.h"
#include "shell/cur_sz.h"

namespace qv::sales {

using qv::docs::DocEditConfig;
using qv::docs::LineSource;

DocEditConfig shipmentEditConfig()
{
    DocEditConfig c = customerConfig(shipmentKind(), QStringLiteral("出货日期"));
    // Replaces the whole field list made by customerConfig; the rest of that configuration stays.
    c.fields = shipmentTableHeader(ShipmentTableWords::shipment());
    c.lines.fields << qv::docs::DocLinesConfig::memberFields();
    c.lines.stockPrice = true;
    c.lines.negativeAllowed = true;
    c.lines.lockedSourcePrefix = QStringLiteral("PJ");
    c.lines.lockedSourceMessage = QStringLiteral("积分兑换商品信息不能修改!");
    c.lines.defaultPriceSource = QStringLiteral("6");
    c.lineSources = {LineSource::sourceDocuments("销售订单", "N1"),
                     LineSource::copy("销售出货", "N4"),
                     LineSource::links(),
                     LineSource::recent("N2"),
                     LineSource::stock("N3"),
                     LineSource::waiting("积分兑换", "N5")};
    const QString n = QStringLiteral("N");
    c.fixedColumns.insert(QStringLiteral("sftwo"), n);
    // money a receipt voucher booked survives an update
    c.addOnlyColumns = {
        {QStringLiteral("cwdh"), QString()}, {QStringLiteral("yje"), QStringLiteral("0")}, {QStringLiteral("sfcw"), n}};
    c.partyCopies.insert(QStringLiteral("e_mail"), QStringLiteral("e_mail"));
    c.askNegative = true;
    c.negativeQuantityQuestion = QStringLiteral("存在着一些商品的数量为负数,代表商品入库的意思,是否真的要保存?");
    c.negativeAmountQuestion = QStringLiteral("存在着一些商品的金额为负数,代表付款的意思,是否真的要保存?");
    c.member.on = true;
    // Read each time the function is called, so a changed setting counts without rebuilding the
    // configuration.
    c.member.pointsBarred = [] { return cur_sz.jf_kyyzf_xschb == QLatin1String("Y"); };
    return c;
}

DocEditConfig shipmentAnswerEditConfig(const qv::DocKind &kind, const ShipmentTableWords &words)
{
    DocEditConfig c = shipmentEditConfig();
    c.kind = kind;
    c.captionAdd = QStringLiteral("添加") + kind.name;
    c.captionUpdate = QStringLiteral("修改") + kind.name;
    c.captionLook = QStringLiteral("查看") + kind.name;
    c.fields = shipmentTableHeader(words);
    // The line configuration holds its own kind. Setting only c.kind would leave the lines on the
    // shipment's.
    c.lines.kind = kind;
    // Goes with askNegative below: where negative lines are not allowed, there is nothing to ask
    // about.
    c.lines.negativeAllowed = false;
    // points-exchange lines may be edited in a return or an exchange; only the shipment locks them
    c.lines.lockedSourcePrefix.clear();
    c.lines.lockedSourceMessage.clear();
    // The list is replaced, not extended. There is no copy entry here, so N4 goes to 积分兑换, which
    // has N5 in the shipment.
    c.lineSources = {LineSource::sourceDocuments("销售出货", "N1"), LineSource::links(), LineSource::recent("N2"),
                     LineSource::stock("N3"), LineSource::waiting("积分兑换", "N4")};
    c.askNegative = false;
    // the done flags belong to the posting and the pickers; no mail address is kept
    c.fixedColumns.remove(QStringLiteral("sfone"));
    c.fixedColumns.remove(QStringLiteral("sftwo"));
    c.partyCopies.remove(QStringLiteral("e_mail"));
    return c;
}

} // namespace qv::sales

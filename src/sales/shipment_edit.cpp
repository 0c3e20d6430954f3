#include "sales/shipment_edit.h"

#include "documents/doc_edit_window.h"
#include "registers/sp_bbyhl.h"
#include "registers/sp_ck.h"
#include "registers/sp_jzfs.h"
#include "registers/sp_zffs.h"
#include "registers/sp_zhxx.h"
#include "sales/shipment_kinds.h"
#include "sales/sp_xschgladd.h"
#include "shell/pickers.h"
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

/// A register drop-down whose picker answers `pick`.
template <class Picker, class Result>
HeaderField pickedRegister(const QString &name, const QString &caption, const QString &column, int row,
                           const QString &button, const QString &table, Picker *&instance, Result &result,
                           QString Result::*value)
{
    return registerField(name, caption, column, row, button, table, [&instance, &result, value](QString &n, QString &) {
        qv::runPicker(instance);
        if (result.efficient != 2)
            return false;
        n = result.*value;
        return true;
    });
}

QList<HeaderField> shipmentHeader()
{
    QList<HeaderField> out;
    out << headerField(QStringLiteral("DateTimePicker1"), QStringLiteral("出货日期"), QStringLiteral("kdrq"),
                       FieldKind::Date, 1);
    HeaderField staff = headerField(QStringLiteral("Edit1"), QStringLiteral("经办人编号"), QStringLiteral("jbrbh"),
                                    FieldKind::Staff, 1);
    staff.button = QStringLiteral("SpeedButton5");
    staff.item = QStringLiteral("jbr");
    staff.width = 90;
    out << staff;
    HeaderField staffName = headerField(QStringLiteral("Edit2"), QStringLiteral("经办人姓名"), QStringLiteral("jbrxm"),
                                        FieldKind::StaffName, 1);
    staffName.item = QStringLiteral("jbr");
    staffName.width = 90;
    out << staffName;
    HeaderField warehouse = pickedRegister(QStringLiteral("ComboBox120"), QStringLiteral("出库仓库"),
                                           QStringLiteral("ckmc"), 1, QStringLiteral("SpeedButton120"),
                                           QStringLiteral("sp_ckb"), sp_ckselect_frm, pick_ck, &Tsp_ck::ckmc);
    warehouse.item = QStringLiteral("ckmc");
    warehouse.alwaysRequired = true;
    warehouse.codeColumn = QStringLiteral("ckbh");
    out << warehouse;
    out << headerField(QStringLiteral("Edit67"), QStringLiteral("客户单号"), QStringLiteral("wldwdh"), FieldKind::Text, 1);
    out << headerField(QStringLiteral("DateTimePicker3"), QStringLiteral("收款期限"), QStringLiteral("fkqx"),
                       FieldKind::CheckedDate, 1);
    HeaderField number =
        headerField(QStringLiteral("Edit6"), QStringLiteral("单据编号"), QStringLiteral("djbh"), FieldKind::Number, 1);
    number.width = 130;
    out << number;

    HeaderField customer = headerField(QStringLiteral("Edit3"), QStringLiteral("客户编号"), QStringLiteral("wldwbh"),
                                       FieldKind::Party, 2);
    customer.button = QStringLiteral("SpeedButton6");
    customer.item = QStringLiteral("wldw");
    out << customer;
    HeaderField name = copyOf(FieldKind::PartyCopy, QStringLiteral("Edit4"), QStringLiteral("客户名称"),
                              QStringLiteral("wldwmc"), QStringLiteral("wldwmc"), 2, 200);
    name.item = QStringLiteral("wldw");
    out << name;
    out << headerField(QStringLiteral("Edit316"), QStringLiteral("客户余额"), QStringLiteral("hysyje"),
                       FieldKind::Balance, 2);
    out << copyOf(FieldKind::PartyCopy, QStringLiteral("Edit317"), QStringLiteral("从客户余额扣除"),
                  QStringLiteral("czkh"), QStringLiteral("czkh"), 2, 40);
    out << copyOf(FieldKind::PartyCopy, QStringLiteral("Edit318"), QStringLiteral("允许透支交易"),
                  QStringLiteral("xsch_y"), QStringLiteral("xsch_y"), 2, 40);
    out << copyOf(FieldKind::PartyCopy, QStringLiteral("Edit50"), QStringLiteral("地址"), QStringLiteral("dz"),
                  QStringLiteral("dz"), 2, 220);
    out << copyOf(FieldKind::PartyCopy, QStringLiteral("Edit31"), QStringLiteral("邮编"), QStringLiteral("yb"),
                  QStringLiteral("yb"), 2);
    out << copyOf(FieldKind::PartyCopy, QStringLiteral("Edit51"), QStringLiteral("座机"), QStringLiteral("dh"),
                  QStringLiteral("dh"), 3);
    out << copyOf(FieldKind::PartyCopy, QStringLiteral("Edit32"), QStringLiteral("手机"), QStringLiteral("shouji"),
                  QStringLiteral("shouji"), 3);
    out << copyOf(FieldKind::PartyCopy, QStringLiteral("Edit52"), QStringLiteral("传真"), QStringLiteral("cz"),
                  QStringLiteral("cz"), 3);
    HeaderField discount = copyOf(FieldKind::PartyCopy, QStringLiteral("Edit35"), QStringLiteral("折扣"),
                                  QStringLiteral("zk"), QStringLiteral("zk"), 3, 60);
    discount.numeric = true;
    out << discount;

    HeaderField contact = headerField(QStringLiteral("ComboBox51"), QStringLiteral("联系人"), QStringLiteral("lxr_xm"),
                                      FieldKind::Contact, 4);
    contact.codeColumn = QStringLiteral("lxr_bh");
    contact.item = QStringLiteral("lxr");
    out << contact;
    out << copyOf(FieldKind::ContactCopy, QStringLiteral("Edit56"), QStringLiteral("联系人部门"),
                  QStringLiteral("lxr_bm"), QStringLiteral("bm"), 4);
    out << copyOf(FieldKind::ContactCopy, QStringLiteral("Edit58"), QStringLiteral("联系人座机"),
                  QStringLiteral("lxr_lxdh"), QStringLiteral("lxdh"), 4);
    out << copyOf(FieldKind::ContactCopy, QStringLiteral("Edit36"), QStringLiteral("联系人手机"),
                  QStringLiteral("lxr_shouji"), QStringLiteral("shouji"), 4);
    HeaderField rate =
        headerField(QStringLiteral("Edit91"), QStringLiteral("税率(%)"), QStringLiteral("hsl"), FieldKind::Rate, 4);
    rate.item = QStringLiteral("hsl");
    rate.numeric = true;
    rate.fromSupplier = true;
    rate.width = 60;
    out << rate;
    HeaderField settlement = pickedRegister(QStringLiteral("ComboBox92"), QStringLiteral("结帐方式"),
                                            QStringLiteral("jzfs"), 4, QStringLiteral("SpeedButton92"),
                                            QStringLiteral("sp_jzfsb"), sp_jzfsselect_frm, pick_jzfs, &Tsp_jzfs::jzfs);
    settlement.item = QStringLiteral("jzfs");
    settlement.fromSupplier = true;
    out << settlement;
    HeaderField currency = pickedRegister(QStringLiteral("ComboBox93"), QStringLiteral("交易币别"),
                                          QStringLiteral("bbmc"), 4, QStringLiteral("SpeedButton93"),
                                          QStringLiteral("sp_bbyhlb"), sp_bbyhlselect_frm, pick_bbyhl, &Tsp_bbyhl::bbmc);
    currency.item = QStringLiteral("bbmc");
    currency.currency = true;
    currency.fromSupplier = true;
    out << currency;
    HeaderField remark =
        headerField(QStringLiteral("Edit10"), QStringLiteral("备注"), QStringLiteral("bz"), FieldKind::Text, 4);
    remark.width = 200;
    out << remark;

    // 收款管理: the points payment is checked before the money received it limits
    out << pickedRegister(QStringLiteral("ComboBox67"), QStringLiteral("支付方式"), QStringLiteral("zffs"), 0,
                          QStringLiteral("SpeedButton67"), QStringLiteral("sp_zffsb"), sp_zffsselect_frm, pick_zffs,
                          &Tsp_zffs::zffs);
    out << pickedRegister(QStringLiteral("ComboBox68"), QStringLiteral("帐户名称"), QStringLiteral("zhmc"), 0,
                          QStringLiteral("SpeedButton68"), QStringLiteral("sp_zhxxb"), sp_zhxxselect_frm, pick_zhxx,
                          &Tsp_zhxx::zhmc);
    HeaderField received =
        headerField(QStringLiteral("Edit70"), QStringLiteral("收款金额"), QStringLiteral("cxyje"), FieldKind::Money, 0);
    received.money = MoneyRule::WithinTotalLessPoints;
    out << received;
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
    DocEditConfig c;
    c.kind = shipmentKind();
    c.captionAdd = QStringLiteral("添加销售出货");
    c.captionUpdate = QStringLiteral("修改销售出货");
    c.captionLook = QStringLiteral("查看销售出货");
    c.fields = shipmentHeader();
    c.party = qv::docs::PartyRole::customer();
    c.paymentCaption = QStringLiteral("收款管理");
    c.lines.kind = c.kind;
    c.lines.fields << qv::docs::DocLinesConfig::memberFields();
    c.lines.stockPrice = true;
    c.lines.negativeAllowed = true;
    c.lines.lockedSourcePrefix = QStringLiteral("PJ");
    c.lines.lockedSourceMessage = QStringLiteral("积分兑换商品信息不能修改!");
    c.lines.defaultPriceSource = QStringLiteral("6");
    // yje, sfcw and cwdh are left to the table's defaults when adding and never
    // rewritten by an update: money a receipt voucher booked stays booked.
    const QString n = QStringLiteral("N");
    c.fixedColumns = {{QStringLiteral("sfsh"), n},
                      {QStringLiteral("sfzf"), n},
                      {QStringLiteral("sfone"), n},
                      {QStringLiteral("sftwo"), n}};
    c.partyCopies.insert(QStringLiteral("e_mail"), QStringLiteral("e_mail"));
    c.askNegative = true;
    c.negativeQuantityQuestion = QStringLiteral("存在着一些商品的数量为负数,代表商品入库的意思,是否真的要保存?");
    c.negativeAmountQuestion = QStringLiteral("存在着一些商品的金额为负数,代表付款的意思,是否真的要保存?");
    c.member.on = true;
    c.member.pointsBarred = [] { return cur_sz.jf_kyyzf_xschb == QLatin1String("Y"); };
    return c;
}

void openShipmentEditWindow(const QString &mode, qv::Dataset *header, qv::Dataset *lines,
                            qv::docs::DocListWindow *list)
{
    edit_mode = mode;
    sp_xschgladd_frm = new Tsp_xschgladd_frm(qv::modalParent());
    qv::docs::runDocEditWindow(sp_xschgladd_frm, mode, header, lines, list);
    sp_xschgladd_frm = nullptr;
}

void openSalesEditWindow(const qv::DocKind &kind, const QString &mode, qv::Dataset *header, qv::Dataset *lines,
                         qv::docs::DocListWindow *list)
{
    if (kind.openEditWindow)
        kind.openEditWindow(mode, header, lines, list);
}

} // namespace qv::sales

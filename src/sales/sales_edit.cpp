#include "sales/sales_edit.h"

#include "documents/doc_edit_window.h"
#include "registers/sp_bbyhl.h"
#include "registers/sp_jzfs.h"
#include "registers/sp_zffs.h"
#include "registers/sp_zhxx.h"
#include "sales/sales_kinds.h"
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

/// A register drop-down whose picker answers through `record.efficient`.
template <class Pick>
HeaderField pickedRegister(const QString &name, const QString &caption, const QString &column, int row,
                           const QString &button, const QString &table, Pick pick)
{
    return registerField(name, caption, column, row, button, table, [pick](QString &value, QString &) {
        return pick(value);
    });
}

} // namespace

QList<HeaderField> customerHeaderFields(const QString &dateCaption)
{
    QList<HeaderField> out;
    out << headerField(QStringLiteral("DateTimePicker1"), dateCaption, QStringLiteral("kdrq"), FieldKind::Date, 1);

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

    HeaderField number = headerField(QStringLiteral("Edit6"), QStringLiteral("单据编号"), QStringLiteral("djbh"),
                                     FieldKind::Number, 1);
    number.width = 130;
    out << number;

    HeaderField customer = headerField(QStringLiteral("Edit3"), QStringLiteral("客户编号"), QStringLiteral("wldwbh"),
                                       FieldKind::Party, 2);
    customer.button = QStringLiteral("SpeedButton6");
    customer.item = QStringLiteral("wldw");
    out << customer;
    HeaderField customerName = copyOf(FieldKind::PartyCopy, QStringLiteral("Edit4"), QStringLiteral("客户名称"),
                                      QStringLiteral("wldwmc"), QStringLiteral("wldwmc"), 2, 200);
    customerName.item = QStringLiteral("wldw");
    out << customerName;
    out << copyOf(FieldKind::PartyCopy, QStringLiteral("Edit50"), QStringLiteral("地址"), QStringLiteral("dz"),
                  QStringLiteral("dz"), 2, 260);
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
    out << qv::docs::customerStaffFields(3);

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

    HeaderField rate = headerField(QStringLiteral("Edit91"), QStringLiteral("税率(%)"), QStringLiteral("hsl"),
                                   FieldKind::Rate, 4);
    rate.item = QStringLiteral("hsl");
    rate.numeric = true;
    rate.fromSupplier = true;
    rate.width = 60;
    out << rate;

    HeaderField settlement = pickedRegister(QStringLiteral("ComboBox92"), QStringLiteral("结帐方式"),
                                            QStringLiteral("jzfs"), 4, QStringLiteral("SpeedButton92"),
                                            QStringLiteral("sp_jzfsb"), [](QString &name) {
                                                if (qv::runPicker(sp_jzfsselect_frm) < 0 || pick_jzfs.efficient != 2)
                                                    return false;
                                                name = pick_jzfs.jzfs;
                                                return true;
                                            });
    settlement.item = QStringLiteral("jzfs");
    settlement.fromSupplier = true;
    out << settlement;

    HeaderField currency = pickedRegister(QStringLiteral("ComboBox93"), QStringLiteral("交易币别"),
                                          QStringLiteral("bbmc"), 4, QStringLiteral("SpeedButton93"),
                                          QStringLiteral("sp_bbyhlb"), [](QString &name) {
                                              if (qv::runPicker(sp_bbyhlselect_frm) < 0 || pick_bbyhl.efficient != 2)
                                                  return false;
                                              name = pick_bbyhl.bbmc;
                                              return true;
                                          });
    currency.item = QStringLiteral("bbmc");
    currency.currency = true;
    currency.fromSupplier = true;
    out << currency;

    HeaderField remark = headerField(QStringLiteral("Edit10"), QStringLiteral("备注"), QStringLiteral("bz"),
                                     FieldKind::Text, 4);
    remark.width = 200;
    out << remark;
    return out;
}

QList<HeaderField> receiptGroup(MoneyRule rule)
{
    HeaderField method = pickedRegister(QStringLiteral("ComboBox67"), QStringLiteral("支付方式"),
                                        QStringLiteral("zffs"), 0, QStringLiteral("SpeedButton67"),
                                        QStringLiteral("sp_zffsb"), [](QString &name) {
                                            qv::runPicker(sp_zffsselect_frm);
                                            if (pick_zffs.efficient != 2)
                                                return false;
                                            name = pick_zffs.zffs;
                                            return true;
                                        });
    HeaderField account = pickedRegister(QStringLiteral("ComboBox68"), QStringLiteral("帐户名称"),
                                         QStringLiteral("zhmc"), 0, QStringLiteral("SpeedButton68"),
                                         QStringLiteral("sp_zhxxb"), [](QString &name) {
                                             qv::runPicker(sp_zhxxselect_frm);
                                             if (pick_zhxx.efficient != 2)
                                                 return false;
                                             name = pick_zhxx.zhmc;
                                             return true;
                                         });
    HeaderField received = headerField(QStringLiteral("Edit70"), QStringLiteral("收款金额"), QStringLiteral("cxyje"),
                                       FieldKind::Money, 0);
    received.money = rule;
    return {method, account, received};
}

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

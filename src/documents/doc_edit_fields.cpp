#include "documents/doc_edit_fields.h"

#include "registers/sp_bbyhl.h"
#include "registers/sp_jzfs.h"
#include "shell/pickers.h"
#include "shell/sp_public_unit.h"

namespace qv::docs {

namespace {

HeaderField copyOf(FieldKind kind, const QString &name, const QString &caption, const QString &column,
                   const QString &source, int row)
{
    HeaderField f = headerField(name, caption, column, kind, row);
    f.source = source;
    return f;
}

} // namespace

HeaderField headerField(const QString &name, const QString &caption, const QString &column, FieldKind kind, int row)
{
    HeaderField f;
    f.name = name;
    f.caption = caption;
    f.column = column;
    f.kind = kind;
    f.row = row;
    return f;
}

HeaderField registerField(const QString &name, const QString &caption, const QString &column, int row,
                          const QString &button, const QString &table,
                          std::function<bool(QString &name, QString &code)> pick)
{
    HeaderField f = headerField(name, caption, column, FieldKind::Register, row);
    f.button = button;
    f.table = table;
    f.tableColumn = column;
    f.pick = std::move(pick);
    return f;
}

QList<HeaderField> DocEditConfig::standardFields(const QString &dateCaption)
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

    HeaderField supplier = headerField(QStringLiteral("Edit3"), QStringLiteral("供应商编号"), QStringLiteral("wldwbh"),
                                 FieldKind::Supplier, 2);
    supplier.button = QStringLiteral("SpeedButton6");
    supplier.item = QStringLiteral("wldw");
    out << supplier;
    HeaderField supplierName = copyOf(FieldKind::SupplierCopy, QStringLiteral("Edit4"), QStringLiteral("供应商名称"),
                                      QStringLiteral("wldwmc"), QStringLiteral("wldwmc"), 2);
    supplierName.item = QStringLiteral("wldw");
    supplierName.width = 200;
    out << supplierName;
    HeaderField address = copyOf(FieldKind::SupplierCopy, QStringLiteral("Edit50"), QStringLiteral("地址"),
                                 QStringLiteral("dz"), QStringLiteral("dz"), 2);
    address.width = 260;
    out << address;
    out << copyOf(FieldKind::SupplierCopy, QStringLiteral("Edit31"), QStringLiteral("邮编"), QStringLiteral("yb"),
                  QStringLiteral("yb"), 2);
    out << copyOf(FieldKind::SupplierCopy, QStringLiteral("Edit51"), QStringLiteral("座机"), QStringLiteral("dh"),
                  QStringLiteral("dh"), 3);
    out << copyOf(FieldKind::SupplierCopy, QStringLiteral("Edit32"), QStringLiteral("手机"), QStringLiteral("shouji"),
                  QStringLiteral("shouji"), 3);
    out << copyOf(FieldKind::SupplierCopy, QStringLiteral("Edit52"), QStringLiteral("传真"), QStringLiteral("cz"),
                  QStringLiteral("cz"), 3);
    HeaderField discount = copyOf(FieldKind::SupplierCopy, QStringLiteral("Edit35"), QStringLiteral("折扣"),
                                  QStringLiteral("zk"), QStringLiteral("zk"), 3);
    discount.numeric = true;
    discount.width = 60;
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

    HeaderField rate = headerField(QStringLiteral("Edit91"), QStringLiteral("税率(%)"), QStringLiteral("hsl"),
                             FieldKind::Rate, 4);
    rate.item = QStringLiteral("hsl");
    rate.numeric = true;
    rate.fromSupplier = true;
    rate.width = 60;
    out << rate;

    HeaderField settlement = registerField(QStringLiteral("ComboBox92"), QStringLiteral("结帐方式"),
                                           QStringLiteral("jzfs"), 4, QStringLiteral("SpeedButton92"),
                                           QStringLiteral("sp_jzfsb"), [](QString &name, QString &) {
                                               if (qv::runPicker(sp_jzfsselect_frm) >= 0 && pick_jzfs.efficient == 2) {
                                                   name = pick_jzfs.jzfs;
                                                   return true;
                                               }
                                               return false;
                                           });
    settlement.item = QStringLiteral("jzfs");
    settlement.fromSupplier = true;
    out << settlement;

    HeaderField currency = registerField(QStringLiteral("ComboBox93"), QStringLiteral("交易币别"),
                                         QStringLiteral("bbmc"), 4, QStringLiteral("SpeedButton93"),
                                         QStringLiteral("sp_bbyhlb"), [](QString &name, QString &) {
                                             if (qv::runPicker(sp_bbyhlselect_frm) >= 0 && pick_bbyhl.efficient == 2) {
                                                 name = pick_bbyhl.bbmc;
                                                 return true;
                                             }
                                             return false;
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

DocEditConfig DocEditConfig::standard(const qv::DocKind &kind)
{
    DocEditConfig c;
    c.kind = kind;
    c.captionAdd = QStringLiteral("添加") + kind.name;
    c.captionUpdate = QStringLiteral("修改") + kind.name;
    c.captionLook = QStringLiteral("查看") + kind.name;
    c.fields = standardFields(kind.name.right(2) + QStringLiteral("日期"));
    c.lines.kind = kind;
    c.fixedColumns = {{QStringLiteral("sfsh"), QStringLiteral("N")},
                      {QStringLiteral("sfzf"), QStringLiteral("N")},
                      {QStringLiteral("sfone"), QStringLiteral("N")}};
    return c;
}

const HeaderField *findField(const QList<HeaderField> &fields, const QString &name)
{
    for (const HeaderField &f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

} // namespace qv::docs

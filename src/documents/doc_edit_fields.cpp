#include "documents/doc_edit_fields.h"

#include "registers/sp_bbyhl.h"
#include "registers/sp_ck.h"
#include "registers/sp_jzfs.h"
#include "registers/sp_zffs.h"
#include "registers/sp_zhxx.h"
#include "shell/pickers.h"
#include "shell/sp_public_unit.h"


namespace qv::docs {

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
                          std::function<bool(qv::PickerRegistry &pickers, QString &name, QString &code)> pick)
{
    HeaderField f = headerField(name, caption, column, FieldKind::Register, row);
    f.button = button;
    f.table = table;
    f.tableColumn = column;
    f.pick = std::move(pick);
    return f;
}

QList<HeaderField> moneyGroup(const QString &amountCaption, MoneyRule rule)
{
    HeaderField method = registerField(QStringLiteral("ComboBox67"), QStringLiteral("支付方式"), QStringLiteral("zffs"),
                                       0, QStringLiteral("SpeedButton67"), QStringLiteral("sp_zffsb"),
                                       registerPick(sp_zffsselect_frm, pick_zffs, &Tsp_zffs::zffs));
    HeaderField account = registerField(QStringLiteral("ComboBox68"), QStringLiteral("帐户名称"), QStringLiteral("zhmc"),
                                        0, QStringLiteral("SpeedButton68"), QStringLiteral("sp_zhxxb"),
                                        registerPick(sp_zhxxselect_frm, pick_zhxx, &Tsp_zhxx::zhmc));
    HeaderField amount = headerField(QStringLiteral("Edit70"), amountCaption, QStringLiteral("cxyje"), FieldKind::Money, 0);
    amount.money = rule;
    return {method, account, amount};
}

QList<HeaderField> customerStaffFields(int row)
{
    struct Copy {
        const char *name, *caption, *column, *code;
    };
    static const Copy copies[] = {{"Edit311", "业务员1", "zrxm", "zrbh"},
                                  {"Edit312", "业务员2", "kfyxm", "kfybh"},
                                  {"Edit313", "业务员3", "gdyxm", "gdybh"},
                                  {"Edit314", "业务员4", "ywyxm", "ywybh"},
                                  {"Edit315", "所属部门", "bmmc", "bmbh"}};
    QList<HeaderField> out;
    for (const Copy &c : copies) {
        HeaderField f = headerField(QString::fromLatin1(c.name), QString::fromUtf8(c.caption),
                                    QString::fromLatin1(c.column), FieldKind::PartyCopy, row);
        f.source = f.column;
        f.codeColumn = QString::fromLatin1(c.code);
        f.staffPerformance = true;
        f.width = 70;
        out << f;
    }
    return out;
}

QStringList headerColumnsOf(const DocEditConfig &config)
{
    QStringList out;
    auto add = [&out](const QString &c) {
        if (!c.isEmpty() && !out.contains(c))
            out << c;
    };
    for (const HeaderField &f : config.fields) {
        if (f.column.isEmpty() || f.kind == FieldKind::Number)
            continue;
        add(f.column);
        if (f.kind == FieldKind::Contact || f.kind == FieldKind::Department
            || ((f.kind == FieldKind::Register || f.kind == FieldKind::PartyCopy) && !f.codeColumn.isEmpty()))
            add(f.codeColumn);
    }
    for (auto it = config.partyCopies.cbegin(); it != config.partyCopies.cend(); ++it)
        add(it.key());
    add(QStringLiteral("czybh"));
    add(QStringLiteral("czyxm"));
    add(config.totalColumn);
    for (auto it = config.fixedColumns.cbegin(); it != config.fixedColumns.cend(); ++it)
        add(it.key());
    for (auto it = config.addOnlyColumns.cbegin(); it != config.addOnlyColumns.cend(); ++it)
        add(it.key());
    return out;
}

QStringList lineColumnsOf(const DocLinesConfig &lines)
{
    QStringList out;
    for (const DocLineField &f : lines.fields) {
        if (f.name == QLatin1String("id") || f.name == QLatin1String("djbh"))
            continue;
        if ((f.sourceLink && !lines.sourceLink) || (f.name == QLatin1String("zk") && !lines.discountColumn))
            continue;
        out << f.name;
    }
    return out;
}

QStringList lineColumnsOf(const DocEditConfig &config)
{
    return config.otherLines ? config.otherLines.columns : lineColumnsOf(config.lines);
}

bool fieldShown(const HeaderField &f, bool hasLines, const std::function<QString(const QString &)> &valueOf)
{
    if (f.shownWhen.isEmpty())
        return true;
    for (const FieldCondition &c : f.shownWhen) {
        switch (c.test) {
        case FieldCondition::Test::NoLines:
            if (!hasLines)
                return true;
            break;
        case FieldCondition::Test::FieldIs:
            if (valueOf && valueOf(c.field).trimmed() == c.value)
                return true;
            break;
        }
    }
    return false;
}

namespace {
QList<std::function<DocEditConfig()>> &families()
{
    static QList<std::function<DocEditConfig()>> list;
    return list;
}
} // namespace

void registerDocFamily(std::function<DocEditConfig()> config) { families() << std::move(config); }

QList<DocEditConfig> registeredDocFamilies()
{
    QList<DocEditConfig> out;
    for (const auto &f : families()) {
        DocEditConfig c = f();
        if (!c.kind.code.isEmpty()) // a family whose edit window is not declared (yet)
            out << std::move(c);
    }
    return out;
}

PartyRole PartyRole::supplier() { return {}; }

PartyRole PartyRole::customer()
{
    PartyRole r;
    r.word = QStringLiteral("客户");
    r.moneyCaption = QStringLiteral("收款管理");
    r.amountCaption = QStringLiteral("收款金额");
    r.afterDiscount = customerStaffFields(3);
    r.notFound = QStringLiteral("客户信息中没有这个客户编号!");
    r.stopped = QStringLiteral("这个客户编号已经被停用,不能再用!");
    r.itemTable = QStringLiteral("sp_sp_khb");
    r.itemKey = QStringLiteral("khbh");
    r.itemColumn = QStringLiteral("khlh");
    r.itemCaption = QStringLiteral("客户料号");
    return r;
}

PartyRole PartyRole::partner()
{
    PartyRole r;
    r.word = QStringLiteral("往来单位");
    const PartnerCheckTexts t = partnerCheckTexts();
    r.notFound = t.notFound;
    r.stopped = t.stopped;
    r.itemTable.clear();
    r.itemKey.clear();
    r.itemColumn.clear();
    r.itemCaption.clear();
    return r;
}

namespace {
const HeaderField *firstField(const QList<HeaderField> &fields, const std::function<bool(const HeaderField &)> &test)
{
    for (const HeaderField &f : fields)
        if (test(f))
            return &f;
    return nullptr;
}
} // namespace

const HeaderField *findField(const QList<HeaderField> &fields, const QString &name)
{
    return firstField(fields, [&name](const HeaderField &f) { return f.name == name; });
}

const HeaderField *fieldOfKind(const QList<HeaderField> &fields, FieldKind kind)
{
    return firstField(fields, [kind](const HeaderField &f) { return f.kind == kind; });
}

const HeaderField *fieldOfColumn(const QList<HeaderField> &fields, const QString &column)
{
    return firstField(fields, [&column](const HeaderField &f) { return f.column == column; });
}

const HeaderField *pointsPaymentField(const QList<HeaderField> &fields)
{
    return firstField(fields, [](const HeaderField &f) {
        return f.kind == FieldKind::Money && f.money == MoneyRule::PointsPayment;
    });
}

const HeaderField *findRole(const QList<HeaderField> &fields, FieldRole role)
{
    for (const HeaderField &f : fields)
        if (f.role == role)
            return &f;
    return nullptr;
}

HeaderField warehouseField(const QString &caption)
{
    HeaderField f = registerField(QStringLiteral("ComboBox120"), caption, QStringLiteral("ckmc"), 1,
                                  QStringLiteral("SpeedButton120"), QStringLiteral("sp_ckb"),
                                  registerPick(sp_ckselect_frm, pick_ck, &Tsp_ck::ckmc));
    f.item = QStringLiteral("ckmc");
    f.alwaysRequired = true;
    f.codeColumn = QStringLiteral("ckbh");
    return f;
}

HeaderField copyField(FieldKind kind, const QString &name, const QString &caption, const QString &column,
                      const QString &source, int row, int width)
{
    HeaderField f = headerField(name, caption, column, kind, row);
    f.source = source;
    f.width = width;
    return f;
}

void insertFieldsAfter(QList<HeaderField> &fields, const QString &after, const QList<HeaderField> &extra)
{
    qsizetype at = fields.size();
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].name == after)
            at = i + 1;
    for (qsizetype i = 0; i < extra.size(); ++i)
        fields.insert(at + i, extra[i]);
}

DocEditConfig partnerEditConfig(const qv::DocKind &kind, const PartyRole &party, const QString &dateCaption)
{
    DocEditConfig c;
    c.kind = kind;
    c.captionAdd = QStringLiteral("添加") + kind.name;
    c.captionUpdate = QStringLiteral("修改") + kind.name;
    c.captionLook = QStringLiteral("查看") + kind.name;
    c.party = party;
    c.paymentCaption = party.moneyCaption;
    c.fields = partnerHeaderFields(dateCaption, party.word, party.afterDiscount);
    c.lines.kind = kind;
    const QString n = QStringLiteral("N");
    c.fixedColumns = {{QStringLiteral("sfsh"), n}, {QStringLiteral("sfzf"), n}, {QStringLiteral("sfone"), n}};
    return c;
}

QList<HeaderField> moneyGroup(const PartyRole &party, MoneyRule rule) { return moneyGroup(party.amountCaption, rule); }

QList<HeaderField> partnerHeaderFields(const QString &dateCaption, const QString &partnerWord,
                                       const QList<HeaderField> &afterDiscount)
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

    HeaderField partner = headerField(QStringLiteral("Edit3"), partnerWord + QStringLiteral("编号"), QStringLiteral("wldwbh"),
                                 FieldKind::Party, 2);
    partner.button = QStringLiteral("SpeedButton6");
    partner.item = QStringLiteral("wldw");
    out << partner;
    HeaderField partnerName = copyField(FieldKind::PartyCopy, QStringLiteral("Edit4"), partnerWord + QStringLiteral("名称"),
                                      QStringLiteral("wldwmc"), QStringLiteral("wldwmc"), 2);
    partnerName.item = QStringLiteral("wldw");
    partnerName.width = 200;
    out << partnerName;
    HeaderField address = copyField(FieldKind::PartyCopy, QStringLiteral("Edit50"), QStringLiteral("地址"),
                                 QStringLiteral("dz"), QStringLiteral("dz"), 2);
    address.width = 260;
    out << address;
    out << copyField(FieldKind::PartyCopy, QStringLiteral("Edit31"), QStringLiteral("邮编"), QStringLiteral("yb"),
                  QStringLiteral("yb"), 2);
    out << copyField(FieldKind::PartyCopy, QStringLiteral("Edit51"), QStringLiteral("座机"), QStringLiteral("dh"),
                  QStringLiteral("dh"), 3);
    out << copyField(FieldKind::PartyCopy, QStringLiteral("Edit32"), QStringLiteral("手机"), QStringLiteral("shouji"),
                  QStringLiteral("shouji"), 3);
    out << copyField(FieldKind::PartyCopy, QStringLiteral("Edit52"), QStringLiteral("传真"), QStringLiteral("cz"),
                  QStringLiteral("cz"), 3);
    HeaderField discount = copyField(FieldKind::PartyCopy, QStringLiteral("Edit35"), QStringLiteral("折扣"),
                                  QStringLiteral("zk"), QStringLiteral("zk"), 3);
    discount.role = FieldRole::PartnerDiscount;
    discount.numeric = true;
    discount.width = 60;
    out << discount;
    out << afterDiscount;

    HeaderField contact = headerField(QStringLiteral("ComboBox51"), QStringLiteral("联系人"), QStringLiteral("lxr_xm"),
                                FieldKind::Contact, 4);
    contact.codeColumn = QStringLiteral("lxr_bh");
    contact.item = QStringLiteral("lxr");
    out << contact;
    out << copyField(FieldKind::ContactCopy, QStringLiteral("Edit56"), QStringLiteral("联系人部门"),
                  QStringLiteral("lxr_bm"), QStringLiteral("bm"), 4);
    out << copyField(FieldKind::ContactCopy, QStringLiteral("Edit58"), QStringLiteral("联系人座机"),
                  QStringLiteral("lxr_lxdh"), QStringLiteral("lxdh"), 4);
    out << copyField(FieldKind::ContactCopy, QStringLiteral("Edit36"), QStringLiteral("联系人手机"),
                  QStringLiteral("lxr_shouji"), QStringLiteral("shouji"), 4);

    HeaderField rate = headerField(QStringLiteral("Edit91"), QStringLiteral("税率(%)"), QStringLiteral("hsl"),
                             FieldKind::Rate, 4);
    rate.item = QStringLiteral("hsl");
    rate.numeric = true;
    rate.fromSupplier = true;
    rate.width = 60;
    out << rate;

    HeaderField settlement =
        registerField(QStringLiteral("ComboBox92"), QStringLiteral("结帐方式"), QStringLiteral("jzfs"), 4,
                      QStringLiteral("SpeedButton92"), QStringLiteral("sp_jzfsb"),
                      registerPick(sp_jzfsselect_frm, pick_jzfs, &Tsp_jzfs::jzfs));
    settlement.item = QStringLiteral("jzfs");
    settlement.fromSupplier = true;
    out << settlement;

    HeaderField currency =
        registerField(QStringLiteral("ComboBox93"), QStringLiteral("交易币别"), QStringLiteral("bbmc"), 4,
                      QStringLiteral("SpeedButton93"), QStringLiteral("sp_bbyhlb"),
                      registerPick(sp_bbyhlselect_frm, pick_bbyhl, &Tsp_bbyhl::bbmc));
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


} // namespace qv::docs

/*
 * Builds the header field lists and the starting configuration of a document edit window as plain
 * data: each function fills HeaderField values and returns them, and no widget or database is
 * touched until a stored pick is called. partnerEditConfig is the entry for partner documents and
 * takes its fields from partnerHeaderFields, while warehouseField, departmentField and moneyGroup
 * yield pieces a caller adds itself. DocEditLinesArea later finds several of these fields by kind,
 * role or code column rather than by position, so those attributes matter as much as the captions.
 */
#include "documents/doc_edit_fields.h"

#include "registers/sp_bbyhl.h"
#include "registers/sp_bm.h"
#include "registers/sp_ck.h"
#include "registers/sp_jzfs.h"
#include "registers/sp_zffs.h"
#include "registers/sp_zhxx.h"
#include "shell/pickers.h"


namespace qv::docs {

// All three fields sit in row 0. The two picks hold references to the picker pointers, not copies,
// so a picker made on first use is found again at the next click.
QList<HeaderField> moneyGroup(const QString &amountCaption, MoneyRule rule)
{
    HeaderField method = registerField(QStringLiteral("ComboBox67"), QStringLiteral("支付方式"), QStringLiteral("zffs"),
                                       0, QStringLiteral("SpeedButton67"), QStringLiteral("sp_zffsb"),
                                       registerPick(sp_zffsselect_frm, &Tsp_zffs::zffs));
    HeaderField account = registerField(QStringLiteral("ComboBox68"), QStringLiteral("帐户名称"), QStringLiteral("zhmc"),
                                        0, QStringLiteral("SpeedButton68"), QStringLiteral("sp_zhxxb"),
                                        registerPick(sp_zhxxselect_frm, &Tsp_zhxx::zhmc));
    HeaderField amount = headerField(QStringLiteral("Edit70"), amountCaption, QStringLiteral("cxyje"), FieldKind::Money, 0);
    // Only the amount carries the rule; method and account are the same whatever the caller
    // passes.
    amount.money = rule;
    return {method, account, amount};
}

HeaderField warehouseField(const QString &caption)
{
    HeaderField f = registerField(QStringLiteral("ComboBox120"), caption, QStringLiteral("ckmc"), 1,
                                  QStringLiteral("SpeedButton120"), QStringLiteral("sp_ckb"),
                                  registerPick(sp_ckselect_frm, &Tsp_ck::ckmc));
    f.item = QStringLiteral("ckmc");
    f.alwaysRequired = true;
    // The code column is also what marks this field as the warehouse: DocEditLinesArea::setContext
    // takes the first Register field that has one and resolves its name to a code for the lines.
    // Giving another register field a code column ahead of it would make the lines read that field
    // instead.
    f.codeColumn = QStringLiteral("ckbh");
    return f;
}

HeaderField departmentField(const QString &caption, const QString &item)
{
    HeaderField f = headerField(QStringLiteral("Edit25"), caption, QStringLiteral("bmmc"), FieldKind::Department, 1);
    f.button = QStringLiteral("SpeedButton11");
    f.item = item;
    f.codeColumn = QStringLiteral("bmbh");
    // Written out instead of using registerPick, which fills the name only and ignores its code
    // argument. Here name and code must change together, and a cancel returns before either is
    // written.
    f.pick = [](qv::PickerRegistry &pickers, QString &name, QString &code) {
        const auto bm = qv::pick(sp_bmselect_frm, pickers);
        if (!bm)
            return false;
        name = bm->bmmc; // the root answers empty: no department
        code = bm->bmbh;
        return true;
    };
    return f;
}

DocEditConfig partnerEditConfig(const qv::DocKind &kind, const PartyRole &party, const QString &dateCaption)
{
    DocEditConfig c;
    c.kind = kind;
    c.captionAdd = QStringLiteral("添加") + kind.name;
    c.captionUpdate = QStringLiteral("修改") + kind.name;
    c.captionLook = QStringLiteral("查看") + kind.name;
    c.party = party;
    // Two captions come from the role: moneyCaption goes here, while amountCaption labels the
    // amount box through the moneyGroup overload that takes a party.
    c.paymentCaption = party.moneyCaption;
    c.fields = partnerHeaderFields(dateCaption, party.word, party.afterDiscount);
    // Only the first line set gets its kind here; a family that turns on lines2 has to fill that
    // configuration itself.
    c.lines.kind = kind;
    const QString n = QStringLiteral("N");
    c.fixedColumns = {{QStringLiteral("sfsh"), n}, {QStringLiteral("sfzf"), n}, {QStringLiteral("sfone"), n}};
    return c;
}

QList<HeaderField> moneyGroup(const PartyRole &party, MoneyRule rule) { return moneyGroup(party.amountCaption, rule); }

QList<HeaderField> partnerHeaderFields(const QString &dateCaption, const QString &partnerWord,
                                       const QList<HeaderField> &afterDiscount)
{
    // Fields are appended row by row, from 1 to 4; row 0 is left to the money group.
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
    // Shares the settings item jbr with the number box before it, so one setting governs both
    // halves of the handler.
    staffName.item = QStringLiteral("jbr");
    staffName.width = 90;
    out << staffName;

    // The Number kind is how the line editors find the document number: setContext looks the field
    // up by kind and reads its text on demand.
    HeaderField number = headerField(QStringLiteral("Edit6"), QStringLiteral("单据编号"), QStringLiteral("djbh"),
                               FieldKind::Number, 1);
    number.width = 130;
    out << number;

    // The caption is the role's word plus a suffix, so "客户" gives "客户编号".
    // DocEditLinesArea::addSources builds its "编号不能为空!" message from the same word and suffix, so
    // the two should change together. The lines read the partner code from this Party field, not
    // from the name beside it.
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
    // setContext finds the discount by this role and hands its edit box to the line editors;
    // without the role they would get no header discount.
    discount.role = FieldRole::PartnerDiscount;
    discount.numeric = true;
    discount.width = 60;
    out << discount;
    // The caller's extra fields keep the rows they were built with; this only fixes their place in
    // the list, after the discount and before the contact. An empty list adds nothing.
    out << afterDiscount;

    // Holds the contact's name, with the code in lxr_bh. Although it has a code column, its kind
    // is Contact, so the search for the warehouse passes it by.
    HeaderField contact = headerField(QStringLiteral("ComboBox51"), QStringLiteral("联系人"), QStringLiteral("lxr_xm"),
                                FieldKind::Contact, 4);
    contact.codeColumn = QStringLiteral("lxr_bh");
    contact.item = QStringLiteral("lxr");
    out << contact;
    out << copyField(FieldKind::ContactCopy, QStringLiteral("Edit56"), QStringLiteral("联系人部门"),
                  QStringLiteral("lxr_bm"), QStringLiteral("bm"), 4);
    out << copyField(FieldKind::ContactCopy, QStringLiteral("Edit58"), QStringLiteral("联系人座机"),
                  QStringLiteral("lxr_lxdh"), QStringLiteral("lxdh"), 4);
    // The contact copies name two different columns, unlike the partner copies: shouji is already
    // the partner's mobile in this header, so the contact's needs the lxr_ prefix.
    out << copyField(FieldKind::ContactCopy, QStringLiteral("Edit36"), QStringLiteral("联系人手机"),
                  QStringLiteral("lxr_shouji"), QStringLiteral("shouji"), 4);

    HeaderField rate = headerField(QStringLiteral("Edit91"), QStringLiteral("税率(%)"), QStringLiteral("hsl"),
                             FieldKind::Rate, 4);
    rate.item = QStringLiteral("hsl");
    rate.numeric = true;
    // Set on rate, settlement and currency without looking at the party, so customer documents
    // carry the flag too.
    rate.fromSupplier = true;
    rate.width = 60;
    out << rate;

    // No code column is set on this register field or on the currency below, which keeps both from
    // being taken for the warehouse.
    HeaderField settlement =
        registerField(QStringLiteral("ComboBox92"), QStringLiteral("结帐方式"), QStringLiteral("jzfs"), 4,
                      QStringLiteral("SpeedButton92"), QStringLiteral("sp_jzfsb"),
                      registerPick(sp_jzfsselect_frm, &Tsp_jzfs::jzfs));
    settlement.item = QStringLiteral("jzfs");
    settlement.fromSupplier = true;
    out << settlement;

    HeaderField currency =
        registerField(QStringLiteral("ComboBox93"), QStringLiteral("交易币别"), QStringLiteral("bbmc"), 4,
                      QStringLiteral("SpeedButton93"), QStringLiteral("sp_bbyhlb"),
                      registerPick(sp_bbyhlselect_frm, &Tsp_bbyhl::bbmc));
    currency.item = QStringLiteral("bbmc");
    // The only field of this header with the currency flag; its picker returns just the name,
    // bbmc.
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

/*
 * Turns one VoucherSide into the configurations the document frames work with, so that the two
 * money directions differ by the side's words, tables and callbacks and not by branches here.
 * voucherKind comes first; its kind is then passed with the side to the builders of lines, edit
 * window, settings, query and family. The parts meet through shared strings, such as the widget
 * name Edit76, the column wldwbh and the text of advance(), so changing one in a single place
 * breaks a link without a compile error.
 */
#include "finance/voucher_family.h"

#include "documents/doc_draft.h"
#include "documents/doc_edit_window.h"
#include "documents/doc_standard_rows.h"
#include "platform/db/db.h"

namespace qv::finance {

using docs::ColumnFormat;
using docs::DocCheck;
using docs::DocColumns;
using docs::DocQueryRow;
using docs::FieldCondition;
using docs::FieldKind;
using docs::HeaderField;
using docs::QueryMatch;
using docs::SettingKind;

// With verb 收 the list is 预收款, 应收款, 其它收款. The first entry is advance() itself and not a second
// literal, because the header's conditions and the lines' advanceValue use that same text.
QStringList VoucherSide::kinds() const
{
    return {advance(), QStringLiteral("应") + verb + QStringLiteral("款"), QStringLiteral("其它") + verb + QStringLiteral("款")};
}

namespace {

const QString kPaymentSql = QStringLiteral("select zffs from sp_zffsb order by zffs");
const QString kAccountSql = QStringLiteral("select zhmc from sp_zhxxb order by zhmc");
const QString kCurrencySql = QStringLiteral("select bbmc from sp_bbyhlb order by bbmc");

/// The order an advance names (shown for the advance only): it must exist, be
/// approved, not void, and be the voucher partner's; a partner's order needs
/// the voucher's partner, so an empty partner is refused on its own field (the
/// approval refuses both again with the same text, voucher_order_refusal).
DocCheck orderNumberCheck(const VoucherSide &side, const QList<HeaderField> &fields)
{
    DocCheck c;
    c.at = DocCheck::At::AfterRequired;
    // The check is handed a draft but no window configuration, so one holding just the fields is
    // built for draftShows. The lambda copies it with the SQL and texts and needs nothing of the
    // side later.
    docs::DocEditConfig config;
    config.fields = fields;
    // A table name cannot be a bound parameter, so it goes in through quoteIdent while the values
    // are bound. The result is read by position below: 0 approval flag, 1 void flag, 2 refusal
    // text; the column order must stay.
    const QString sql = QStringLiteral("select sfsh, sfzf, voucher_order_refusal(:side, djbh, :w) from %1"
                                       " where djbh = :d limit 1")
                            .arg(quoteIdent(side.orderTable));
    const QString number = side.orderWord + QStringLiteral("号");
    const QString missing = side.orderWord + QStringLiteral("中没有这个") + number + QStringLiteral("!");
    const QString unapproved = number + QStringLiteral("还没有审核!");
    const QString isVoid = number + QStringLiteral("已经被作废!");
    c.run = [config, sql, code = side.code, missing, unapproved,
             isVoid](QSqlDatabase db, docs::DocDraft &draft, const docs::DocAnswerer &) -> std::optional<qv::Refusal> {
        // The name must be the one voucherHeader gives the order field; if it were not found, the
        // check would pass silently. The pointer refers into the captured config and so stays
        // valid through the run.
        const HeaderField *f = docs::findField(config.fields, QStringLiteral("Edit76"));
        // On a voucher that does not show the field, a number still held in the draft is not
        // looked up. An advance without a number passes too, just below, before a query is run.
        if (!f || !docs::draftShows(config, draft, *f))
            return std::nullopt;
        const QString number = draft.value(f->name);
        if (number.isEmpty())
            return std::nullopt;
        QString partner, partnerField;
        // The partner field is found by its column, since partnerHeaderFields chooses its widget
        // name; that name is kept for placing a refusal on the field.
        for (const HeaderField &p : config.fields)
            if (p.column == QLatin1String("wldwbh")) {
                partnerField = p.name;
                partner = draft.value(p.name);
            }
        QSqlQuery q = qv::exec(db, sql, {{"side", code}, {"d", number}, {"w", partner}});
        if (!q.next())
            return qv::Refusal(missing, f->name);
        // An exact N refuses here and an exact Y below; a NULL flag reads as an empty string and
        // passes both tests. The first failing test decides the message, so an order both
        // unapproved and void is reported as unapproved.
        if (q.value(0).toString() == QLatin1String("N"))
            return qv::Refusal(unapproved, f->name);
        if (q.value(1).toString() == QLatin1String("Y"))
            return qv::Refusal(isVoid, f->name);
        // NULL in the third column means the order is acceptable; other values are shown as the
        // database worded them. With no partner entered the refusal points at the partner field,
        // which has to be filled in first.
        if (!q.value(2).isNull())
            return qv::Refusal(q.value(2).toString(), partner.isEmpty() ? partnerField : f->name);
        return std::nullopt;
    };
    return c;
}

// Starts from the common partner header and reshapes it by widget name: two fields removed, then
// groups inserted after Edit2, Edit36 and ComboBox93. These anchors are chosen in
// partnerHeaderFields, so renaming one there affects this layout.
QList<HeaderField> voucherHeader(const VoucherSide &side)
{
    QList<HeaderField> fields = docs::partnerHeaderFields(side.word(QStringLiteral("日期")), QStringLiteral("往来单位"));
    // no tax rate and no settlement method; the money, the kind and the total before the currency
    fields.removeIf([](const HeaderField &f) {
        return f.name == QLatin1String("Edit91") || f.name == QLatin1String("ComboBox92");
    });
    HeaderField external = docs::headerField(QStringLiteral("Edit69"), QStringLiteral("原始单号"),
                                             QStringLiteral("ysdh"), FieldKind::Text, 1);
    docs::insertFieldsAfter(fields, QStringLiteral("Edit2"), {external});

    // Takes the first two entries of the money group, payment method and account, and relies on
    // their order; the total is built separately below with its own rule.
    QList<HeaderField> money = docs::moneyGroup(QString(), docs::MoneyRule::WithinTotal).mid(0, 2);
    for (HeaderField &f : money) {
        f.row = 4;
        f.item = f.column; // zffs, zhmc
    }
    HeaderField kind = docs::headerField(QStringLiteral("ComboBox75"), side.word(QStringLiteral("类型")),
                                         QStringLiteral("lx"), FieldKind::Register, 4);
    kind.items = side.kinds();
    kind.freeText = true;
    kind.item = QStringLiteral("lx");
    money << kind;
    docs::insertFieldsAfter(fields, QStringLiteral("Edit36"), money);

    HeaderField total = docs::headerField(QStringLiteral("Edit70"), QStringLiteral("总额"), QStringLiteral("ze"),
                                          FieldKind::Money, 4);
    total.money = docs::MoneyRule::Total;
    // The total names two conditions, no lines and the advance kind, while the order number below
    // names the kind alone. With verb 收 the text compared is 预收款.
    total.shownWhen = {FieldCondition::noLines(), FieldCondition::fieldIs(QStringLiteral("ComboBox75"), side.advance())};
    total.width = 90;
    HeaderField order = docs::headerField(QStringLiteral("Edit76"), side.orderWord + QStringLiteral("号"),
                                          QStringLiteral("dddh"), FieldKind::Text, 4);
    order.upperCase = true;
    order.button = QStringLiteral("SpeedButton76");
    // Without a chooser pickIn stays unset. The partner is read from the window when the pick
    // runs, so a partner changed after opening counts; an empty answer returns false, as nothing
    // was chosen.
    if (side.chooseOrder)
        order.pickIn = [choose = side.chooseOrder](docs::DocEditWindow *window, QString &number) {
            number = choose(window, window->headerValue(QStringLiteral("wldwbh")));
            return !number.isEmpty();
        };
    order.shownWhen = {FieldCondition::fieldIs(QStringLiteral("ComboBox75"), side.advance())};
    docs::insertFieldsAfter(fields, QStringLiteral("ComboBox93"), {total, order});
    return fields;
}

DocColumns voucherHeaderColumns(const VoucherSide &side)
{
    return {{"djbh", "单据编号", 88},
            {"kdrq", side.word(QStringLiteral("日期")), 70},
            {"wldwbh", "往来单位编号", 85},
            {"wldwmc", "往来单位名称", 120},
            {"lx", side.word(QStringLiteral("类型")), 60},
            {"ze", "总额", 70, ColumnFormat::Amount, true},
            {"bbmc", "交易币别", 60},
            {"zffs", "支付方式", 60},
            {"zhmc", "帐户名称", 60},
            {"ysdh", "原始单号", 88},
            {"dz", "地址", 120},
            {"yb", "邮编", 40},
            {"dh", "座机", 100},
            {"shouji", "手机", 100},
            {"zk", "折扣", 40, ColumnFormat::Common},
            {"cz", "传真", 100},
            {"lxr_xm", "联系人", 60},
            {"lxr_bm", "联系人部门", 60},
            {"lxr_lxdh", "联系人座机", 100},
            {"lxr_shouji", "联系人手机", 100},
            {"sfsh", "审核", 40},
            {"shrxm", "审核人", 50},
            {"sfzf", "作废", 40},
            {"zfrxm", "作废人", 50},
            {"jbrxm", "经办人", 50},
            {"czyxm", "操作员", 50},
            {"czrq", "操作日期", 110},
            {"shrq", "审核日期", 110},
            {"zfrq", "作废日期", 110},
            {"dddh", side.orderWord + QStringLiteral("号"), 88},
            {"djlx", "单据类型", 60},
            {"yddh", "源单单号", 88},
            {"bz", "备注", 150}};
}

// The eight fields are those of voucherLinesConfig, but here hsje stands before bz, there after
// it. With verb 付 the captions include 已付金额, 未付金额 and 本次付款金额.
DocColumns voucherLineColumns(const VoucherSide &side)
{
    return {{"dh", side.documentWord, 88},
            {"rq", side.dateWord, 70},
            {"ze", side.amountWord, 80, ColumnFormat::Amount, true},
            {"yje", QStringLiteral("已") + side.verb + QStringLiteral("金额"), 80, ColumnFormat::Amount, true},
            {"wje", QStringLiteral("未") + side.verb + QStringLiteral("金额"), 80, ColumnFormat::Amount, true},
            {"bckje", QStringLiteral("本次") + side.word(QStringLiteral("金额")), 80, ColumnFormat::Amount, true},
            {"hsje", "还剩金额", 80, ColumnFormat::Amount, true},
            {"bz", "备注", 150}};
}

} // namespace

qv::DocKind VoucherSide::conventions() const
{
    // The empty tables leave the naming to kindOf, which works from the code. The empty
    // documentWord is a member of its argument, not the side's word for the settled documents.
    return kindOf({.code = code, .name = name, .prefix = prefix, .module = QStringLiteral("财务管理"), .rights = rights,
                   .documentWord = {}, .tables = {}, .posted = true});
}

qv::DocKind voucherKind(const VoucherSide &side)
{
    qv::DocKind k = side.conventions();
    k.openEditWindow = side.openEditWindow;
    const QString paid = side.documentWord + QStringLiteral("的已") + side.verb + QStringLiteral("金额将会相应的");
    // The line table has to be filled by conventions() before this. The questions go in the order
    // approve, take back approval, void: the first announces a higher paid amount, the other two a
    // lower one. With 销售单据 and 收 their shared part reads 销售单据的已收金额将会相应的.
    k.ownStep = docs::settlementStep(
        k.lineTable,
        {QStringLiteral("审核过后,") + paid + QStringLiteral("增加,单据将不能修改与删除,真的要审核吗?"),
         QStringLiteral("反审过后,") + paid + QStringLiteral("减少,单据将可以修改与删除,真的要反审吗?"),
         QStringLiteral("作废过后,") + paid + QStringLiteral("减少,单据将不能反审与删除,真的要作废吗?")});
    return k;
}

docs::SettlementConfig voucherSettlement(const VoucherSide &side)
{
    docs::SettlementConfig c;
    c.documentTable = side.documentTable;
    // Lines carry the amounts of documents with these prefixes negated. The document pickers take
    // the same list from the side, so picked and typed lines agree on the sign.
    c.negatedPrefixes = side.negatedPrefixes;
    const QString &d = side.documentWord;
    // Shared start of the three advance refusals: with verb 收 it reads 收款类型为预收款的,不用, and the
    // action and document word follow, as in 添加销售单据.
    const QString advance = side.word(QStringLiteral("类型为")) + side.advance() + QStringLiteral("的,不用");
    docs::SettlementTexts &t = c.texts;
    t.empty = d + QStringLiteral("不能为空!");
    t.duplicate = side.name + QStringLiteral("中已经添加了这个") + d + QStringLiteral(",不能重复添加!");
    t.missingTyped = QStringLiteral("无此") + d + QStringLiteral("!");
    t.missingPosted = QStringLiteral("没有这个") + d + QStringLiteral("!");
    t.otherPartner = QStringLiteral("此") + d + QStringLiteral("不是属于此往来单位的!");
    t.notApproved = QStringLiteral("此") + d + QStringLiteral("没有审核,不能使用!");
    t.isVoid = QStringLiteral("此") + d + QStringLiteral("已经作废,不能使用!");
    t.advanceAdd = advance + QStringLiteral("添加") + d + QStringLiteral("!");
    t.advancePick = advance + QStringLiteral("选择") + d + QStringLiteral("!");
    t.advanceImport = advance + QStringLiteral("导入") + d + QStringLiteral("!");
    return c;
}

docs::SettlementPartConfig voucherLinesConfig(const VoucherSide &side, const qv::DocKind &kind)
{
    docs::SettlementPartConfig c;
    c.settlement = voucherSettlement(side);
    // Table and layout key come from the kind, the words from the side. Both arguments must belong
    // to the same side; a mixed pair would still compile.
    c.lineTable = kind.lineTable;
    c.layoutKey = kind.linesLayoutKey;
    c.barCaption = side.documentWord;
    c.pickCaption = side.documentWord + QStringLiteral("&E");
    c.picker = side.picker;
    c.importer = side.importer;
    c.advanceValue = side.advance();
    c.voucherSide = side.code;
    // One text for the column caption and the zero-amount question, so the question names the
    // column as the user sees it: 本次收款金额 for verb 收.
    const QString bckje = QStringLiteral("本次") + side.word(QStringLiteral("金额"));
    c.columns = {{QStringLiteral("dh"), side.documentWord, 100},
                 {QStringLiteral("rq"), side.dateWord, 80},
                 {QStringLiteral("ze"), side.amountWord, 80},
                 {QStringLiteral("yje"), QStringLiteral("已") + side.verb + QStringLiteral("金额"), 80},
                 {QStringLiteral("wje"), QStringLiteral("未") + side.verb + QStringLiteral("金额"), 80},
                 {QStringLiteral("bckje"), bckje, 80},
                 {QStringLiteral("bz"), QStringLiteral("备注"), 150},
                 {QStringLiteral("hsje"), QStringLiteral("还剩金额"), 80}};
    docs::SettlementSaveTexts &t = c.save;
    t.advanceWithLines = side.word(QStringLiteral("类型为")) + side.advance() + QStringLiteral(",请不要添加") +
                         side.documentWord + QStringLiteral("!");
    t.numberEmpty = QStringLiteral("网格中的") + side.documentWord + QStringLiteral("不能为空!");
    t.dateEmpty = QStringLiteral("网格中的") + side.dateWord + QStringLiteral("不能为空!");
    // %1 has to stay in the text as a placeholder. The parts are joined with + because a call of
    // arg() here would already replace it; lineFailed below keeps one likewise.
    t.duplicate = QStringLiteral("网格中存在") + side.documentWord + QStringLiteral("%1重复,请删除后再保存!");
    t.zeroAmount = QStringLiteral("存在着一些") + side.documentWord + QStringLiteral("的") + bckje +
                   QStringLiteral("等于零,是否真的要保存?");
    // The word is the opposite direction: for a receipt voucher with a total of -100 the question
    // says 付款.
    t.negativeTotal = QStringLiteral("总额为负数,代表") + side.negativeMeans + QStringLiteral("的意思,是否真的要保存?");
    t.lineFailed = QStringLiteral("保存") + side.documentWord + QStringLiteral("%1时出现错误!");
    return c;
}

docs::DocEditConfig voucherEditConfig(const VoucherSide &side, const qv::DocKind &kind)
{
    docs::DocEditConfig c = docs::partnerEditConfig(kind, docs::PartyRole::partner(), side.word(QStringLiteral("日期")));
    // The fields must be in place before the checks are built further down, because
    // settlementChecks and orderNumberCheck receive c.fields as it is at that moment.
    c.fields = voucherHeader(side);
    c.fixedColumns = {{QStringLiteral("sfsh"), QStringLiteral("N")}, {QStringLiteral("sfzf"), QStringLiteral("N")}};
    // A new voucher gets djlx 手动生成, and an update turns 自动生成 into 自动转手动. voucherQuery offers these
    // same three values, so a further one has to be added there as well.
    c.addOnlyColumns = {{QStringLiteral("djlx"), QStringLiteral("手动生成")}, {QStringLiteral("yddh"), QString()}};
    c.updateRelabels = {{QStringLiteral("djlx"), QStringLiteral("自动生成"), QStringLiteral("自动转手动")}};
    const docs::SettlementPartConfig lines = voucherLinesConfig(side, kind);
    c.otherLines = docs::settlementLines(lines);
    c.checks = docs::settlementChecks(lines, c.fields);
    // Position 1 counts on settlementChecks putting the advance rule first, and QList::insert
    // needs at least one check already in the list.
    c.checks.insert(1, orderNumberCheck(side, c.fields)); // after the advance rule, before the staff
    return c;
}

docs::DocSettingsConfig voucherSettings(const VoucherSide &side, const qv::DocKind &kind)
{
    const docs::PartnerWords words = docs::partnerWords();
    const QString lx = side.word(QStringLiteral("类型"));
    docs::DocSettingsConfig c;
    c.prefix = kind.settingsPrefix;
    c.helpTopic = kind.helpTopic;
    c.partner = words.checks;
    // The voucher kind has no SQL list: its choices are side.kinds(), as in the header field. 联系人
    // has no widget, so it can be required but not given a default. The last row's default 3 is
    // the value of 无操作.
    c.rows = {
        {.item = "jbr", .kind = SettingKind::Staff, .caption = "经办人", .requiredName = "CheckBox1",
         .requiredCaption = "经办人", .widget = "Edit1", .label = "经办人编号", .pickerName = "SpeedButton5",
         .nameBox = "Edit2", .nameLabel = "经办人姓名"},
        {.item = "wldw", .kind = SettingKind::Partner, .caption = words.partner, .requiredName = "CheckBox3",
         .requiredCaption = words.partner, .widget = "Edit3", .label = words.partner + QStringLiteral("编号"),
         .pickerName = "SpeedButton6", .nameBox = "Edit4", .nameLabel = words.partner + QStringLiteral("名称")},
        {.item = "lxr", .kind = SettingKind::Flag, .caption = "联系人", .requiredName = "CheckBox4",
         .requiredCaption = "联系人"},
        {.item = "zffs", .kind = SettingKind::Register, .caption = "支付方式", .requiredName = "CheckBox67",
         .requiredCaption = "支付方式", .widget = "ComboBox67", .label = "支付方式", .listSql = kPaymentSql,
         .optionalList = true},
        {.item = "zhmc", .kind = SettingKind::Register, .caption = "帐户名称", .requiredName = "CheckBox68",
         .requiredCaption = "帐户名称", .widget = "ComboBox68", .label = "帐户名称", .listSql = kAccountSql,
         .optionalList = true},
        {.item = "lx", .kind = SettingKind::Register, .caption = lx, .requiredName = "CheckBox75",
         .requiredCaption = lx, .widget = "ComboBox75", .label = lx, .items = side.kinds(), .freeText = true},
        {.item = "bbmc", .kind = SettingKind::Register, .caption = "交易币别", .requiredName = "CheckBox7",
         .requiredCaption = "交易币别", .widget = "ComboBox93", .label = "交易币别", .listSql = kCurrencySql,
         .currency = true, .labelName = "Label93"},
        {.item = "bcwdjh", .kind = SettingKind::Choice, .caption = "保存完单据后", .widget = "GroupBox5",
         .label = "保存完单据后", .defaultValue = "3",
         .options = {{"RadioButton10", "开新单", "1"}, {"RadioButton11", "打印", "2"}, {"RadioButton12", "无操作", "3"}}},
    };
    return c;
}

docs::DocQueryConfig voucherQuery(const VoucherSide &side, const qv::DocKind &kind)
{
    const docs::PartnerWords words = docs::partnerWords();
    docs::DocQueryConfig c = docs::queryOver(kind);
    // 单据编号, 备注%, 往来单位编号/名称%, 经办人编号/姓名; 交易币别 comes later
    const QList<DocQueryRow> partner = docs::partnerQueryRows(words);
    // Taking six rows by position relies on the order partnerQueryRows returns. The loop below
    // finds the currency by column and puts it after the voucher's own rows: 6 + 7 + 1 = 14 rows
    // before the flags and dates.
    c.rows = partner.mid(0, 6);
    c.rows << DocQueryRow{.name = "ComboBox67", .caption = "支付方式", .column = "zffs", .listSql = kPaymentSql}
           << DocQueryRow{.name = "ComboBox68", .caption = "帐户名称", .column = "zhmc", .listSql = kAccountSql}
           << DocQueryRow{.name = "Edit69", .caption = "原始单号%", .column = "ysdh", .match = QueryMatch::Contains}
           << DocQueryRow{.name = "ComboBox75", .caption = side.word(QStringLiteral("类型")), .column = "lx",
                          .items = side.kinds()}
           << DocQueryRow{.name = "Edit76", .caption = side.orderWord + QStringLiteral("号"), .column = "dddh",
                          .upperCase = true}
           << DocQueryRow{.name = "Edit77", .caption = "源单单号%", .column = "yddh", .match = QueryMatch::Contains,
                          .upperCase = true}
           << DocQueryRow{.name = "ComboBox76", .caption = "单据类型", .column = "djlx",
                          .items = {QStringLiteral("手动生成"), QStringLiteral("自动生成"), QStringLiteral("自动转手动")}};
    for (const DocQueryRow &r : partner)
        if (r.column == QLatin1String("bbmc"))
            c.rows << r;
    c.rows << docs::flagQueryRows()
           << docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", side.word(QStringLiteral("日期")), "kdrq");
    return c;
}

docs::DocFamily voucherFamily(const VoucherSide &side, const qv::DocKind &kind, std::function<docs::DocEditConfig()> edit)
{
    docs::DocFamily f = docs::familyOf(kind, side.menuAction);
    f.headerColumns = voucherHeaderColumns(side);
    f.lineColumns = voucherLineColumns(side);
    f.list.goodsLines = false;
    f.list.rowHighlight = true;
    f.list.settingsPair = QStringLiteral("l2");
    f.list.gridPair = QStringLiteral("l3");
    // The question is tied to 自动生成. An update relabels that value to 自动转手动 (voucherEditConfig), so
    // a voucher changed once no longer matches.
    f.list.modifyQuestion = {QStringLiteral("djlx"), QStringLiteral("自动生成"),
                             QStringLiteral("此单据由系统自动生成的,建议不要修改,真的要进行修改操作吗?")};
    f.list.capitalTotal.lineField = QStringLiteral("bckje");
    f.list.capitalTotal.headerField = QStringLiteral("ze");
    // The bound is inclusive: 17 names, YMemo500 to YMemo516.
    for (int i = 500; i <= 516; ++i)
        f.list.capitalTotal.hiddenWithoutLines << QStringLiteral("YMemo%1").arg(i);
    f.edit = std::move(edit);
    f.query = voucherQuery(side, kind);
    f.settings = voucherSettings(side, kind);
    f.openList = side.openList;
    f.makeQueryDialog = side.makeQueryDialog;
    f.makeSettingsDialog = side.makeSettingsDialog;
    return f;
}

} // namespace qv::finance

namespace qv::finance {

// The builders sit in an unnamed namespace and cannot be called from other files. These three pass
// their results on unchanged, so an edit of a builder reaches outside callers too.
QList<docs::HeaderField> voucherHeaderFields(const VoucherSide &side) { return voucherHeader(side); }

docs::DocColumns voucherListColumns(const VoucherSide &side) { return voucherHeaderColumns(side); }

docs::DocColumns voucherSettledColumns(const VoucherSide &side) { return voucherLineColumns(side); }

} // namespace qv::finance

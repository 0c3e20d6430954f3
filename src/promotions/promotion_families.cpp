/*
 * Turns four small tables of differences into complete document configurations. A Twin passes
 * through kindOfTwin to a DocKind, and both then feed familyOfTwin (list, query, settings) and
 * editConfigOf (edit window); the public functions add the windows and imports of the one kind.
 * Kinds and families are function-local statics, built at the first call and shared by reference
 * afterwards, whereas an edit configuration is built anew at each call. The code that works on a
 * document's data is promotionKindRefusal, which addPromotionKind hooks into the goods promotion's
 * save.
 */
#include "promotions/promotion_families.h"

#include "documents/doc_running.h"
#include "documents/doc_standard_rows.h"
#include "promotions/sp_djdr_gwj.h"
#include "promotions/sp_djdr_spcx.h"
#include "promotions/sp_djdr_tjsp.h"
#include "promotions/sp_djdr_zp.h"
#include "promotions/sp_gwjgl.h"
#include "promotions/sp_gwjgladd.h"
#include "promotions/sp_gwjglsz.h"
#include "promotions/sp_spcxgl.h"
#include "promotions/sp_spcxgladd.h"
#include "promotions/sp_spcxglsz.h"
#include "promotions/sp_tjspgl.h"
#include "promotions/sp_tjspgladd.h"
#include "promotions/sp_tjspglsz.h"
#include "promotions/sp_zpgl.h"
#include "promotions/sp_zpgladd.h"
#include "promotions/sp_zpglsz.h"
#include "platform/core/format.h"
#include "shell/cur_sz.h"

#include <optional>

namespace qv::promotions {

using docs::ColumnFormat;
using docs::DocColumns;
using docs::FieldKind;
using docs::HeaderField;
using docs::SettingKind;

namespace {

/// What one promotion kind has of its own; the builders below make the rest.
struct Twin {
    // The builders turn these UTF-8 literals into QStrings. The tables below fill the struct by
    // position, so a member inserted in the middle shifts the values after it in all four tables.
    const char *code;        ///< "zp": tables sp_zpb / sp_zpjlb, keys "zpgl_", windows Tsp_zpgl…
    const char *name;        ///< "赠品": menu captions, export names, number series
    const char *prefix;      ///< "PZ"
    const char *node;        ///< "05b4f1k1": the rights node of the p/q pairs
    const char *action;      ///< "xsgl_zpgl"
    const char *described;   ///< "赠品说明": the description's caption
    DocColumns ownHeader;    ///< between jsrq and the state columns
    DocColumns ownLines;     ///< between spdwmc and sptxm
    bool startingAmount = false; ///< 起步金额 and 叠加赠送 (gifts)
    bool quantity = true;        ///< a default quantity (all but vouchers)
    bool priceSource = false;    ///< the price of new lines (special prices, goods promotions)
    /// The query dialog's filter of the kind's own (叠加赠送, 促销类型), if any.
    std::optional<docs::DocQueryRow> ownQuery{};
};

// These texts are the choice items of the edit window and also what promotionKindRefusal compares
// the draft with. The query row in goodsPromotion() spells them out again, so a changed wording
// has to be changed there too.
const QString kSingle = QStringLiteral("单品促销");
const QString kFixed = QStringLiteral("固定组合");
const QString kFree = QStringLiteral("随意组合");

// Positions count here: promotedLines() and editConfigOf address dj as column 1 and je as column
// 2. A column put in before them would retitle the wrong ones.
const DocColumns kPricedLines = {{"sl", "数量", 70, ColumnFormat::Quantity, true},
                                 {"dj", "特价", 70, ColumnFormat::Price},
                                 {"je", "特价金额", 70, ColumnFormat::Amount, true},
                                 {"ydj", "原价", 70, ColumnFormat::Price},
                                 {"yh", "优惠", 70, ColumnFormat::Price},
                                 {"yje", "原金额", 70, ColumnFormat::Amount, true},
                                 {"yhe", "优惠额", 70, ColumnFormat::Amount, true}};

// Works on a copy and changes two titles only. The field names stay dj and je, so code that
// reaches the lines by field name serves both priced kinds.
DocColumns promotedLines()
{
    DocColumns c = kPricedLines;
    c[1].title = "促销价";
    c[2].title = "促销金额";
    return c;
}

// The three flags after the columns are startingAmount, quantity and priceSource. With true, true,
// false a gift gets the 起步金额 and 叠加赠送 boxes and a default quantity setting, but no choice of price
// source.
const Twin &gift()
{
    static const Twin t{"zp", "赠品", "PZ", "05b4f1k1", "xsgl_zpgl", "赠品说明",
                        {{"je", "起步金额", 70, ColumnFormat::Amount, true}, {"djzs", "叠加赠送", 60}},
                        {{"sl", "数量", 70, ColumnFormat::Quantity, true}},
                        true, true, false,
                        docs::DocQueryRow{.name = "ComboBox1", .caption = "叠加赠送", .column = "djzs",
                                          .items = {"Y", "N"}, .upperCase = true}};
    return t;
}

// All three flags are false, so of the optional settings rows in settingsOf none is added, and the
// lines go through the unpriced branch of editConfigOf. No ownQuery is given, which leaves the
// query dialog with the shared rows.
const Twin &voucher()
{
    static const Twin t{"gwj", "购物卷", "PG", "05b4f2k1", "xsgl_gwjgl", "购物卷说明",
                        {},
                        {{.field = "mz", .title = "面值", .width = 70, .format = ColumnFormat::Price, .plain = true}},
                        false, false, false};
    return t;
}

// Copies kPricedLines at the first call. That list is an ordinary global of this file, so the
// function must not be called from another file's static initialiser, where the list may not have
// been constructed yet.
const Twin &specialPrice()
{
    static const Twin t{"tjsp", "特价商品", "PT", "05b4f3k1", "xsgl_tjspgl", "特价商品说明", {}, kPricedLines,
                        false, true, true};
    return t;
}

// The header columns zsl and ze shown here are not typed totals: promotionKindRefusal works them
// out at the save. The lines have the priced layout under the promotion titles.
const Twin &goodsPromotion()
{
    static const Twin t{"spcx", "商品促销", "PC", "05b4f4k1", "xsgl_spcxgl", "商品促销说明",
                        {{"cxlx", "促销类型", 60},
                         {"zsl", "总数量", 70, ColumnFormat::Quantity},
                         {"ze", "总额", 70, ColumnFormat::Amount, true}},
                        promotedLines(),
                        false, true, true,
                        docs::DocQueryRow{.name = "ComboBox3", .caption = "促销类型", .column = "cxlx",
                                          .items = {"单品促销", "固定组合", "随意组合"}}};
    return t;
}

// Derives names and rights from the table. For gifts the document word becomes 赠品单 and the
// approval right "05b4f1k1p5z", the node followed by the pair and a "z".
DocKind kindOfTwin(const Twin &t)
{
    const QString name = QString::fromUtf8(t.name);
    DocKind k = kindOf({.code = QString::fromLatin1(t.code), .name = name, .prefix = QString::fromLatin1(t.prefix),
                        .module = QStringLiteral("销售管理"), .documentWord = name + QStringLiteral("单"),
                        .posted = false});
    const QString node = QString::fromLatin1(t.node);
    // The pairs p5 and p8 are the ones promotionTools() gives to SpeedButton60 and N60.
    // Renumbering a pair means changing both places.
    k.approveRight = node + QStringLiteral("p5z");
    k.printRight = node + QStringLiteral("p8z");
    // One arg() call fills both %1 places, since QString replaces each occurrence of the lowest
    // marker. For gifts the topic ends in 赠品\赠品管理.
    k.helpTopic = QStringLiteral("销售管理\\POS商品管理\\%1\\%1管理").arg(name);
    return k;
}

// Puts the kind's own columns between the period and the shared state columns, of which jbrxm is
// left out. A gift therefore reads djbh, sm, ksrq, jsrq, je, djzs and then the states; a voucher
// has nothing in the middle.
DocColumns headerColumnsOf(const Twin &t)
{
    DocColumns c = {{"djbh", "单据编号", 88}, {"sm", t.described, 150}, {"ksrq", "开始日期", 110},
                    {"jsrq", "结束日期", 110}};
    c << t.ownHeader << docs::withoutColumns(docs::stateColumns(), {QStringLiteral("jbrxm")});
    return c;
}

// The goods columns come first and barcode and remark last for all kinds; what lies between is the
// Twin's. For a voucher that is the single column mz.
DocColumns lineColumnsOf(const Twin &t)
{
    DocColumns c = {{"spbh", "商品编号", 60}, {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                    {"spflmc", "分类名称", 80}, {"spdwmc", "单位", 40}};
    c << t.ownLines << DocColumns{{"sptxm", "条码", 90}, {"bz", "备注", 150}};
    return c;
}

/// The edit window every promotion shares; `scheme` gives the lines' number
/// of the unpriced kinds, the priced ones have lines at a special price.
docs::DocEditConfig editConfigOf(const Twin &t, const DocKind &kind, const docs::LineScheme &scheme = {})
{
    // The order of the steps below is the order of the fields in the window. Description, period
    // and number come first, then the gift's two boxes if wanted, then the remark.
    docs::DocEditConfig c;
    c.kind = kind;
    c.captionAdd = QStringLiteral("添加") + kind.name;
    c.captionUpdate = QStringLiteral("修改") + kind.name;
    c.captionLook = QStringLiteral("查看") + kind.name;
    HeaderField description = docs::headerField(QStringLiteral("Edit99"), QString::fromUtf8(t.described),
                                                QStringLiteral("sm"), FieldKind::Text, 1);
    // The item name is the one the settings row for the required description uses in settingsOf;
    // the two must stay equal.
    description.item = QStringLiteral("sm");
    description.label = QStringLiteral("Label99");
    description.width = 174;
    c.fields << description << docs::periodFields(1)
             << docs::headerField(QStringLiteral("Edit6"), QStringLiteral("单据编号"), QStringLiteral("djbh"),
                                  FieldKind::Number, 1);
    // The starting amount is stored in the header column je but has the item name "qbje", again
    // the name of its settings row. Column and item differ on purpose here, so neither can be used
    // for the other.
    if (t.startingAmount) {
        HeaderField amount = docs::headerField(QStringLiteral("Edit98"), QStringLiteral("起步金额"),
                                               QStringLiteral("je"), FieldKind::Money, 2);
        amount.money = docs::MoneyRule::Unlimited;
        amount.item = QStringLiteral("qbje");
        amount.label = QStringLiteral("Label98");
        c.fields << amount
                 << docs::headerField(QStringLiteral("CheckBox1"), QStringLiteral("叠加赠送"), QStringLiteral("djzs"),
                                      FieldKind::Flag, 2);
    }
    HeaderField remark = docs::headerField(QStringLiteral("Edit10"), QStringLiteral("备注"), QStringLiteral("bz"),
                                           FieldKind::Text, 2);
    remark.width = 174;
    c.fields << remark;
    c.totalColumn.clear(); // the header has no total
    c.party = docs::PartyRole::partner();
    c.lines.kind = kind;
    // A priced kind must have at least three own line columns, because titles 1 and 2 are read
    // from them: 特价 and 特价金额, or 促销价 and 促销金额. Its scheme argument is not used; the unpriced kinds
    // need theirs, as it says which number a line carries.
    if (t.priceSource) {
        c.lines.specialPriced(t.ownLines.at(1).title, t.ownLines.at(2).title);
    } else {
        c.lines.unpriced(scheme);
        c.lines.goodsPickerMode = 1;
    }
    c.lines.defaultQuantity = QStringLiteral("1");
    c.lines.rowHighlight = true;
    // 导入 ends without a word on a refused pending line; the other line buttons tell it
    c.quietPendingRefusal = docs::LineAction::Import;
    const QString n = QStringLiteral("N");
    c.fixedColumns = {{QStringLiteral("sfsh"), n}, {QStringLiteral("sfzf"), n}};
    c.askNegative = false;
    return c;
}

/// The settings window: 必填项, [默认项 数量], [单价], 光标位置, 保存完单据后.
docs::DocSettingsConfig settingsOf(const Twin &t, const DocKind &kind)
{
    using docs::DocSettingsRow;
    docs::DocSettingsConfig c;
    c.prefix = kind.settingsPrefix;
    c.helpTopic = kind.helpTopic;
    // A reference to the list inside c, so rows appended to r land in the result. Optional rows
    // are added in between, which keeps the shared order whatever the flags are.
    QList<DocSettingsRow> &r = c.rows;
    r << DocSettingsRow{.item = "sm", .kind = SettingKind::Flag, .caption = QString::fromUtf8(t.described),
                        .requiredName = "CheckBox1", .requiredCaption = QString::fromUtf8(t.described)};
    if (t.startingAmount)
        r << DocSettingsRow{.item = "qbje", .kind = SettingKind::Flag, .caption = "起步金额",
                            .requiredName = "CheckBox2", .requiredCaption = "起步金额"};
    if (t.quantity)
        r << DocSettingsRow{.item = "sl", .kind = SettingKind::Quantity, .caption = "数量", .widget = "Edit92",
                            .label = "数量", .defaultValue = "1", .aboveZero = true};
    // The value stored is the third text of an option, not its caption. The default "6" is 商品零售价,
    // and the option captioned "0" is stored as "7". The button numbers run on into the groups
    // below (1 to 7, 8 and 9, 10 to 12), so no name occurs twice in the window.
    if (t.priceSource)
        r << DocSettingsRow{.item = "dj", .kind = SettingKind::Choice, .caption = "单价", .widget = "GroupBox4",
                            .label = "单价", .defaultValue = "6",
                            .options = {{"RadioButton1", "商品成本价", "1"},
                                        {"RadioButton2", "商品进价", "2"},
                                        {"RadioButton3", "商品报价", "3"},
                                        {"RadioButton4", "商品最低报价", "4"},
                                        {"RadioButton5", "商品批发价", "5"},
                                        {"RadioButton6", "商品零售价", "6"},
                                        {"RadioButton7", "0", "7"}}};
    r << DocSettingsRow{.item = "gbwz", .kind = SettingKind::Choice, .caption = "光标位置", .widget = "GroupBox2",
                        .label = "光标位置", .defaultValue = "1",
                        .options = {{"RadioButton8", "商品编号框", "1"}, {"RadioButton9", "条码框", "2"}}}
      << DocSettingsRow{.item = "bcwdjh", .kind = SettingKind::Choice, .caption = "保存完单据后",
                        .widget = "GroupBox5", .label = "保存完单据后", .defaultValue = "3",
                        .options = {{"RadioButton10", "开新单", "1"},
                                    {"RadioButton11", "打印", "2"},
                                    {"RadioButton12", "无操作", "3"}}};
    return c;
}

/// 单据编号, 备注%, the description%, 审核, 作废 and the two period ranges.
docs::DocQueryConfig queryOf(const Twin &t, const DocKind &kind)
{
    // The assignment to rows replaces whatever rows the general query brought, so it has to come
    // before the rows appended below it.
    docs::DocQueryConfig c = docs::queryOver(kind);
    c.rows = {docs::DocQueryRow{.name = "Edit1", .caption = "单据编号", .column = "djbh",
                                .match = docs::QueryMatch::Equals, .upperCase = true},
              docs::DocQueryRow{.name = "Edit2", .caption = "备注%", .column = "bz", .match = docs::QueryMatch::Contains},
              docs::DocQueryRow{.name = "Edit3", .caption = QString::fromUtf8(t.described) + QStringLiteral("%"),
                                .column = "sm", .match = docs::QueryMatch::Contains}};
    // An optional row sits between the text boxes and the flags. Gifts filter on djzs here and
    // goods promotions on cxlx; the other two kinds skip the step.
    if (t.ownQuery)
        c.rows << *t.ownQuery;
    c.runningCaption = QString::fromUtf8(t.name) + QStringLiteral("状态");
    // Start and end of the period are filtered separately, each by a range of its own: one pair of
    // pickers on ksrq, the other on jsrq.
    c.rows << docs::flagQueryRows() << docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", "开始日期", "ksrq")
           << docs::dateRangeRow("DateTimePicker5", "DateTimePicker6", "结束日期", "jsrq");
    return c;
}

/// The family every promotion shares: list, columns, tool bar, query, settings.
docs::DocFamily familyOfTwin(const Twin &t, const DocKind &kind)
{
    // Fills what can be derived from the table and the kind. Import, edit configuration, list
    // window and settings dialog are still to be set, which the four public family functions do
    // before the result is kept.
    docs::DocFamily f = docs::familyOf(kind, QString::fromLatin1(t.action));
    f.headerColumns = headerColumnsOf(t);
    f.lineColumns = lineColumnsOf(t);
    f.list.tools = promotionTools();
    f.list.borderIcons = false; // single border, no border icons
    // The tool bar is the same for all kinds and names its rights by pair alone; this node is what
    // makes them the rights of one kind.
    f.list.rightsNode = QString::fromLatin1(t.node);
    f.list.capitalTotal.printed = false;
    f.list.doneColumn.clear();
    // 打印 ends without a word when the preview fails
    f.list.printFailure = qv::OnFailure::ignored();
    f.query = queryOf(t, kind);
    f.settings = settingsOf(t, kind);
    return f;
}

/// The goods promotion's header beyond the special price's: the kind
/// (GroupBox4) and, for a free combination only, 组合数量 (Edit30, the
/// stored zsl); the grid hides the quantities and amounts of a free
/// combination; zsl and ze are the kind rules' (promotionKindRefusal).
void addPromotionKind(docs::DocEditConfig &c)
{
    // Must run on a configuration from editConfigOf, since the new fields are placed after its
    // number box Edit6.
    HeaderField kindField = docs::headerField(QStringLiteral("GroupBox4"), QStringLiteral("促销类型"),
                                              QStringLiteral("cxlx"), FieldKind::Choice, 2);
    kindField.items = {kSingle, kFixed, kFree};
    // Names pair with the items by position, not by number: 单品促销 is RadioButton3, 固定组合
    // RadioButton1 and 随意组合 RadioButton2. Sorting either list alone would swap the kinds.
    kindField.choiceNames = {QStringLiteral("RadioButton3"), QStringLiteral("RadioButton1"),
                             QStringLiteral("RadioButton2")};
    kindField.alwaysRequired = true;
    // A text field although it holds a number: promotionKindRefusal parses it and has its own
    // messages for empty, non-numeric and too small input. It is shown for a free combination
    // alone, so for the other kinds zsl has to come from the lines.
    HeaderField count = docs::headerField(QStringLiteral("Edit30"), QStringLiteral("组合数量"), QStringLiteral("zsl"),
                                          FieldKind::Text, 2);
    count.label = QStringLiteral("Label30");
    count.alwaysRequired = true;
    count.shownWhen = {docs::FieldCondition::fieldIs(QStringLiteral("GroupBox4"), kFree)};
    docs::insertFieldsAfter(c.fields, QStringLiteral("Edit6"), {kindField, count});
    // Announces the two columns that the rules put into draft.columns.
    c.computedColumns = {QStringLiteral("zsl"), QStringLiteral("ze")};
    c.lineColumnRules = {{QStringLiteral("GroupBox4"), kFree,
                          {QStringLiteral("sl"), QStringLiteral("je"), QStringLiteral("yje"), QStringLiteral("yhe")}}};
    c.savedLinesShown = true;
    c.lines.scheme.zeroQuantityRefused = false; // the kinds say what a quantity must be
    // the kinds also say how many lines there must be: a promotion without
    // lines gets its kind's message ("…应该为一笔!"), not the frame's
    c.linesRequired = false;
    // More than a test: the draft is passed by reference, and on success the rules leave the
    // totals in it and, for a free combination, zeros in its lines. Database and answerer are not
    // needed.
    c.checks << docs::DocCheck{docs::DocCheck::At::Questions,
                               [](QSqlDatabase, docs::DocDraft &draft, const docs::DocAnswerer &) {
                                   return promotionKindRefusal(draft);
                               }};
}

} // namespace

// Takes the branch of the chosen kind, returns the first refusal met, and sets both totals at the
// end, so a refusal leaves draft.columns as it was. Example for a fixed combination: two lines of
// sl 2 and 3 with je 10 and 12 give zsl 5 and ze 22.
std::optional<qv::Refusal> promotionKindRefusal(docs::DocDraft &draft)
{
    const QString kind = draft.value(QStringLiteral("GroupBox4"));
    // A reference, not a copy: the zeros written for a free combination go into the draft itself.
    QList<QVariantMap> &lines = draft.lines;
    // Adds the cells as they are and leaves rounding to the caller, so the total is rounded once
    // and not line by line. A missing cell or one that is not a number counts as 0.
    const auto sum = [&lines](const char *column) {
        double total = 0;
        for (const QVariantMap &line : std::as_const(lines))
            total += line.value(QString::fromLatin1(column)).toDouble();
        return total;
    };
    double zsl = 0;
    double ze = 0;
    if (kind == kSingle || kind == kFixed) {
        if (kind == kSingle && lines.size() != 1)
            return qv::Refusal(QStringLiteral("促销类型为单品促销的商品信息应该为一笔!"));
        if (kind == kFixed && lines.size() <= 1)
            return qv::Refusal(QStringLiteral("促销类型为固定组合的商品信息应该为多笔!"));
        for (int i = 0; i < lines.size(); ++i)
            if (qv::roundByMask(lines[i].value(QStringLiteral("sl")).toDouble(), cur_sz.sl) == 0)
                return qv::Refusal(QStringLiteral("商品编号") + lines[i].value(QStringLiteral("spbh")).toString()
                                       + QStringLiteral("的数量要大于零!"),
                                   {}, i);
        zsl = qv::roundByMask(sum("sl"), cur_sz.sl);
        ze = qv::roundByMask(sum("je"), cur_sz.je);
    } else if (kind == kFree) {
        if (lines.size() <= 1)
            return qv::Refusal(QStringLiteral("促销类型为随意组合的商品信息应该为多笔!"));
        const QString box = QStringLiteral("Edit30");
        const QString text = draft.value(box);
        if (text.isEmpty())
            return qv::Refusal(QStringLiteral("组合数量不能为空!"), box);
        bool ok = false;
        const double typed = qv::parseNumber(text, &ok);
        if (!ok)
            return qv::Refusal(QStringLiteral("您输入的不是小数类型的组合数量!"), box);
        // Rounding comes before the test for zero, so a number too small for the quantity format
        // is refused: under a two-decimal format 0.004 becomes 0. The rounded text goes back into
        // the draft before the test and stays there even when the value is refused.
        zsl = qv::roundByMask(typed, cur_sz.sl);
        draft.values.insert(box, qv::formatFloat(cur_sz.sl, zsl));
        if (zsl <= 0)
            return qv::Refusal(QStringLiteral("组合数量要大于零!"), box);
        // The first line can be read because fewer than two lines have been refused above. Both
        // sides are rounded to the price format before they are compared, which makes != usable on
        // doubles: under two decimals 9.999 and 10.001 both count as 10. The check precedes the
        // zeroing, so unequal prices leave the lines untouched.
        const double price = qv::roundByMask(lines.first().value(QStringLiteral("dj")).toDouble(), cur_sz.dj);
        for (const QVariantMap &line : std::as_const(lines))
            if (qv::roundByMask(line.value(QStringLiteral("dj")).toDouble(), cur_sz.dj) != price)
                return qv::Refusal(QStringLiteral("促销类型为随意组合的每款商品的促销价应该相等!"));
        // a free combination is priced by the counter from the picks: its
        // lines keep no quantity and no amount
        for (QVariantMap &line : lines)
            for (const char *column : {"sl", "je", "yje", "yhe"})
                line.insert(QString::fromLatin1(column), QStringLiteral("0"));
        // The amounts of the lines are 0 by now, so the total is taken from the rounded quantity
        // and price. With 3 in Edit30 and a price of 10 it is 30.
        ze = qv::roundByMask(zsl * price, cur_sz.je);
    } else {
        // Reached when no kind is chosen and for any text other than the three constants.
        return qv::Refusal(QStringLiteral("请选择促销类型!"));
    }
    draft.columns.insert(QStringLiteral("zsl"), qv::decimalText(zsl, cur_sz.sl));
    draft.columns.insert(QStringLiteral("ze"), qv::decimalText(ze, cur_sz.je));
    return std::nullopt;
}

QList<docs::ListTool> promotionTools()
{
    using docs::ListTool;
    // Makes a tool from a widget name and a rights pair, leaving the other two members empty.
    auto t = [](const char *name, const char *pair) {
        return ListTool{QString::fromLatin1(name), {}, QString::fromLatin1(pair), {}};
    };
    // Several entries share a pair and so stand or fall together: p4 covers four buttons, and p9,
    // q1 and q4 two menu items each. SpeedButton9, SpeedButton78 and SpeedButton_wgl have an empty
    // pair and name no right.
    return {t("SpeedButton66", "p4"), t("SpeedButton1", "p4"), t("SpeedButton2", "p1"), t("SpeedButton3", "p2"),
            t("SpeedButton4", "p3"),  t("SpeedButton5", "p4"), t("SpeedButton82", "p4"), t("SpeedButton60", "p5"),
            t("SpeedButton7", "p6"),  t("SpeedButton8", "p7"), t("N60", "p8"),          t("N61", "p9"),
            t("N611", "p9"),          t("SpeedButton9", ""),   t("N62", "q1"),          t("N63", "q1"),
            t("N64", "q2"),           t("SpeedButton78", ""),  t("SpeedButton12", "q3"), t("N7", "q4"),
            t("N9", "q4"),            t("SpeedButton_wgl", "")};
}

// The import lambda calls giftFamily() when it runs, not while the kind is being built. This
// matters because giftFamily() needs giftKind() for its own construction; a direct call here would
// enter a static that is still being initialised. The other three kinds follow the same pattern.
const DocKind &giftKind()
{
    static const DocKind k = [] {
        DocKind k = kindOfTwin(gift());
        k.openEditWindow = docs::editWindowOf(sp_zpgladd_frm);
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(giftFamily(), w); };
        return k;
    }();
    return k;
}

const DocKind &voucherKind()
{
    static const DocKind k = [] {
        DocKind k = kindOfTwin(voucher());
        k.openEditWindow = docs::editWindowOf(sp_gwjgladd_frm);
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(voucherFamily(), w); };
        return k;
    }();
    return k;
}

const DocKind &specialPriceKind()
{
    static const DocKind k = [] {
        DocKind k = kindOfTwin(specialPrice());
        k.openEditWindow = docs::editWindowOf(sp_tjspgladd_frm);
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(specialPriceFamily(), w); };
        return k;
    }();
    return k;
}

const DocKind &goodsPromotionKind()
{
    static const DocKind k = [] {
        DocKind k = kindOfTwin(goodsPromotion());
        k.openEditWindow = docs::editWindowOf(sp_spcxgladd_frm);
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(goodsPromotionFamily(), w); };
        return k;
    }();
    return k;
}

// Passes no line scheme, as the priced branch of editConfigOf does not read one.
docs::DocEditConfig specialPriceEditConfig() { return editConfigOf(specialPrice(), specialPriceKind()); }

docs::DocEditConfig goodsPromotionEditConfig()
{
    // The shared window comes first and the kind's additions second, because addPromotionKind
    // looks for a field that must already be there.
    docs::DocEditConfig c = editConfigOf(goodsPromotion(), goodsPromotionKind());
    addPromotionKind(c);
    return c;
}

// quantityOnly matches the gift's single own line column, sl.
docs::DocEditConfig giftEditConfig() { return editConfigOf(gift(), giftKind(), docs::LineScheme::quantityOnly()); }

docs::DocEditConfig voucherEditConfig()
{
    // faceValue matches the voucher's own line column mz, as quantityOnly does for the gift's sl.
    return editConfigOf(voucher(), voucherKind(), docs::LineScheme::faceValue());
}

// Builds the kind first, through the argument of familyOfTwin, and then the family around it. The
// reference stays valid until the program ends, so callers may keep it.
const docs::DocFamily &giftFamily()
{
    static const docs::DocFamily f = [] {
        docs::DocFamily f = familyOfTwin(gift(), giftKind());
        f.import = giftImport();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_zp_frm>();
        // The function itself is stored, not its result, so the edit configuration is not built
        // along with the family.
        f.edit = giftEditConfig;
        f.openList = docs::mdiWindowOf(sp_zpgl_frm);
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_zpglsz_frm>();
        return f;
    }();
    return f;
}

const docs::DocFamily &voucherFamily()
{
    static const docs::DocFamily f = [] {
        docs::DocFamily f = familyOfTwin(voucher(), voucherKind());
        f.import = voucherImport();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_gwj_frm>();
        f.edit = voucherEditConfig;
        f.openList = docs::mdiWindowOf(sp_gwjgl_frm);
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_gwjglsz_frm>();
        return f;
    }();
    return f;
}

const docs::DocFamily &specialPriceFamily()
{
    static const docs::DocFamily f = [] {
        docs::DocFamily f = familyOfTwin(specialPrice(), specialPriceKind());
        f.import = specialPriceImport();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_tjsp_frm>();
        f.edit = specialPriceEditConfig;
        f.openList = docs::mdiWindowOf(sp_tjspgl_frm);
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_tjspglsz_frm>();
        return f;
    }();
    return f;
}

// Differs from the special prices in its import, windows and edit configuration; the kind rules
// arrive through goodsPromotionEditConfig alone.
const docs::DocFamily &goodsPromotionFamily()
{
    static const docs::DocFamily f = [] {
        docs::DocFamily f = familyOfTwin(goodsPromotion(), goodsPromotionKind());
        f.import = goodsPromotionImport();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_spcx_frm>();
        f.edit = goodsPromotionEditConfig;
        f.openList = docs::mdiWindowOf(sp_spcxgl_frm);
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_spcxglsz_frm>();
        return f;
    }();
    return f;
}

// The first call builds each family and its kind. A further promotion kind needs its own line here
// besides its table, kind and family functions.
void registerPromotionFamilies()
{
    docs::registerFamily(giftFamily());
    docs::registerFamily(voucherFamily());
    docs::registerFamily(specialPriceFamily());
    docs::registerFamily(goodsPromotionFamily());
}

} // namespace qv::promotions

/*
 * Builds the row descriptions that settings windows and query dialogs are made from; it returns
 * plain data and runs no SQL itself. A PartnerWords value carries the partner's wording, so the
 * same builders serve customers, suppliers and other partners. standardSettings assembles a whole
 * settings configuration from a shape, while the query functions return groups of rows that a
 * caller joins onto the table setup from queryOver. The fixed lists and statements below are
 * shared by both sides and never change.
 */
#include "documents/doc_standard_rows.h"

#include "shell/doc_kind.h"

namespace qv::docs {

namespace {

// Settings defaults and query conditions use the same statements, so a register offers the same
// names in the same order in both. These constants are set up at program start; calling the
// builders from another file's static initialiser could find them not yet constructed.
const QString kSettlementSql = QStringLiteral("select jzfs from sp_jzfsb order by jzfs");
const QString kCurrencySql = QStringLiteral("select bbmc from sp_bbyhlb order by bbmc");
const QString kWarehouseSql = QStringLiteral("select ckmc from sp_ckb order by ckmc");
const QStringList kFlags{QStringLiteral("Y"), QStringLiteral("N")};

} // namespace

PartnerWords customerWords() { return {QStringLiteral("客户"), QStringLiteral("收款"), customerCheckTexts()}; }
// The money word is empty, so moneySwitch must stay off with these words: the switch row would get
// an empty caption and the bare label 管理.
PartnerWords partnerWords() { return {QStringLiteral("往来单位"), QString(), partnerCheckTexts()}; }

PartnerWords supplierWords() { return {QStringLiteral("供应商"), QStringLiteral("付款"), supplierCheckTexts()}; }

// Appends rows in display order, leaving out whole blocks by the shape's switches. The words
// supply both the partner captions and the partner checks, so one shape cannot mix two kinds of
// partner.
DocSettingsConfig standardSettings(const StandardSettings &shape)
{
    const QString partner = shape.words.partner;
    DocSettingsConfig c;
    c.prefix = shape.prefix;
    c.helpTopic = shape.helpTopic;
    c.partner = shape.words.checks;
    QList<DocSettingsRow> &r = c.rows;
    r << DocSettingsRow{.item = "jbr", .kind = SettingKind::Staff, .caption = "经办人", .requiredName = "CheckBox1",
                        .requiredCaption = "经办人", .widget = "Edit1", .label = "经办人编号",
                        .pickerName = "SpeedButton5", .nameBox = "Edit2", .nameLabel = "经办人姓名"};
    // The item is a parameter because families keep their department under different setting
    // names; the widget names stay the same for all of them.
    if (shape.department)
        r << DocSettingsRow{.item = shape.departmentItem, .kind = SettingKind::Department,
                            .caption = shape.departmentCaption, .requiredName = "CheckBox2",
                            .requiredCaption = shape.departmentCaption, .widget = "Edit25",
                            .label = shape.departmentCaption, .pickerName = "SpeedButton11"};
    // The caption doubles as the switch for this row. No required check box is given, so the
    // warehouse has only a default here.
    if (!shape.warehouseCaption.isEmpty())
        r << DocSettingsRow{.item = "ckmc", .kind = SettingKind::Register, .caption = shape.warehouseCaption,
                            .widget = "ComboBox120", .label = shape.warehouseCaption, .listSql = kWarehouseSql,
                            .optionalList = shape.warehouseListOptional};
    // These five rows come or go together. With 客户 the boxes are labelled 客户编号 and 客户名称. The
    // contact row has no widget: it can be made required but has no default to enter.
    if (shape.partner) {
    r << DocSettingsRow{.item = "wldw", .kind = SettingKind::Partner, .caption = partner, .requiredName = "CheckBox3",
                        .requiredCaption = partner, .widget = "Edit3", .label = partner + QStringLiteral("编号"),
                        .pickerName = "SpeedButton6", .nameBox = "Edit4",
                        .nameLabel = partner + QStringLiteral("名称")}
      << DocSettingsRow{.item = "lxr", .kind = SettingKind::Flag, .caption = "联系人", .requiredName = "CheckBox4",
                        .requiredCaption = "联系人"}
      << DocSettingsRow{.item = "hsl", .kind = SettingKind::Rate, .caption = "税率(%)", .requiredName = "CheckBox5",
                        .requiredCaption = "税率(%)", .widget = "Edit91", .label = "税率%"}
      << DocSettingsRow{.item = "jzfs", .kind = SettingKind::Register, .caption = "结帐方式",
                        .requiredName = "CheckBox6", .requiredCaption = "结帐方式", .widget = "ComboBox2",
                        .label = "结帐方式", .listSql = kSettlementSql}
      << DocSettingsRow{.item = "bbmc", .kind = SettingKind::Register, .caption = "交易币别",
                        .requiredName = "CheckBox7", .requiredCaption = "交易币别", .widget = "ComboBox93",
                        .label = "交易币别", .listSql = kCurrencySql, .currency = true, .labelName = "Label93"};
    }
    // Added even when the partner block is left out; the rows then follow the warehouse, the
    // department or the staff row, whichever came last.
    r << shape.afterCurrency;
    r << DocSettingsRow{.item = "sl", .kind = SettingKind::Quantity, .caption = "数量", .widget = "Edit92",
                        .label = "数量", .defaultValue = "0", .negativeAsks = shape.negativeAsks,
                        .negativeQuestion = shape.negativeQuestion};
    // Each option is widget name, caption and value, and defaultPrice refers to the value: the
    // usual "2" means 商品进价. The seventh option shows the caption 0, but its value is "7".
    QList<SettingOption> prices{{"RadioButton1", "商品成本价", "1"}, {"RadioButton2", "商品进价", "2"},
                                {"RadioButton3", "商品报价", "3"},   {"RadioButton4", "商品最低报价", "4"},
                                {"RadioButton5", "商品批发价", "5"}, {"RadioButton6", "商品零售价", "6"},
                                {"RadioButton7", "0", "7"}};
    // Value "8" exists only with stockCost, so a shape whose defaultPrice is "8" must set that
    // too.
    if (shape.stockCost)
        prices << SettingOption{"RadioButton20", "库存成本价", "8"};
    r << DocSettingsRow{.item = "dj", .kind = SettingKind::Choice, .caption = "单价", .widget = "GroupBox4",
                        .label = "单价", .defaultValue = shape.defaultPrice, .options = prices};
    if (shape.discount) {
        QList<SettingOption> rules{{"RadioButton21", "不打折", "1"},
                                   {"RadioButton22", "统一折扣为", "2"},
                                   {"RadioButton23", "优先使用商品折扣", "3"},
                                   {"RadioButton24", QStringLiteral("优先使用%1折扣").arg(partner), "4"}};
        // Moves only the position: the values 1, 2, 3, 4 become 1, 3, 4, 2. Each value travels
        // with its option, so settings already stored keep their meaning.
        if (shape.uniformDiscountLast)
            rules.move(1, rules.size() - 1);
        r << DocSettingsRow{.item = "zk", .kind = SettingKind::Discount, .caption = "折扣", .widget = "GroupBox6",
                            .label = "折扣", .options = rules};
    }
    // The switch is worded as closing: value "1" stands for management turned off. With 收款 the
    // option reads 关闭收款管理.
    if (shape.moneySwitch)
        r << DocSettingsRow{.item = "cw", .kind = SettingKind::Switch, .caption = shape.words.money,
                            .widget = "GroupBox7", .label = shape.words.money + QStringLiteral("管理"),
                            .options = {{"CheckBox53", QStringLiteral("关闭%1管理").arg(shape.words.money), "1"}}};
    r << DocSettingsRow{.item = "gbwz", .kind = SettingKind::Choice, .caption = "光标位置", .widget = "GroupBox2",
                        .label = "光标位置", .defaultValue = "1",
                        .options = {{"RadioButton8", "商品编号框", "1"}, {"RadioButton9", "条码框", "2"}}}
      << DocSettingsRow{.item = "bcwdjh", .kind = SettingKind::Choice, .caption = "保存完单据后", .widget = "GroupBox5",
                        .label = "保存完单据后", .defaultValue = "3",
                        .options = {{"RadioButton10", "开新单", "1"},
                                    {"RadioButton11", "打印", "2"},
                                    {"RadioButton12", "无操作", "3"}}};
    return c;
}

// The staff rows are joined in the middle, which keeps them between the partner and the settlement
// method. Captions ending in % mark the conditions that match a part of the text.
QList<DocQueryRow> partnerQueryRows(const PartnerWords &words)
{
    const QString partner = words.partner;
    return QList<DocQueryRow>{
        {.name = "Edit1", .caption = "单据编号", .column = "djbh", .upperCase = true},
        {.name = "Edit2", .caption = "备注%", .column = "bz", .match = QueryMatch::Contains},
        {.name = "Edit3", .caption = partner + QStringLiteral("编号"), .column = "wldwbh",
         .picker = QueryPicker::Partner, .pickerName = "SpeedButton3"},
        {.name = "Edit4", .caption = partner + QStringLiteral("名称%"), .column = "wldwmc",
         .match = QueryMatch::Contains},
    } + staffQueryRows() + QList<DocQueryRow>{
        {.name = "ComboBox92", .caption = "结帐方式", .column = "jzfs", .listSql = kSettlementSql},
        {.name = "ComboBox93", .caption = "交易币别", .column = "bbmc", .listSql = kCurrencySql, .currency = true,
         .labelName = "Label93"},
    };
}

// Kept apart from the partner rows so that a dialog without a partner can use it alone. A dialog
// that already takes partnerQueryRows has these rows and must not add them again.
QList<DocQueryRow> staffQueryRows()
{
    return {
        {.name = "Edit5", .caption = "经办人编号", .column = "jbrbh", .picker = QueryPicker::Staff,
         .pickerName = "SpeedButton4"},
        {.name = "Edit6", .caption = "经办人姓名", .column = "jbrxm"},
    };
}

// Both columns hold Y or N, so the choices are a fixed list rather than a statement.
QList<DocQueryRow> flagQueryRows()
{
    return {
        {.name = "ComboBox51", .caption = "审核", .column = "sfsh", .items = kFlags, .upperCase = true},
        {.name = "ComboBox2", .caption = "作废", .column = "sfzf", .items = kFlags, .upperCase = true},
    };
}

// onLines puts these conditions on the line table, whereas the other row groups here test header
// columns.
QList<DocQueryRow> goodsQueryRows(const PartnerWords &words)
{
    return {
        {.name = "Edita01", .caption = "商品编号", .column = "spbh", .onLines = true, .picker = QueryPicker::Goods,
         .pickerName = "SpeedButtona01"},
        {.name = "Edita02", .caption = "商品名称%", .column = "spmc", .match = QueryMatch::Contains, .onLines = true},
        {.name = "Edita03", .caption = "商品规格%", .column = "spgg", .match = QueryMatch::Contains, .onLines = true},
        {.name = "Edita04", .caption = words.partner + QStringLiteral("料号%"), .column = "wldwlh",
         .match = QueryMatch::Contains, .onLines = true},
    };
}

DocQueryRow dateRangeRow(const char *from, const char *to, const QString &caption, const char *column)
{
    return {.name = from, .caption = caption, .column = column, .match = QueryMatch::DateRange, .toName = to};
}

// Prefix matching is what includes the departments below: picking code 01 also finds 0102. It
// relies on a lower department's code beginning with its parent's.
DocQueryRow departmentQueryRow(const QString &caption)
{
    return {.name = "Edit25", .caption = caption, .column = "bmbh", .match = QueryMatch::Prefix,
            .picker = QueryPicker::Department, .pickerName = "SpeedButton7", .readOnly = true};
}

// The box takes a list of names, so its text can be malformed; with the caption 出库仓库 the refusal
// reads 出库仓库不规范!
DocQueryRow warehouseQueryRow(const QString &caption)
{
    return {.name = "ComboBox120", .caption = caption, .column = "ckmc", .match = QueryMatch::NameList,
            .picker = QueryPicker::Warehouses, .pickerName = "SpeedButton81", .pickerCaption = "多仓库",
            .pickerColour = "olive", .listSql = kWarehouseSql, .refusal = caption + QStringLiteral("不规范!")};
}

// Works on its own copy, so the caller's configuration stays as it was. The column should be the
// done flag that the picker itself goes by, sfone or sftwo.
DocQueryConfig withExecution(DocQueryConfig config, const QString &column)
{
    config.executionColumn = column;
    return config;
}

// Families with tables of their own get no fixed condition, and their queries cover every number
// in the table.
DocQueryConfig queryOver(const DocKind &kind)
{
    DocQueryConfig c;
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    if (kind.sharedTables) {
        // The %1 is left unfilled here as the place of the parameter's name; the pattern, such as
        // CJ%, travels separately as a bound value. Condition and value must be set together, one
        // value for each placeholder.
        c.fixedCondition = QStringLiteral("djbh like :%1");
        c.fixedValues = {kind.numberPattern()};
    }
    return c;
}

} // namespace qv::docs

#include "stock/stock_adjust.h"

#include "documents/doc_standard_rows.h"
#include "registers/sp_kctzyy.h"
#include "shell/pickers.h"
#include "stock/sp_djdr_kctz.h"
#include "stock/sp_djdr_spdb.h"
#include "stock/sp_kctzgl.h"
#include "stock/sp_kctzgladd.h"
#include "stock/sp_kctzglfind.h"
#include "stock/sp_kctzglsz.h"
#include "stock/sp_spdbgl.h"
#include "stock/sp_spdbgladd.h"
#include "stock/sp_spdbglfind.h"
#include "stock/sp_spdbglsz.h"

namespace qv::stock {

using docs::DocEditConfig;
using docs::FieldKind;
using docs::HeaderField;

namespace {

const QString kWarehouses = QStringLiteral("select ckmc from sp_ckb order by ckmc");
const QString kReasons = QStringLiteral("select kctzyy from sp_kctzyyb order by kctzyy");

const DocKind &kindOfShift(const StockShift &shift)
{
    if (shift.ownKind)
        return shift.ownKind();
    return shift.transfer ? stockTransferKind() : stockAdjustmentKind();
}

/// The receiving warehouse ComboBox121 (rkckmc, its code rkckbh), always required.
HeaderField receivingWarehouseField(const QString &caption)
{
    HeaderField f = docs::warehouseField(caption);
    f.name = QStringLiteral("ComboBox121");
    f.button = QStringLiteral("SpeedButton121");
    f.column = QStringLiteral("rkckmc");
    f.codeColumn = QStringLiteral("rkckbh");
    f.registerCodeColumn = QStringLiteral("ckbh");
    f.item = QStringLiteral("rkckmc");
    return f;
}

} // namespace

const StockShift &StockShift::adjustment()
{
    static const StockShift s{"kctz", "库存调整", "KM", "06a9f1", "kcgl_kctzgl", "调整日期", "调整仓库",
                              "库存调整原因", false,
                              docs::registerPick(sp_kctzyyselect_frm, &Tsp_kctzyy::kctzyy),
                              docs::chooserPick(sp_find_kctzyy_select_frm),
                              [] { qv::freePicker(sp_find_kctzyy_select_frm); }};
    return s;
}

const StockShift &StockShift::transfers()
{
    static const StockShift s{"spdb", "商品调拨", "KB", "06a8f1", "kcgl_spdbgl", "调拨日期", "出库仓库", "入库仓库",
                              true, {}, {}, {}};
    return s;
}

DocKind stockShiftKind(const StockShift &shift)
{
    DocKind k = kindOf({.code = shift.code, .name = shift.name, .prefix = shift.prefix, .module = "库存管理",
                        .rights = shift.rights, .documentWord = QString::fromUtf8(shift.name) + QStringLiteral("单"),
                        .tables = {}});
    k.movesStock = true;
    k.movesBothWays = true;
    // the negative-stock check: the adjustment's signed lines into its
    // warehouse; the transfer's out of its issuing warehouse and into its
    // receiving one, whatever the warning switch says
    k.stockSign = shift.transfer ? -1 : 1;
    if (shift.transfer) {
        k.stockLegs = {{QStringLiteral("ckbh"), QStringLiteral("ckmc"), -1, {}},
                       {QStringLiteral("rkckbh"), QStringLiteral("rkckmc"), 1, {}}};
        k.stockCheckAlways = true;
    }
    k.negativeLineQuestions = DocKind::NegativeLineQuestions::None;
    return k;
}

const DocKind &stockAdjustmentKind()
{
    static const DocKind k = docs::withEditWindowClass(stockShiftKind(StockShift::adjustment()), sp_kctzgladd_frm,
                                                       stockAdjustmentFamily);
    return k;
}

const DocKind &stockTransferKind()
{
    static const DocKind k = docs::withEditWindowClass(stockShiftKind(StockShift::transfers()), sp_spdbgladd_frm,
                                                       stockTransferFamily);
    return k;
}

DocEditConfig stockEditStart(const DocKind &kind, const QString &dateCaption)
{
    DocEditConfig c = docs::partnerEditConfig(kind, docs::PartyRole::partner(), dateCaption);
    // no partner block: the date, staff, number and remark of the shared header
    const QStringList kept{QStringLiteral("kdrq"), QStringLiteral("jbrbh"), QStringLiteral("jbrxm"),
                           QStringLiteral("djbh"), QStringLiteral("bz")};
    c.fields.removeIf([&kept](const HeaderField &f) { return !kept.contains(f.column); });
    c.lines.discountColumn = false;
    c.lines.sourceLink = false;
    c.lines.stockPrice = true;
    c.lines.goodsPickerMode = 2;
    // no partner: no partner's article numbers on the lines
    const QString itemNumber = QStringLiteral("wldwlh");
    c.lines.fields.removeIf([&itemNumber](const docs::DocLineField &f) { return f.name == itemNumber; });
    c.lines.columns.removeIf([&itemNumber](const docs::DocLineColumn &f) { return f.field == itemNumber; });
    c.lineSources = {docs::LineSource::stock(QStringLiteral("N3"), 2)};
    c.fixedColumns.remove(QStringLiteral("sfone"));
    c.askNegative = false;
    return c;
}

DocEditConfig stockShiftEditConfig(const StockShift &shift)
{
    DocEditConfig c = stockEditStart(kindOfShift(shift), QString::fromUtf8(shift.date));
    HeaderField second;
    if (shift.transfer) {
        second = receivingWarehouseField(QString::fromUtf8(shift.second));
        c.sameWarehouseRefusal = QStringLiteral("出库仓库与入库仓库不能为相同的仓库!");
    } else {
        second = docs::registerField(QStringLiteral("ComboBox13"), QString::fromUtf8(shift.second),
                                     QStringLiteral("kctzyy"), 1, QStringLiteral("SpeedButton13"),
                                     QStringLiteral("sp_kctzyyb"), shift.pickReason);
        second.item = QStringLiteral("kctzyy");
        c.hints = {{QStringLiteral("Label2"), QStringLiteral("数量填入正值代表增加库存,负值代表减少库存"), 2}};
    }
    docs::insertFieldsAfter(c.fields, QStringLiteral("Edit6"),
                            {docs::warehouseField(QString::fromUtf8(shift.warehouse)), second});
    c.lines.defaultPriceSource = QStringLiteral("6");
    c.lines.negativeAllowed = !shift.transfer;
    return c;
}

DocEditConfig stockAdjustmentEditConfig() { return stockShiftEditConfig(StockShift::adjustment()); }
DocEditConfig stockTransferEditConfig() { return stockShiftEditConfig(StockShift::transfers()); }

docs::DocQueryRow receivingWarehouseQueryRow(const QString &caption)
{
    docs::DocQueryRow in = docs::warehouseQueryRow(caption);
    in.name = QStringLiteral("ComboBox121");
    in.pickerName = QStringLiteral("SpeedButton121");
    in.column = QStringLiteral("rkckmc");
    return in;
}

docs::DocQueryConfig stockQuery(const DocKind &kind, const char *numberBox, const char *remarkBox,
                                const QList<docs::DocQueryRow> &own, const char *date)
{
    docs::DocQueryConfig c = docs::queryOver(kind);
    c.rows << docs::DocQueryRow{.name = numberBox, .caption = "单据编号", .column = "djbh",
                                .match = docs::QueryMatch::Equals, .upperCase = true}
           << docs::DocQueryRow{.name = remarkBox, .caption = "备注%", .column = "bz",
                                .match = docs::QueryMatch::Contains}
           << own << docs::flagQueryRows() << docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", date, "kdrq");
    return c;
}

docs::DocQueryConfig stockShiftQuery(const StockShift &shift)
{
    const QString warehouse = QString::fromUtf8(shift.warehouse), second = QString::fromUtf8(shift.second);
    QList<docs::DocQueryRow> own{docs::warehouseQueryRow(warehouse)};
    if (shift.transfer) {
        own << receivingWarehouseQueryRow(second);
    } else {
        docs::DocQueryRow reasons{.name = "ComboBox13", .caption = second, .column = "kctzyy",
                                  .match = docs::QueryMatch::NameList, .picker = docs::QueryPicker::Chooser,
                                  .pickerName = "SpeedButton82", .pickerCaption = "多原因", .listSql = kReasons,
                                  .upperCase = true, .refusal = second + QStringLiteral("不规范!")};
        reasons.choose = shift.chooseReasons;
        reasons.freeChooser = shift.freeChooser;
        own << reasons;
    }
    return stockQuery(kindOfShift(shift), "Edit6", "Edit10", own, shift.date);
}

docs::StandardSettings stockSettingsStart(const DocKind &kind, const QString &warehouse, const QString &defaultPrice)
{
    docs::StandardSettings s;
    s.prefix = kind.code + QStringLiteral("gl_");
    s.helpTopic = kind.helpTopic;
    s.words = docs::partnerWords();
    s.partner = false;
    s.warehouseCaption = warehouse;
    s.stockCost = true;
    s.defaultPrice = defaultPrice;
    s.discount = false;
    return s;
}

docs::DocImportConfig stockImport(const DocKind &kind, const QString &workbook, bool negativeQuantity)
{
    return {.windowName = QStringLiteral("sp_djdr_%1_frm").arg(kind.code), .templateFile = workbook,
            .negativeQuantity = negativeQuantity, .stockPrice = true, .discount = false, .countRowEnds = true};
}

docs::DocSettingsConfig stockShiftSettings(const StockShift &shift)
{
    docs::StandardSettings s =
        stockSettingsStart(kindOfShift(shift), QString::fromUtf8(shift.warehouse), QStringLiteral("6"));
    s.negativeAsks = !shift.transfer;
    s.negativeQuestion = QStringLiteral("输入的数量为负数,代表商品出库,是否真的要保存?");
    const QString second = QString::fromUtf8(shift.second);
    if (shift.transfer)
        s.afterCurrency = {docs::DocSettingsRow{.item = "rkckmc", .kind = docs::SettingKind::Register,
                                                .caption = second, .widget = "ComboBox121", .label = second,
                                                .listSql = kWarehouses, .optionalList = true,
                                                .differentFrom = "ckmc",
                                                .sameRefusal = "出库仓库与入库仓库不能为相同的仓库!"}};
    else
        s.afterCurrency = {docs::DocSettingsRow{.item = "kctzyy", .kind = docs::SettingKind::Register,
                                                .caption = second, .requiredName = "CheckBox13",
                                                .requiredCaption = second, .widget = "ComboBox13", .label = second,
                                                .listSql = kReasons}};
    return docs::standardSettings(s);
}

docs::DocFamily stockListFamily(const DocKind &kind, const QString &menuAction, const char *date,
                                const char *warehouse, const docs::DocColumns &second)
{
    constexpr auto A = docs::ColumnFormat::Amount;
    docs::DocFamily f = docs::familyOf(kind, menuAction);
    const docs::DocColumns head{{"djbh", "单据编号", 88}, {"kdrq", date, 70}, {"ckmc", warehouse, 80}};
    f.headerColumns = head + second + docs::DocColumns{{"ze", "总额", 70, A, true}} + docs::stateColumns();
    f.lineColumns = docs::lineColumns(nullptr, nullptr, nullptr, false, false);
    return f;
}

docs::DocFamily stockShiftFamily(const StockShift &shift, std::function<docs::DocEditConfig()> edit)
{
    const docs::DocColumns second = shift.transfer ? docs::DocColumns{{"rkckmc", shift.second, 80}}
                                                   : docs::DocColumns{{"kctzyy", shift.second, 100}};
    docs::DocFamily f = stockListFamily(kindOfShift(shift), QString::fromLatin1(shift.menuAction), shift.date,
                                        shift.warehouse, second);
    f.edit = std::move(edit);
    f.query = stockShiftQuery(shift);
    f.settings = stockShiftSettings(shift);
    f.import = stockImport(kindOfShift(shift), QString::fromUtf8(shift.transfer ? "商品调拨单.xls" : "库存调整.xls"),
                           !shift.transfer);
    return f;
}

const docs::DocFamily &stockAdjustmentFamily()
{
    static const docs::DocFamily f = docs::withWindowClasses<Tsp_kctzglfind_frm, Tsp_kctzglsz_frm, Tsp_djdr_kctz_frm>(
        stockShiftFamily(StockShift::adjustment(), stockAdjustmentEditConfig), sp_kctzgl_frm);
    return f;
}

const docs::DocFamily &stockTransferFamily()
{
    static const docs::DocFamily f = docs::withWindowClasses<Tsp_spdbglfind_frm, Tsp_spdbglsz_frm, Tsp_djdr_spdb_frm>(
        stockShiftFamily(StockShift::transfers(), stockTransferEditConfig), sp_spdbgl_frm);
    return f;
}

} // namespace qv::stock

#include "purchase/purchase_queries.h"

#include "purchase/purchase_kinds.h"

namespace qv::purchase {

using docs::DocQueryConfig;
using docs::DocQueryRow;
using docs::QueryMatch;
using docs::QueryPicker;

namespace {

const QString kSettlementSql = QStringLiteral("select jzfs from sp_jzfsb order by jzfs");
const QString kCurrencySql = QStringLiteral("select bbmc from sp_bbyhlb order by bbmc");
const QString kWarehouseSql = QStringLiteral("select ckmc from sp_ckb order by ckmc");
const QStringList kFlags{QStringLiteral("Y"), QStringLiteral("N")};

QList<DocQueryRow> headRows()
{
    return {
        {.name = "Edit1", .caption = "单据编号", .column = "djbh", .upperCase = true},
        {.name = "Edit2", .caption = "备注%", .column = "bz", .match = QueryMatch::Contains},
        {.name = "Edit3", .caption = "供应商编号", .column = "wldwbh", .picker = QueryPicker::Partner,
         .pickerName = "SpeedButton3"},
        {.name = "Edit4", .caption = "供应商名称%", .column = "wldwmc", .match = QueryMatch::Contains},
        {.name = "Edit5", .caption = "经办人编号", .column = "jbrbh", .picker = QueryPicker::Staff,
         .pickerName = "SpeedButton4"},
        {.name = "Edit6", .caption = "经办人姓名", .column = "jbrxm"},
        {.name = "ComboBox92", .caption = "结帐方式", .column = "jzfs", .listSql = kSettlementSql},
        {.name = "ComboBox93", .caption = "交易币别", .column = "bbmc", .listSql = kCurrencySql, .currency = true,
         .labelName = "Label93"},
    };
}

QList<DocQueryRow> flagAndGoodsRows()
{
    return {
        {.name = "ComboBox51", .caption = "审核", .column = "sfsh", .items = kFlags, .upperCase = true},
        {.name = "ComboBox2", .caption = "作废", .column = "sfzf", .items = kFlags, .upperCase = true},
        {.name = "Edita01", .caption = "商品编号", .column = "spbh", .onLines = true, .picker = QueryPicker::Goods,
         .pickerName = "SpeedButtona01"},
        {.name = "Edita02", .caption = "商品名称%", .column = "spmc", .match = QueryMatch::Contains, .onLines = true},
        {.name = "Edita03", .caption = "商品规格%", .column = "spgg", .match = QueryMatch::Contains, .onLines = true},
        {.name = "Edita04", .caption = "供应商料号%", .column = "wldwlh", .match = QueryMatch::Contains,
         .onLines = true},
    };
}

DocQueryRow dates(const char *from, const char *to, const char *caption, const char *column)
{
    return {.name = from, .caption = caption, .column = column, .match = QueryMatch::DateRange, .toName = to};
}

DocQueryConfig tables(const DocKind &kind)
{
    DocQueryConfig c;
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    return c;
}

} // namespace

DocQueryConfig receiptQuery()
{
    DocQueryConfig c = tables(receiptKind());
    // Receipts share their table with returns and exchanges.
    c.fixedCondition = QStringLiteral("djbh like :%1");
    c.fixedValues = {receiptKind().numberPattern()};
    c.rows = headRows();
    c.rows << DocQueryRow{.name = "ComboBox120", .caption = "入库仓库", .column = "ckmc",
                          .match = QueryMatch::NameList, .picker = QueryPicker::Warehouses,
                          .pickerName = "SpeedButton81", .pickerCaption = "多仓库", .listSql = kWarehouseSql,
                          .refusal = "入库仓库不规范!"}
           << DocQueryRow{.name = "Edit77", .caption = "供应商单号%", .column = "wldwdh",
                          .match = QueryMatch::Contains};
    c.rows << flagAndGoodsRows() << dates("DateTimePicker1", "DateTimePicker2", "进货日期", "kdrq")
           << dates("DateTimePicker3", "DateTimePicker4", "付款期限", "fkqx");
    return c;
}

DocQueryConfig orderQuery()
{
    DocQueryConfig c = tables(orderKind());
    c.rows = headRows();
    c.rows << flagAndGoodsRows() << dates("DateTimePicker1", "DateTimePicker2", "订单日期", "kdrq")
           << dates("DateTimePicker5", "DateTimePicker6", "计划到货日期", "jhdhrq")
           << dates("DateTimePicker3", "DateTimePicker4", "付款期限", "fkqx");
    return c;
}

DocQueryConfig requisitionQuery()
{
    DocQueryConfig c = tables(requisitionKind());
    c.rows = headRows();
    c.rows << DocQueryRow{.name = "Edit25", .caption = "申请部门", .column = "bmbh", .match = QueryMatch::Prefix,
                          .picker = QueryPicker::Department, .pickerName = "SpeedButton7", .readOnly = true};
    c.rows << flagAndGoodsRows() << dates("DateTimePicker1", "DateTimePicker2", "申请日期", "kdrq")
           << dates("DateTimePicker5", "DateTimePicker6", "计划到货日期", "jhdhrq");
    return c;
}

DocQueryConfig withExecution(DocQueryConfig config)
{
    config.executionColumn = QStringLiteral("sfone");
    return config;
}

} // namespace qv::purchase

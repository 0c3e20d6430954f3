#include "sales/sales_queries.h"

#include "sales/sales_kinds.h"

namespace qv::sales {

using docs::DocQueryConfig;
using docs::DocQueryRow;
using docs::QueryMatch;
using docs::QueryPicker;

namespace {

const QString kSettlementSql = QStringLiteral("select jzfs from sp_jzfsb order by jzfs");
const QString kCurrencySql = QStringLiteral("select bbmc from sp_bbyhlb order by bbmc");
const QStringList kFlags{QStringLiteral("Y"), QStringLiteral("N")};

DocQueryRow dates(const char *from, const char *to, const char *caption, const char *column)
{
    return {.name = from, .caption = caption, .column = column, .match = QueryMatch::DateRange, .toName = to};
}

} // namespace

DocQueryConfig orderQuery()
{
    DocQueryConfig c;
    c.headerTable = orderKind().headerTable;
    c.lineTable = orderKind().lineTable;
    c.rows = {
        {.name = "Edit1", .caption = "单据编号", .column = "djbh", .upperCase = true},
        {.name = "Edit2", .caption = "备注%", .column = "bz", .match = QueryMatch::Contains},
        {.name = "Edit3", .caption = "客户编号", .column = "wldwbh", .picker = QueryPicker::Partner,
         .pickerName = "SpeedButton3"},
        {.name = "Edit4", .caption = "客户名称%", .column = "wldwmc", .match = QueryMatch::Contains},
        {.name = "Edit5", .caption = "经办人编号", .column = "jbrbh", .picker = QueryPicker::Staff,
         .pickerName = "SpeedButton4"},
        {.name = "Edit6", .caption = "经办人姓名", .column = "jbrxm"},
        {.name = "ComboBox92", .caption = "结帐方式", .column = "jzfs", .listSql = kSettlementSql},
        {.name = "ComboBox93", .caption = "交易币别", .column = "bbmc", .listSql = kCurrencySql, .currency = true,
         .labelName = "Label93"},
        {.name = "Edit67", .caption = "客户单号%", .column = "wldwdh", .match = QueryMatch::Contains},
        {.name = "ComboBox51", .caption = "审核", .column = "sfsh", .items = kFlags, .upperCase = true},
        {.name = "ComboBox2", .caption = "作废", .column = "sfzf", .items = kFlags, .upperCase = true},
        dates("DateTimePicker1", "DateTimePicker2", "订单日期", "kdrq"),
        dates("DateTimePicker3", "DateTimePicker4", "出货期限", "fkqx"),
        {.name = "Edita01", .caption = "商品编号", .column = "spbh", .onLines = true, .picker = QueryPicker::Goods,
         .pickerName = "SpeedButtona01"},
        {.name = "Edita02", .caption = "商品名称%", .column = "spmc", .match = QueryMatch::Contains, .onLines = true},
        {.name = "Edita03", .caption = "商品规格%", .column = "spgg", .match = QueryMatch::Contains, .onLines = true},
        {.name = "Edita04", .caption = "客户料号%", .column = "wldwlh", .match = QueryMatch::Contains,
         .onLines = true},
    };
    return c;
}

DocQueryConfig withExecution(DocQueryConfig config)
{
    config.executionColumn = QStringLiteral("sfone");
    return config;
}

} // namespace qv::sales

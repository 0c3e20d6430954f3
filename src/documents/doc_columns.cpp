/*
 * Declares the column runs that document grids share and derives field lists from them. The fixed
 * runs are built once and handed out by reference, while moneyColumns and lineColumns assemble a
 * new list from their arguments. gridFormatsOf then filters a family's header and line columns by
 * format, sum and plain flag into comma-joined field names, so a column's formatting is changed in
 * its declaration and nowhere else in this code. The remaining functions edit copies of column
 * lists or field texts and leave their input alone.
 */
#include "documents/doc_columns.h"

namespace qv::docs {

const DocColumns &goodsColumns()
{
    // Built on the first call and shared by reference afterwards; lineColumns copies it before
    // adding to it.
    static const DocColumns c = {{"spbh", "商品编号", 60},
                                 {"spmc", "商品名称", 150},
                                 {"spgg", "商品规格", 80},
                                 {"spflmc", "分类名称", 80},
                                 {"spdwmc", "单位", 40}};
    return c;
}

const DocColumns &addressColumns()
{
    static const DocColumns c = {{"dz", "地址", 150}, {"yb", "邮编", 40}, {"dh", "座机", 105}, {"shouji", "手机", 100}};
    return c;
}

const DocColumns &contactColumns()
{
    static const DocColumns c = {{"lxr_xm", "联系人", 60},
                                 {"lxr_bm", "联系人部门", 60},
                                 {"lxr_lxdh", "联系人座机", 105},
                                 {"lxr_shouji", "联系人手机", 100}};
    return c;
}

const DocColumns &salesmenColumns()
{
    static const DocColumns c = {{"zrxm", "业务员1", 60},
                                 {"kfyxm", "业务员2", 60},
                                 {"gdyxm", "业务员3", 60},
                                 {"ywyxm", "业务员4", 60},
                                 {"bmmc", "所属部门", 60}};
    return c;
}

DocColumns moneyColumns(const char *amountTitle, const char *voucherTitle, int voucherWidth)
{
    // Only the amount is summed; the voucher column keeps the default Text format, so its number
    // is shown as stored.
    return {{"zffs", "支付方式", 60},
            {"zhmc", "帐户名称", 60},
            {"cxyje", amountTitle, 70, ColumnFormat::Amount, true},
            {"cwdh", voucherTitle, voucherWidth}};
}

const DocColumns &stateColumns()
{
    static const DocColumns c = {{"sfsh", "审核", 40},      {"shrxm", "审核人", 50},   {"sfzf", "作废", 40},
                                 {"zfrxm", "作废人", 50},   {"jbrxm", "经办人", 50},   {"czyxm", "操作员", 50},
                                 {"czrq", "操作日期", 110}, {"shrq", "审核日期", 110}, {"zfrq", "作废日期", 110},
                                 {"bz", "备注", 150}};
    return c;
}

DocColumns lineColumns(const char *itemNumberTitle, const char *executedField, const char *executedTitle,
                       bool sourceNumber, bool discount)
{
    // This is a copy, so the appends below do not reach the shared goods list.
    DocColumns c = goodsColumns();
    c << DocColumn{"sl", "数量", 70, ColumnFormat::Quantity, true};
    // The executed and the remaining quantity come as a pair: a null executedField drops both.
    if (executedField)
        c << DocColumn{executedField, executedTitle, 70, ColumnFormat::Quantity, true}
          << DocColumn{"hssl", "还剩数量", 70, ColumnFormat::Quantity, true};
    c << DocColumn{"dj", "单价", 70, ColumnFormat::Price};
    if (discount)
        c << DocColumn{"zk", "折扣", 60, ColumnFormat::Common};
    c << DocColumn{"je", "金额", 70, ColumnFormat::Amount, true} << DocColumn{"sptxm", "条码", 110};
    // A null title means the family has no such column, not a column without a heading.
    if (itemNumberTitle)
        c << DocColumn{"wldwlh", itemNumberTitle, 100};
    if (sourceNumber)
        c << DocColumn{"yddh", "源单单号", 105};
    c << DocColumn{"bz", "备注", 150};
    return c;
}

QString fieldsOf(const DocColumns &columns, ColumnFormat format, bool summedOnly)
{
    QStringList out;
    // With Amount, a summed "je" and an unsummed "ze" give "ze,je" or, with summedOnly, just "je",
    // if they stand in that order.
    for (const DocColumn &c : columns)
        if (c.format == format && (c.summed || !summedOnly))
            out << c.field;
    return out.join(QLatin1Char(','));
}

DocColumns withoutColumns(const DocColumns &columns, const QStringList &left)
{
    DocColumns out;
    for (const DocColumn &c : columns)
        if (!left.contains(c.field))
            out.append(c);
    return out;
}

DocColumns withColumnAfter(const DocColumns &columns, const QString &field, const DocColumn &column)
{
    DocColumns out = columns;
    int at = 0;
    // Without a match the loop ends with at equal to the size. In a list of 3, a match at index 1
    // inserts at 2, while no match gives min(4, 3) = 3, the end.
    while (at < out.size() && out.at(at).field != field)
        ++at;
    out.insert(qMin(at + 1, int(out.size())), column);
    return out;
}

QString plainFieldsOf(const DocColumns &columns)
{
    QStringList out;
    for (const DocColumn &c : columns)
        if (c.plain)
            out << c.field;
    return out.join(QLatin1Char(','));
}

QString withoutFields(const QString &fields, const QString &left)
{
    // Skipping empty parts makes an empty text a list of no fields instead of one nameless field.
    QStringList out = fields.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &f : left.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.removeAll(f);
    return out.join(QLatin1Char(','));
}

QString joinFields(const QString &a, const QString &b)
{
    // Only fields of b are tested for repeats; a repeat already inside a stays.
    QStringList out = a.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &f : b.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!out.contains(f))
            out << f;
    return out.join(QLatin1Char(','));
}

GridFormats gridFormatsOf(const DocColumns &headers, const DocColumns &lines)
{
    GridFormats f;
    // The plain lists include the summed fields too: a summed amount appears in both headerAmounts
    // and headerSums.
    f.headerAmounts = fieldsOf(headers, ColumnFormat::Amount);
    f.headerSums = fieldsOf(headers, ColumnFormat::Amount, true);
    f.headerCommon = fieldsOf(headers, ColumnFormat::Common);
    f.headerQuantities = fieldsOf(headers, ColumnFormat::Quantity);
    f.headerQuantitySums = fieldsOf(headers, ColumnFormat::Quantity, true);
    f.lineQuantities = fieldsOf(lines, ColumnFormat::Quantity);
    f.linePrices = fieldsOf(lines, ColumnFormat::Price);
    f.lineAmounts = fieldsOf(lines, ColumnFormat::Amount);
    f.lineCommon = fieldsOf(lines, ColumnFormat::Common);
    f.lineCommonSums = fieldsOf(lines, ColumnFormat::Common, true);
    f.linePlain = plainFieldsOf(lines);
    return f;
}

} // namespace qv::docs

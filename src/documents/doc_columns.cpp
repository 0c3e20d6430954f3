#include "documents/doc_columns.h"

namespace qv::docs {

QString fieldsOf(const DocColumns &columns, ColumnFormat format, bool summedOnly)
{
    QStringList out;
    for (const DocColumn &c : columns)
        if (c.format == format && (c.summed || !summedOnly))
            out << QString::fromUtf8(c.field);
    return out.join(QLatin1Char(','));
}

DocColumns withoutColumns(const DocColumns &columns, const QStringList &left)
{
    DocColumns out;
    for (const DocColumn &c : columns)
        if (!left.contains(QString::fromUtf8(c.field)))
            out.append(c);
    return out;
}

QString joinFields(const QString &a, const QString &b)
{
    QStringList out = a.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &f : b.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!out.contains(f))
            out << f;
    return out.join(QLatin1Char(','));
}

GridFormats gridFormatsOf(const DocColumns &headers, const DocColumns &lines)
{
    GridFormats f;
    f.headerAmounts = fieldsOf(headers, ColumnFormat::Amount);
    f.headerSums = fieldsOf(headers, ColumnFormat::Amount, true);
    f.headerCommon = fieldsOf(headers, ColumnFormat::Common);
    f.lineQuantities = fieldsOf(lines, ColumnFormat::Quantity);
    f.linePrices = fieldsOf(lines, ColumnFormat::Price);
    f.lineAmounts = fieldsOf(lines, ColumnFormat::Amount);
    f.lineCommon = fieldsOf(lines, ColumnFormat::Common);
    return f;
}

} // namespace qv::docs

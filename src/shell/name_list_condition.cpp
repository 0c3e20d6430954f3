/*
 * Turns a typed filter text into an SQL condition on one column. Both functions choose the mode by
 * the separator found, and refuse a badly enclosed list before touching `where`, so a false result
 * leaves it unchanged. Typed text travels only as bound values, while `column` becomes part of the
 * statement and must therefore be a column name from the code.
 */
#include "shell/name_list_condition.h"

#include <algorithm>

namespace qv {

bool nameListCondition(SqlWhere &where, const QString &column, const QString &text)
{
    if (text.isEmpty())
        return true;
    QString separator, compare, join;
    // The slash is tested first, so in "/a\b/" the backslash is part of the name.
    if (text.contains(QLatin1Char('/'))) {
        separator = QStringLiteral("/");
        compare = column + QStringLiteral(" = :%");
        join = QStringLiteral(" or ");
    } else if (text.contains(QLatin1Char('\\'))) {
        // Exclusions need "and": joined with "or", two different names would let every non-null
        // value through.
        separator = QStringLiteral("\\");
        compare = column + QStringLiteral(" <> :%");
        join = QStringLiteral(" and ");
    } else {
        where.raw(column + QStringLiteral(" = :%1"), {text});
        return true;
    }
    if (!text.startsWith(separator) || !text.endsWith(separator))
        return false;
    const QStringList names = text.split(separator, Qt::SkipEmptyParts);
    if (names.isEmpty()) {
        // "/" or "//" names only the empty name: rows where the column is empty
        where.raw(column + QStringLiteral(" = :%1"), {QString(QLatin1String(""))});
        return true;
    }
    QStringList parts;
    QVariantList values;
    // Placeholders count from 1 in step with the values: "/A/B/" on column c gives "(c = :%1 or c
    // = :%2)". The parentheses keep the "or" apart from other conditions.
    for (const QString &name : names) {
        values << name;
        parts << compare + QString::number(values.size());
    }
    where.raw(QLatin1Char('(') + parts.join(join) + QLatin1Char(')'), values);
    return true;
}

bool kindListCondition(SqlWhere &where, const QString &column, const QString &text, const QList<std::pair<QString, QString>> &kinds)
{
    if (text.isEmpty())
        return true;
    const bool any = text.contains(QLatin1Char('/'));
    if (!any && !text.contains(QLatin1Char('\\'))) {
        auto it = std::find_if(kinds.cbegin(), kinds.cend(), [&text](const auto &k) { return k.first == text; });
        if (it == kinds.cend())
            where.raw(QStringLiteral("1=2"), {});
        else
            where.raw(column + QStringLiteral(" like :%1"), {it->second + QLatin1Char('%')});
        return true;
    }
    const QChar separator = any ? QLatin1Char('/') : QLatin1Char('\\');
    if (!text.startsWith(separator) || !text.endsWith(separator))
        return false;
    const QStringList names = text.split(separator, Qt::SkipEmptyParts);
    QStringList parts;
    QVariantList values;
    // Walking `kinds` instead of the typed names drops unknown names and makes a repeated one
    // count once.
    for (const auto &[name, prefix] : kinds) {
        if (!names.contains(name))
            continue;
        values << prefix + QLatin1Char('%');
        parts << column + (any ? QStringLiteral(" like :%") : QStringLiteral(" not like :%")) +
                     QString::number(values.size());
    }
    // Without this test an empty list would add "()", which is not valid SQL.
    if (!parts.isEmpty())
        where.raw(QLatin1Char('(') + parts.join(any ? QStringLiteral(" or ") : QStringLiteral(" and ")) +
                      QLatin1Char(')'),
                  values);
    return true;
}

} // namespace qv

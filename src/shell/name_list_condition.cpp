#include "shell/name_list_condition.h"

namespace qv {

bool nameListCondition(SqlWhere &where, const QString &column, const QString &text)
{
    if (text.isEmpty())
        return true;
    QString separator, compare, join;
    if (text.contains(QLatin1Char('/'))) {
        separator = QStringLiteral("/");
        compare = column + QStringLiteral(" = :%");
        join = QStringLiteral(" or ");
    } else if (text.contains(QLatin1Char('\\'))) {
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
    for (const QString &name : names) {
        values << name;
        parts << compare + QString::number(values.size());
    }
    where.raw(QLatin1Char('(') + parts.join(join) + QLatin1Char(')'), values);
    return true;
}

} // namespace qv

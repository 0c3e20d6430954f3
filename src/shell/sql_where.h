#pragma once
// A WHERE builder whose values are always bound parameters; the column names
// are the callers' own literals.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <utility>

namespace qv {

/// The LIKE pattern that matches `text` literally (its \, % and _ escaped),
/// for patterns the program builds from its own keys and codes.
inline QString likeLiteral(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return text;
}

/// Builds " where a = :p1 and b like :p2 …" from the filled boxes; an empty
/// box adds nothing. Text typed into a box that matches part of a column
/// (contains(), prefix()) keeps the LIKE meaning of its % and _: the value is
/// still bound, so nothing typed can change the statement.
class SqlWhere {
public:
    void equals(const QString &column, const QString &value)
    {
        if (!value.isEmpty())
            add(column + QStringLiteral(" = "), value);
    }
    /// column like '%typed%'
    void contains(const QString &column, const QString &typed)
    {
        if (!typed.isEmpty())
            add(column + QStringLiteral(" like "), QLatin1Char('%') + typed + QLatin1Char('%'));
    }
    /// column like 'typed%'
    void prefix(const QString &column, const QString &typed)
    {
        if (!typed.isEmpty())
            add(column + QStringLiteral(" like "), typed + QLatin1Char('%'));
    }
    /// column >= the day (from its midnight on)
    void fromDay(const QString &column, const QDate &day) { add(column + QStringLiteral(" >= "), day.startOfDay()); }
    /// column < the day after `day`, so `day` is included whole
    void throughDay(const QString &column, const QDate &day)
    {
        add(column + QStringLiteral(" < "), day.addDays(1).startOfDay());
    }

    /// column like 'code%' with the code matched literally: a tree code the
    /// program picked selects its node and the nodes below.
    void startsWith(const QString &column, const QString &code)
    {
        if (!code.isEmpty())
            add(column + QStringLiteral(" like "), likeLiteral(code) + QLatin1Char('%'));
    }
    /// column >= low and/or column <= high (bounds swapped when high < low);
    /// an invalid QVariant leaves its side open.
    void range(const QString &column, const QVariant &low, const QVariant &high)
    {
        QVariant lo = low, hi = high;
        if (lo.isValid() && hi.isValid() && hi.toDouble() <= lo.toDouble())
            std::swap(lo, hi);
        if (lo.isValid())
            add(column + QStringLiteral(" >= "), lo);
        if (hi.isValid())
            add(column + QStringLiteral(" <= "), hi);
    }
    /// A condition of the caller's own text whose values are named ":%1",
    /// ":%2" … in order; they become bound parameters.
    void raw(QString condition, const QVariantList &values)
    {
        for (int i = values.size(); i >= 1; --i) {
            const QString name = QStringLiteral("p%1").arg(m_params.size() + i);
            condition.replace(QStringLiteral(":%") + QString::number(i), QLatin1Char(':') + name);
        }
        for (int i = 0; i < values.size(); ++i)
            m_params.insert(QStringLiteral("p%1").arg(m_params.size() + 1), values[i]);
        m_parts << condition;
    }
    /// Birthdays (month and day of a date column, years ignored) from `from`
    /// to `to` inclusive; a window that passes the year end (20 Dec to 5 Jan)
    /// wraps round it.
    void dayOfYearWindow(const QString &column, const QDate &from, const QDate &to)
    {
        const QString key = QStringLiteral("(extract(month from %1) * 100 + extract(day from %1))").arg(column);
        const int lo = from.month() * 100 + from.day();
        const int hi = to.month() * 100 + to.day();
        if (lo <= hi)
            raw(key + QStringLiteral(" between :%1 and :%2"), {lo, hi});
        else
            raw(QStringLiteral("(") + key + QStringLiteral(" >= :%1 or ") + key + QStringLiteral(" <= :%2)"), {lo, hi});
    }

    /// Empty, or " where " followed by the conditions.
    QString text() const
    {
        return m_parts.isEmpty() ? QString() : QStringLiteral(" where ") + m_parts.join(QStringLiteral(" and "));
    }
    /// The conditions joined by " and ", without " where ".
    QString conditions() const { return m_parts.join(QStringLiteral(" and ")); }
    bool isEmpty() const { return m_parts.isEmpty(); }
    const QVariantMap &params() const { return m_params; }

private:
    void add(const QString &lhs, const QVariant &value)
    {
        const QString name = QStringLiteral("p%1").arg(m_params.size() + 1);
        m_parts << lhs + QLatin1Char(':') + name;
        m_params.insert(name, value);
    }
    QStringList m_parts;
    QVariantMap m_params;
};

} // namespace qv

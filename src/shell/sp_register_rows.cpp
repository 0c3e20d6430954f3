/*
 * Turns a map of column names and values into an insert or update with bound values, and returns
 * the row as the database stored it, defaults included, in the form showStoredRow takes to place
 * it in an open dataset.
 */
#include "shell/sp_register_rows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace qv {

namespace {

QVariantMap rowOf(QSqlQuery &q)
{
    QVariantMap out;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        out.insert(rec.fieldName(i), q.value(i));
    return out;
}

} // namespace

// The map's single walk fills columns, marks and parameters together, so they stay paired. {bmbh:
// "01", bmmc: "A"} gives "(bmbh, bmmc) values (:v0, :v1)". Only the values are bound; table and
// column names go into the text as they are.
QVariantMap insertRow(QSqlDatabase db, const QString &table, const QVariantMap &values)
{
    QStringList cols, marks;
    QVariantMap params;
    int i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
        cols << it.key();
        marks << QStringLiteral(":v%1").arg(i);
        params.insert(QStringLiteral("v%1").arg(i), it.value());
    }
    QSqlQuery q = exec(db,
                       QStringLiteral("insert into %1 (%2) values (%3) returning *")
                           .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       params);
    q.next();
    return rowOf(q);
}

QVariantMap updateRowById(QSqlDatabase db, const QString &table, const QVariant &id, const QVariantMap &values)
{
    QStringList sets;
    QVariantMap params;
    int i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
        sets << QStringLiteral("%1 = :v%2").arg(it.key()).arg(i);
        params.insert(QStringLiteral("v%1").arg(i), it.value());
    }
    // The key has a placeholder name of its own, apart from v0, v1 and so on, so it can't collide
    // with a value, even if the map sets a column called id.
    params.insert(QStringLiteral("id"), id);
    const QString sql = QStringLiteral("update %1 set %2 where id = :id returning *").arg(table, sets.join(QStringLiteral(", ")));
    QSqlQuery q = exec(db, sql, params);
    // An update that matches no row is no error to the database; the empty result is the only sign
    // of it.
    if (!q.next())
        throw DbError(QStringLiteral("the row was deleted meanwhile"), sql, QString());
    return rowOf(q);
}

void showStoredRow(Dataset *ds, const QVariantMap &row, bool append)
{
    if (!ds || !ds->isOpen())
        return;
    if (append)
        ds->append();
    else
        ds->edit();
    // stored as posted, untracked; the other rows are left as they are (an
    // import showing its 20 000th row does not walk the 19 999 before it)
    ds->setStoredRow(row);
}

} // namespace qv

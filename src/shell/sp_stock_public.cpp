/*
 * Builds and runs the query that lists the goods a document would push below zero in a warehouse,
 * and fetches a stock cost price from the database. Each leg becomes one grouped subquery over its
 * header and lines; their union is set against sp_spkcb and filtered on the resulting quantity.
 * The overloads taking a database first learn which goods tables exist and then hand over to the
 * text builder, which needs no connection. The price half pairs a routine that throws with one
 * that turns the refusal into a message and "N".
 */
#include "shell/sp_stock_public.h"

#include "platform/core/messages.h"
#include "platform/db/refusal.h"
#include "shell/sp_public_unit.h"

#include <QHash>
#include <QMutex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <exception>
#include <utility>

namespace {

// A tssx_sql fragment with its table alias "hh." put to `alias`.
QString fragment(int index, const QString &alias)
{
    // The replace works on a copy, so the shared fragment keeps its "hh." alias for the next
    // caller.
    QString s = tssx_sql[size_t(index)];
    return s.replace(QStringLiteral("hh."), alias, Qt::CaseInsensitive);
}

} // namespace

QString negativeStockSql(const QList<NegativeStockSource> &legs, bool hasGoods, bool hasUnits)
{
    // legs.first() below needs at least one leg, so an empty list has to stop here.
    if (legs.isEmpty())
        throw qv::DbError(QStringLiteral("no stock legs"), QString(), QString());
    // The sign is pasted into the SQL as an operator and cannot be bound, so nothing but these two
    // characters may pass.
    for (const NegativeStockSource &leg : legs)
        if (leg.sign != QLatin1String("+") && leg.sign != QLatin1String("-"))
            throw qv::DbError(QStringLiteral("invalid stock sign"), leg.sign, QString());
    // The first leg's sign gives the formula of the stock after the step; a
    // leg moving the other way shows its quantity negated, so that every row
    // reads kcsl <sign> sumsl = hkcsl.
    const QString &sign = legs.first().sign;

    // Stock row and document lines must agree on every warehouse-kept attribute.
    QString match = tssx_sql[7];
    // In the outer query the stock row is c and the summed lines are a; the fragment's two aliases
    // are mapped onto them.
    match.replace(QStringLiteral("hh."), QStringLiteral("c."), Qt::CaseInsensitive);
    match.replace(QStringLiteral("hi."), QStringLiteral("a."), Qt::CaseInsensitive);

    // Both forms deliver spmc and spdwmc, so readers of the result find the same columns whether
    // or not sp_spb exists.
    const QString goodsCols = hasGoods ? QStringLiteral("hh.spmc,hh.spdwmc")
                                       : QStringLiteral("a.spmc,null::citext as spdwmc");
    // spmc is not a grouping column; max() picks one name, so lines of the same goods with
    // different names still add up to one row.
    const QString lineName = hasGoods ? QString() : QStringLiteral(",max(b.spmc) as spmc ");
    // A left join keeps lines whose unit has no row in sp_sp_dwb; the coalesce calls in the sum
    // then give them factor 1.
    const QString unitJoin = hasUnits
        ? QStringLiteral(" left join sp_sp_dwb as d on ((b.spbh=d.spbh)and(b.spdwmc=d.dwmc)) ")
        : QString();
    const QString goodsJoin = hasGoods ? QStringLiteral(" left join sp_spb as hh on hh.spbh=a.spbh ") : QString();

    // one group per leg, kept apart (union all): a warehouse of two legs shows twice
    QStringList groups;
    for (const NegativeStockSource &leg : legs) {
        const QString head = qv::quoteIdent(leg.head_table);
        const QString lines = qv::quoteIdent(leg.line_table);
        const QString ckCode = qv::quoteIdent(leg.ck_code_col);
        const QString ckName = qv::quoteIdent(leg.ck_name_col);
        const QString qty = qv::quoteIdent(leg.qty_col);
        // With a first leg "-" and kcsl 2, a "+" leg of 5 is summed as -5, and 2 - (-5) = 7 keeps
        // it off the list.
        const QString shown = leg.sign == sign ? QString() : QStringLiteral("-");
        // The line quantity is converted to the stock unit: 3 with sntwo 12 and snone 1 counts as
        // 3 * 12 / 1 = 36.
        const QString stockQty = hasUnits
            ? QStringLiteral(" ,%2sum(b.%1*coalesce(d.sntwo,1)/coalesce(d.snone,1)) as sumsl ").arg(qty, shown)
            : QStringLiteral(" ,%2sum(b.%1) as sumsl ").arg(qty, shown);
        groups << QStringLiteral(" select a.%1 as ckbh,a.%2 as ckmc,b.spbh ").arg(ckCode, ckName)
                + fragment(5, QStringLiteral("b.")) + lineName + stockQty
                + QStringLiteral(" from %1 as a inner join %2 as b on a.djbh=b.djbh ").arg(head, lines) + unitJoin
                + QStringLiteral(" where a.djbh=:djbh ")
                + QStringLiteral(" group by a.%1,a.%2,b.spbh ").arg(ckCode, ckName)
                + fragment(6, QStringLiteral("b."));
    }

    // Goods without a matching stock row count as stock 0, so issuing 5 of them gives hkcsl -5 and
    // they are listed. The extra outer select is needed because a where clause cannot use the
    // alias hkcsl of its own select.
    return QStringLiteral(" select a.* from ( select a.ckmc,a.spbh,") + goodsCols
        + QStringLiteral(",coalesce(c.kcsl,0) as kcsl,coalesce(a.sumsl,0) as sumsl,(coalesce(c.kcsl,0)")
        + sign + QStringLiteral("coalesce(a.sumsl,0)) as hkcsl ") + fragment(5, QStringLiteral("a."))
        + QStringLiteral(" from ( ") + groups.join(QStringLiteral(" union all "))
        + QStringLiteral(" ) as a left join sp_spkcb as c on (c.ckbh=a.ckbh)and(c.spbh=a.spbh) ") + match
        + goodsJoin + QStringLiteral(" ) as a where a.hkcsl<0 order by a.ckmc,a.spbh ")
        + fragment(6, QStringLiteral("a."));
}

QString negativeStockSql(const NegativeStockSource &src, bool hasGoods, bool hasUnits)
{
    return negativeStockSql(QList<NegativeStockSource>{src}, hasGoods, hasUnits);
}

namespace {

/// Whether sp_spb and sp_sp_dwb exist in the account set of `db`: read once
/// per database (every account set has both; a bare test database may not).
std::pair<bool, bool> goodsTablesOf(QSqlDatabase db)
{
    static QMutex lock;
    static QHash<QString, std::pair<bool, bool>> known;
    // Host, port and database name together form the key, so databases of the same name on two
    // servers are kept apart. An entry is not dropped again here: a table created after the first
    // look stays unnoticed until the process restarts.
    const QString key =
        db.hostName() + QLatin1Char(':') + QString::number(db.port()) + QLatin1Char('/') + db.databaseName();
    {
        QMutexLocker locked(&lock);
        const auto it = known.constFind(key);
        if (it != known.cend())
            return *it;
    }
    // The lock is not held during the query, so two first callers may both ask; the later insert
    // simply replaces the earlier one. to_regclass answers null for an unknown table instead of
    // raising an error.
    QSqlQuery present = qv::exec(db, QStringLiteral("select to_regclass('sp_spb') is not null,"
                                                    " to_regclass('sp_sp_dwb') is not null"));
    present.next();
    const std::pair<bool, bool> tables{present.value(0).toBool(), present.value(1).toBool()};
    QMutexLocker locked(&lock);
    known.insert(key, tables);
    return tables;
}

} // namespace

QString negativeStockSql(QSqlDatabase db, const QList<NegativeStockSource> &legs)
{
    const auto [hasGoods, hasUnits] = goodsTablesOf(db);
    return negativeStockSql(legs, hasGoods, hasUnits);
}

QList<QSqlRecord> negative_stock_rows(QSqlDatabase db, const NegativeStockSource &src, const QString &djbh)
{
    return negative_stock_rows(db, QList<NegativeStockSource>{src}, djbh);
}

QList<QSqlRecord> negative_stock_rows(QSqlDatabase db, const QList<NegativeStockSource> &legs, const QString &djbh)
{
    QSqlQuery q = qv::exec(db, negativeStockSql(db, legs), {{"djbh", djbh}});
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

QString stock_price(const QString &warehouse, const QString &spbh)
{
    try {
        QSqlQuery q = qv::exec(qv::conn(qv::kConnAccountSet), QStringLiteral("select ret, result from get_kcdj(:a, :b)"),
                               {{"a", warehouse}, {"b", spbh}});
        // The first column is a status and the second the price. No row, a null status and a
        // nonzero status all end in the same refusal.
        if (!q.next() || q.value(0).isNull() || q.value(0).toInt() != 0)
            throw qv::Refusal(qv::kProcNoReturn);
        return q.value(1).toString();
    } catch (const qv::Refusal &) {
        // This handler stands first so that the refusal raised above keeps its own text whatever
        // the later handlers would match.
        throw;
    } catch (const qv::DbError &e) {
        throw qv::Refusal(e.message);
    } catch (const std::exception &e) {
        throw qv::Refusal(QString::fromUtf8(e.what()));
    }
}

void get_stock_price(const QString &warehouse, const QString &spbh, QString &result)
{
    // Catching Refusal is enough for database and standard exceptions, because stock_price
    // converts both. A caller has to test for "N" before reading the result as a number.
    try {
        result = stock_price(warehouse, spbh);
    } catch (const qv::Refusal &r) {
        qv::showInfo(r.text);
        result = QStringLiteral("N");
    }
}

#include "shell/sp_numbering.h"

#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QSqlQuery>

#include <limits>

namespace qv {

bool goodsNumberIsSafePath(const QString &spbh)
{
    const QString t = spbh.trimmed();
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String(".."))
        return false;
    for (QChar c : t)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            return false;
    return true;
}

std::optional<SerialStep> nextSerial(SerialRestart restart, int width, const QString &prefix,
                                     const QString &lastCounter, const QString &lastNumber, const QDate &date)
{
    bool ok = false;
    const qlonglong last = lastCounter.trimmed().toLongLong(&ok);
    if (!ok || last < 0 || last == std::numeric_limits<qlonglong>::max())
        return std::nullopt;
    QString day;
    qlonglong n = last + 1;
    switch (restart) {
    case SerialRestart::Never:
        break;
    case SerialRestart::Monthly:
        if (!date.isValid())
            return std::nullopt;
        day = date.toString(QStringLiteral("yyMMdd"));
        // year and month of the last number stand right behind its prefix
        if (lastNumber.mid(prefix.size(), 4) != day.left(4))
            n = 1;
        break;
    case SerialRestart::Daily:
        if (!date.isValid())
            return std::nullopt;
        day = date.toString(QStringLiteral("yyMMdd"));
        if (!lastNumber.startsWith(prefix + day))
            n = 1;
        break;
    }
    return SerialStep{n, prefix + day + QString::number(n).rightJustified(width, QLatin1Char('0'))};
}

} // namespace qv

namespace {

/// The counter's own unit of work: a savepoint inside the caller's
/// transaction, so a failure leaves the counter as it was and the caller's
/// rollback still gives a drawn number back. PostgreSQL refuses a savepoint
/// outside a transaction block; the scope then runs its own transaction, so
/// the row lock still covers the read and the update. (SQLite opens a
/// transaction for a savepoint by itself.)
class CounterScope {
public:
    explicit CounterScope(QSqlDatabase db) : m_db(db)
    {
        try {
            qv::exec(m_db, QStringLiteral("savepoint qv_next_number"));
            m_savepoint = true;
        } catch (const qv::DbError &e) {
            if (e.sqlState != QLatin1String("25P01")) // no_active_sql_transaction
                throw;
            m_own.emplace(m_db);
        }
    }
    ~CounterScope()
    {
        if (!m_savepoint || m_done)
            return;
        try {
            qv::exec(m_db, QStringLiteral("rollback to savepoint qv_next_number"));
            qv::exec(m_db, QStringLiteral("release savepoint qv_next_number"));
        } catch (const qv::DbError &) {
            // the connection is gone or the transaction aborted: the caller rolls back
        }
    }
    void commit()
    {
        if (m_savepoint) {
            qv::exec(m_db, QStringLiteral("release savepoint qv_next_number"));
            m_done = true;
        } else {
            m_own->commit();
        }
    }
    CounterScope(const CounterScope &) = delete;
    CounterScope &operator=(const CounterScope &) = delete;

private:
    QSqlDatabase m_db;
    bool m_savepoint = false;
    bool m_done = false;
    std::optional<qv::Transaction> m_own;
};

struct CounterRow {
    QString lsh;
    QString zhdh;
};

/// Reads the counter row of a series, creating it first when missing.
/// `selectSql` returns lsh, zhdh of :dh (locking the row where the database
/// can); `insertSql` adds (:dh, '0', :mc) unless the row exists.
CounterRow counterRow(QSqlDatabase db, const QString &selectSql, const QString &insertSql, const QString &dh,
                      const QString &mc)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        {
            QSqlQuery q = qv::exec(db, selectSql, {{"dh", dh}});
            if (q.next())
                return {q.value(0).toString(), q.value(1).toString()};
        }
        // a row deleted by data clearing between the insert and the lock is made again
        qv::exec(db, insertSql, {{"dh", dh}, {"mc", mc}});
    }
    throw qv::DbError(QStringLiteral("the counter row of %1 cannot be created").arg(dh), selectSql, QString());
}

qv::SerialStep checkedStep(std::optional<qv::SerialStep> step, const QString &dh)
{
    if (!step)
        throw qv::DbError(QStringLiteral("the counter of %1 is not a number").arg(dh), QString(), QString());
    return *step;
}

} // namespace

namespace {

/// The statements of a draw into `table`.`column` (checked and quoted as identifiers).
struct TargetSql {
    TargetSql(const QString &table, const QString &column)
        : advance(QStringLiteral("update sp_lsh set lsh = :lsh, zhdh = :zhdh where dh = :dh"
                                 " and not exists (select 1 from %1 where %2 = :zhdh)")
                      .arg(qv::quoteIdent(table), qv::quoteIdent(column))),
          taken(QStringLiteral("select 1 from %1 where %2 = :n limit 1").arg(qv::quoteIdent(table), qv::quoteIdent(column)))
    {
    }
    QString advance; ///< writes the counter unless the target holds the number: one round trip while locked
    QString taken;   ///< whether the target holds :n
};

/// Locks the counter row of series `dh` (creating it on first use) and reads it.
/// The row lock is held until the caller's transaction ends: the next saver
/// waits here and then reads the counter this one wrote. Savers queue in
/// arrival order on the series' lock first (as the save's server-side draw
/// does): on the row lock alone a waiter can be overtaken again and again.
CounterRow lockedCounterRow(QSqlDatabase db, const QString &dh, const QString &mc)
{
    return counterRow(db,
                      QStringLiteral("select l.lsh, l.zhdh from (select doc_series_lock(:dh)) as q, sp_lsh as l"
                                     " where l.dh = :dh for update of l"),
                      QStringLiteral("insert into sp_lsh (dh, lsh, mc) values (:dh, '0', :mc) on conflict (dh) do nothing"),
                      dh, mc);
}

qv::SerialRestart restartOf(int kind) { return kind == 1 ? qv::SerialRestart::Never : qv::SerialRestart::Monthly; }

/// The day a dated number carries: `date`, or the server's clock (read under
/// the lock, so dates follow the order of the numbers). Plain series: none.
QDate numberDay(QSqlDatabase db, int kind, const QDateTime &date)
{
    if (kind != 2)
        return {};
    return (date.isValid() ? date : qv::serverNow(db)).date();
}

/// Logs a number that could not be drawn; a lost connection and a lock
/// another session held past the limit (another workstation's import holding
/// the counter) are rethrown, so the caller reports the connection or the
/// busy database and not the numbering. Called in the handler of `e`.
QString drawFailed(const qv::DbError &e, const QString &dh)
{
    if (e.connectionLost() || e.lockBusy())
        throw;
    qWarning().noquote() << "drawing a number of" << dh << "failed:" << e.message << e.sqlState << e.statement;
    return {};
}

QMutex g_batchesMutex;
/// The live batches by connection name.
QHash<QString, qv::SerialBatch *> &batches()
{
    static QHash<QString, qv::SerialBatch *> all;
    return all;
}

} // namespace

namespace qv {

SerialBatch::SerialBatch(QSqlDatabase db) : m_db(db)
{
    // Counting on in memory needs the lock of the first number to last until
    // the commit: outside a transaction (the savepoint is refused) every
    // number is drawn on its own, as without a batch.
    try {
        exec(m_db, QStringLiteral("savepoint qv_serial_batch"));
        exec(m_db, QStringLiteral("release savepoint qv_serial_batch"));
    } catch (const DbError &e) {
        if (e.sqlState != QLatin1String("25P01")) // no_active_sql_transaction
            throw;
        return;
    }
    const QMutexLocker lock(&g_batchesMutex);
    if (!batches().contains(m_db.connectionName())) {
        batches().insert(m_db.connectionName(), this);
        m_registered = true;
    }
}

SerialBatch::~SerialBatch()
{
    if (!m_registered)
        return;
    const QMutexLocker lock(&g_batchesMutex);
    batches().remove(m_db.connectionName());
}

SerialBatch *SerialBatch::on(const QSqlDatabase &db)
{
    const QMutexLocker lock(&g_batchesMutex);
    return batches().value(db.connectionName(), nullptr);
}

QString SerialBatch::draw(int kind, int width, const QString &dh, const QString &prefix, const QString &mc,
                          const QString &table, const QString &column, const QDateTime &date)
{
    if ((kind != 1 && kind != 2) || dh.isEmpty())
        return {};
    try {
        const TargetSql sql(table, column);
        const QString key = dh.toCaseFolded();
        auto it = m_series.find(key);
        if (it == m_series.end()) {
            // the series' first number of the run: locked and read as a single
            // draw does (a row made here goes with a rollback)
            CounterScope scope(m_db);
            const CounterRow row = lockedCounterRow(m_db, dh, mc);
            scope.commit();
            it = m_series.emplace(key, Counter{dh, row.lsh, row.zhdh, false}).first;
        }
        Counter &c = it->second;
        const QDate day = numberDay(m_db, kind, date);
        const SerialRestart restart = restartOf(kind);
        SerialStep step = checkedStep(nextSerial(restart, width, prefix, c.lsh, c.number, day), dh);
        while (scalar(m_db, sql.taken, {{"n", step.number}}).isValid())
            step = checkedStep(nextSerial(restart, width, prefix, QString::number(step.counter), step.number, day), dh);
        c.lsh = QString::number(step.counter);
        c.number = step.number;
        c.changed = true;
        ++m_drawn;
        return step.number;
    } catch (const DbError &e) {
        return drawFailed(e, dh);
    }
}

void SerialBatch::flush()
{
    for (auto &[key, c] : m_series) {
        if (!c.changed)
            continue;
        // the row is locked by this transaction since the series' first number
        if (exec(m_db, QStringLiteral("update sp_lsh set lsh = :lsh, zhdh = :zhdh where dh = :dh"),
                 {{"lsh", c.lsh}, {"zhdh", c.number}, {"dh", c.dh}})
                .numRowsAffected() != 1)
            throw DbError(QStringLiteral("the counter row of %1 is gone").arg(c.dh), QString(), QString());
        c.changed = false;
    }
}

} // namespace qv

QString next_doc_number(int kind, int width, const QString &dh, const QString &prefix, const QString &mc,
                        const QString &table, const QString &column, const QDateTime &date, QSqlDatabase db)
{
    if (qv::SerialBatch *batch = qv::SerialBatch::on(db))
        return batch->draw(kind, width, dh, prefix, mc, table, column, date);
    if ((kind != 1 && kind != 2) || dh.isEmpty())
        return {};
    try {
        const TargetSql sql(table, column);
        CounterScope scope(db);
        const CounterRow row = lockedCounterRow(db, dh, mc);
        const qv::SerialRestart restart = restartOf(kind);
        const QDate day = numberDay(db, kind, date);
        qv::SerialStep step = checkedStep(qv::nextSerial(restart, width, prefix, row.lsh, row.zhdh, day), dh);
        while (qv::exec(db, sql.advance, {{"lsh", QString::number(step.counter)}, {"zhdh", step.number}, {"dh", dh}})
                   .numRowsAffected() != 1) {
            if (!qv::scalar(db, sql.taken, {{"n", step.number}}).isValid())
                throw qv::DbError(QStringLiteral("the counter row of %1 is gone").arg(dh), sql.advance, QString());
            step = checkedStep(qv::nextSerial(restart, width, prefix, QString::number(step.counter), step.number, day), dh);
        }
        scope.commit();
        return step.number;
    } catch (const qv::DbError &e) {
        return drawFailed(e, dh);
    }
}

QString next_pos_number(int width, const QString &dh, const QString &prefix, const QString &mc,
                        const QDateTime &date, QSqlDatabase db)
{
    if (dh.isEmpty())
        return {};
    const QDate day = (date.isValid() ? date : QDateTime::currentDateTime()).date();
    try {
        CounterScope scope(db);
        const CounterRow row =
            counterRow(db, QStringLiteral("select lsh, zhdh from sp_pos_lshb where dh = :dh"),
                       QStringLiteral("insert into sp_pos_lshb (dh, lsh, mc) values (:dh, '0', :mc) on conflict (dh) do nothing"),
                       dh, mc);
        const qv::SerialStep step =
            checkedStep(qv::nextSerial(qv::SerialRestart::Daily, width, prefix, row.lsh, row.zhdh, day), dh);
        qv::exec(db, QStringLiteral("update sp_pos_lshb set lsh = :lsh, zhdh = :zhdh where dh = :dh"),
                 {{"lsh", QString::number(step.counter)}, {"zhdh", step.number}, {"dh", dh}});
        scope.commit();
        return step.number;
    } catch (const qv::DbError &) {
        return {};
    }
}

/*
 * Limits how long statements wait for another session's lock, through the server's lock_timeout.
 * waitForTables probes the tables on a connection of its own, and LockLimit afterwards caps the
 * waits of the caller's session. A wait that runs out arrives as a DbError, which gaveUpOnLock
 * recognises and failureText turns into the busy message.
 */
#include "platform/db/lock_wait.h"

#include <QSqlError>

#include <atomic>

namespace qv {

bool gaveUpOnLock(const DbError &e) { return e.lockBusy(); }

bool gaveUpOnLock(const std::exception &e)
{
    // The pointer form of the cast yields null for other exceptions, so a failure outside the
    // database answers false.
    const auto *db = dynamic_cast<const DbError *>(&e);
    return db && db->lockBusy();
}

QString failureText(const std::exception &e, const QString &otherwise)
{
    return gaveUpOnLock(e) ? kMsgDatabaseBusy : otherwise;
}

LockLimit::LockLimit(QSqlDatabase db, int ms) : m_db(std::move(db))
{
    try {
        // Read before the change: if this throws, m_set stays false and the destructor leaves the
        // setting alone.
        m_before = scalar(m_db, QStringLiteral("select pg_catalog.current_setting('lock_timeout')")).toString();
        exec(m_db, QStringLiteral("select pg_catalog.set_config('lock_timeout', :ms, false)"),
             {{"ms", QString::number(ms)}});
        m_set = true;
    } catch (const DbError &e) {
        // a connection that cannot take the setting fails the statements that follow anyway
        qWarning("lock limit not set: %s", qPrintable(e.message));
    }
}

LockLimit::~LockLimit()
{
    if (!m_set)
        return;
    // Nothing may leave a destructor: a throw during unwinding would end the program.
    try {
        exec(m_db, QStringLiteral("select pg_catalog.set_config('lock_timeout', :v, false)"), {{"v", m_before}});
    } catch (const DbError &e) {
        // a broken connection takes the setting with it
        qWarning("lock limit not restored: %s", qPrintable(e.message));
    }
}

void waitForTables(const QString &like, const TableNeeds &needs, int ms)
{
    static std::atomic<int> serial{0};
    // Qt's connection names are process-wide, so each call takes a new number and two workers
    // never share one.
    const QString name = QStringLiteral("qv_lock_wait_%1").arg(++serial);
    try {
        {
            // made on this thread, for it alone
            QSqlDatabase db = QSqlDatabase::cloneDatabase(like, name);
            if (!db.open()) {
                DbError e(db.lastError().databaseText().trimmed(), QStringLiteral("connect"), db.lastError().nativeErrorCode());
                e.detail = db.lastError().databaseText();
                throw e;
            }
        }
        QSqlDatabase db = conn(name);
        Transaction t(db);
        exec(db, QStringLiteral("select pg_catalog.set_config('lock_timeout', :ms, true)"), {{"ms", QString::number(ms)}});
        const auto lockAll = [&db](const QStringList &tables, const char *mode) {
            for (const QString &table : tables) {
                // the program's own table names, checked and quoted; one
                // missing (an account set not made yet) is nobody's lock
                const QString ident = quoteIdent(table);
                if (!scalar(db, QStringLiteral("select pg_catalog.to_regclass(:t) is not null"), {{"t", ident}}).toBool())
                    continue;
                execScript(db, QStringLiteral("lock table only %1 in %2 mode").arg(ident, QLatin1String(mode)));
            }
        };
        // Another session's SHARE lock blocks row exclusive but not access share, so written
        // tables need the stronger mode to reveal it.
        lockAll(needs.writes, "row exclusive");
        lockAll(needs.reads, "access share");
        t.rollback();
    } catch (...) {
        closeConnection(name);
        throw;
    }
    closeConnection(name);
}

} // namespace qv

#pragma once
// Reads that another session's lock must not hold for long: the program's
// own statements at its start and at the login. Another login of the same
// server (the shared `sa` every workstation has) may lock any table it owns
// in a transaction it leaves open; a statement then waits until it lets go,
// and a window waiting on it freezes. These pieces give such a wait a limit.
#include "platform/db/db.h"

#include <QStringList>

namespace qv {

/// How long the program's own reads at its start and at the login wait for
/// a lock another session holds before they give up.
inline constexpr int kReadLockTimeoutMs = kLockTimeoutMs;

/// The operator's text for the failure `e` of a step: kMsgDatabaseBusy when
/// a statement gave up on another session's lock (DbError::lockBusy), else
/// `otherwise` (the step's own failure text). The one rule of every place
/// that turns a database error into a fixed text of its own (a failed load,
/// save, approval, number, import): whatever it says for other failures, a
/// lock given up on is said as the busy message, and the operator tries again.
QString failureText(const std::exception &e, const QString &otherwise);

/// True when `e` is the server giving up on a lock (lock_timeout, 55P03).
bool gaveUpOnLock(const DbError &e);
/// True when `e` is a DbError of the server giving up on a lock.
bool gaveUpOnLock(const std::exception &e);

/// Scoped: the session of `db` gives up on any lock it waits for longer than
/// `ms` (its lock_timeout) until the guard ends, when the setting it had
/// comes back. For statements run on the interface thread after
/// waitForTables: a lock taken in between still cannot freeze the window for
/// longer than the limit. A connection that cannot take the setting (a
/// broken one) is left as it is; its statements say what fails.
class LockLimit {
public:
    LockLimit(QSqlDatabase db, int ms = kReadLockTimeoutMs);
    ~LockLimit();
    LockLimit(const LockLimit &) = delete;
    LockLimit &operator=(const LockLimit &) = delete;

private:
    QSqlDatabase m_db;
    QString m_before;
    bool m_set = false;
};

/// The tables a step of the program reads and writes.
struct TableNeeds {
    QStringList reads;  ///< plain selects (ACCESS SHARE)
    QStringList writes; ///< inserts, updates, deletes (ROW EXCLUSIVE)
};

/// Waits, on a connection of its own made like the named connection
/// `like` (same server, database, login and options), until every table of
/// `needs` can be locked as the step's statements lock it, at most `ms`;
/// the locks go again at once (the transaction is rolled back). A table
/// that does not exist is passed over. Throws DbError: gaveUpOnLock when
/// another session held one of them past the limit. Touches no connection
/// of another thread, so a worker may run it while the window paints.
void waitForTables(const QString &like, const TableNeeds &needs, int ms = kReadLockTimeoutMs);

} // namespace qv

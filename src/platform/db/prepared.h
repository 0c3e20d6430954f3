#pragma once
// The session's prepared statements behind qv::exec: exec() prepares a
// statement text once per session and later sends only its values, so one
// statement is one round trip (Qt's own prepared queries cost PREPARE,
// EXECUTE and DEALLOCATE each time).
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace qv {

/// Forgets the statements prepared on the named connection (its session was
/// reopened or its tables changed); the next exec() prepares them again.
void forgetStatements(const QString &connectionName);

/// Prepares `sql` on the server without running it and drops it again;
/// throws DbError when it does not fit the tables (a misspelt column).
void prepareOnly(QSqlDatabase db, const QString &sql);

/// Reads the rest of `q`'s result (a query exec() returned) and throws
/// DbError when the statement failed after its rows: a statement outside a
/// transaction commits on its own, and a failure of that commit (a deferred
/// check) reaches the driver only after the rows it had sent.
void finishResult(QSqlQuery &q, const QString &statement);

/// Requests sent to database servers by this process through the data layer
/// (statements, PREPAREs, BEGIN/COMMIT/ROLLBACK): benchmarks and tests count
/// the round trips of a step with it.
quint64 roundTrips();

} // namespace qv

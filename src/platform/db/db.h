#pragma once
#include <functional>
// The data layer: named connections, scoped transactions, queries with bound
// parameters only, and the posting-function call contract. It never shows a
// message box: failures are DbError / ProcError exceptions the caller turns
// into operator messages.
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace qv {

// Connection names as the program knows them.
inline const QString kConnAccountSet = QStringLiteral("ADOConnection1"); ///< the account set
inline const QString kConnCatalogue = QStringLiteral("ADOConnection3");  ///< the server's maintenance db
inline const QString kConnLocalPos = QStringLiteral("ADOConnection4");   ///< local POS database (SQLite)

/// How long any statement of the program's PostgreSQL sessions waits for a
/// lock another session holds (the session's lock_timeout) before it gives
/// up: every workstation logs in as the same `sa`, which may lock any table
/// it owns in a transaction it leaves open.
inline constexpr int kLockTimeoutMs = 3000;

/// What the operator reads when a statement gave up on such a lock
/// (SQLSTATE 55P03): every DbError of that state carries it as its message.
inline const QString kMsgDatabaseBusy = QStringLiteral("数据库正忙(有其它连接锁住了所需的数据),请稍后再试!");

/// Where and how to reach a PostgreSQL server. host may be a socket folder.
struct ConnParams {
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;
    int connectTimeout = 5; ///< seconds before a connection attempt gives up
    /// The connection is refused unless it is encrypted (TLS) and the
    /// password is proven by SCRAM bound to that TLS channel: no server (and
    /// nobody in between) can ask for the password in clear. For network
    /// connections; a Unix socket carries no TLS.
    bool requireTls = false;
    /// For a Unix socket: the system user the server must run as (libpq's
    /// requirepeer, checked before a byte is sent); empty: not checked.
    QString requirePeer;
    /// Server settings ("name=value") the session starts with. They travel in
    /// the connection's options, so they beat what the database or the login
    /// has set for itself.
    QStringList settings;
    /// The session's lock_timeout in ms (kLockTimeoutMs); 0: no limit. A
    /// `settings` entry naming lock_timeout beats it.
    int lockTimeoutMs = kLockTimeoutMs;
};

/// A database failure, with the statement and SQLSTATE for the log/tests.
class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &statement, const QString &sqlState);
    QString message;   ///< the server's own text (first line, without "ERROR:")
    QString statement;
    QString sqlState;
    /// A failed connection: the driver's whole text (one line for each address tried).
    QString detail;
    bool connectionLost() const; ///< SQLSTATE class 08 or a dropped socket
    /// The statement gave up on a lock another session held (lock_timeout,
    /// 55P03); its message is kMsgDatabaseBusy and its transaction is void.
    bool lockBusy() const { return sqlState == QLatin1String("55P03"); }
};

/// A posting function answered ret != 0 or raised an error; message() is the
/// operator text ("执行语句时出现错误,无返回值!" or the function's own).
class ProcError : public std::runtime_error {
public:
    explicit ProcError(const QString &operatorText);
    QString text;
};

inline const QString kProcNoReturn = QStringLiteral("执行语句时出现错误,无返回值!");

/// Removes from the process's environment every variable libpq reads
/// (PGHOST, PGHOSTADDR, PGSERVICE, PGOPTIONS, PGTZ, …: every name starting
/// with "PG"), so no connection of the program takes a server, login, TLS
/// mode or session setting from the shell that started it. Call it first
/// thing in main(), before any thread runs (the environment is not
/// thread-safe). Returns the names removed.
QStringList clearLibpqEnvironment();

/// Opens (or reopens) the named PostgreSQL connection; throws DbError. A
/// host list (a comma), requireTls on a Unix socket and requirePeer on a
/// network host are refused before libpq sees them (SQLSTATE 08001).
QSqlDatabase openPg(const QString &connectionName, const ConnParams &params);
/// Opens the named SQLite connection on a file; throws DbError.
QSqlDatabase openSqlite(const QString &connectionName, const QString &file);
/// The named connection (must have been opened).
QSqlDatabase conn(const QString &connectionName = kConnAccountSet);
/// Closes and removes the named connection.
void closeConnection(const QString &connectionName);

using Params = std::initializer_list<std::pair<const char *, QVariant>>;

/// A reader that keeps a forward-only result open on a connection between
/// statements (a lazily loaded dataset). PostgreSQL's driver reads such a
/// result from the connection row by row and drops the unread rows when the
/// connection sends its next statement, so every statement, transaction and
/// ping of this layer first calls `readRest` of the readers kept on its
/// connection (once: a reader is forgotten after it was called).
void keepOpenResult(const QString &connectionName, const void *reader, std::function<void()> readRest);
/// Forgets `reader` (its result was read to the end or dropped).
void releaseOpenResult(const QString &connectionName, const void *reader);

/// Prepares and runs a statement with named bound parameters (":name").
/// Throws DbError. The returned query is positioned before the first row.
QSqlQuery exec(QSqlDatabase db, const QString &sql, Params params = {});
QSqlQuery exec(QSqlDatabase db, const QString &sql, const QVariantMap &params);
/// First column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(QSqlDatabase db, const QString &sql, Params params = {});
/// Runs text with no parameters as-is (several statements allowed): scripts only.
void execScript(QSqlDatabase db, const QString &script);

/// A value as a field of a json row read by json_populate_recordset: null,
/// a date or date-time in ISO form, anything else as its text (numbers as
/// their decimal text, which the server reads exactly).
QJsonValue jsonValue(const QVariant &v);
/// Rows as one compact json array, each row an object of `columns`: the
/// lines of a save travel to the server in one statement.
QString jsonRows(const QList<const QVariantMap *> &rows, const QStringList &columns);

/// Scoped transaction: rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    void commit();
    void rollback();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

/// Calls a posting function "select name(:a, :b, …)" with string inputs and
/// returns its ret. Inside the caller's transaction.
int callProc(QSqlDatabase db, const QString &name, const QStringList &args);
/// As callProc, but throws ProcError with the operator text on ret != 0 or a
/// raised error. The caller rolls back (its Transaction guard does).
void callPosting(QSqlDatabase db, const QString &name, const QStringList &args);

/// Server time, advancing inside a transaction (clock_timestamp()).
QDateTime serverNow(QSqlDatabase db);

/// Checks the connection with a trivial query and reopens it when broken.
/// Returns false when it cannot be reopened. A transaction that was open on the
/// broken connection is gone (rolled back by the server).
bool ensureConnected(const QString &connectionName = kConnAccountSet);

/// Quotes an identifier taken from a definitions table ("zd0001" -> "zd0001"),
/// after checking it is a plain name; throws DbError otherwise.
QString quoteIdent(const QString &name);

} // namespace qv

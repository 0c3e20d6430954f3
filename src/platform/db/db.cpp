#include "platform/db/db.h"
#include "platform/db/text_lengths.h"

#include "platform/db/prepared.h"
#include "platform/core/phase_clock.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <cstdlib>
#include <unistd.h>
#include <QDebug>
#include <QMutex>
#include <QQueue>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace qv {

namespace {

QString firstLine(QString text)
{
    text = text.trimmed();
    static const QRegularExpression prefix(QStringLiteral("^(ERROR|FATAL|错误):\\s*"));
    text.remove(prefix);
    const int nl = static_cast<int>(text.indexOf(QLatin1Char('\n')));
    if (nl >= 0)
        text.truncate(nl);
    // QPSQL appends "(SQLSTATE)" on some paths
    static const QRegularExpression state(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)$"));
    text.remove(state);
    return text.trimmed();
}

DbError makeError(const QSqlError &e, const QString &sql)
{
    QString text = e.databaseText();
    if (text.trimmed().isEmpty())
        text = e.driverText();
    // a text longer than its column (the check constraints "<table>_<column>_len",
    // db/routines/text_lengths.sql) reaches the operator in words
    if (e.nativeErrorCode() == QLatin1String("23514"))
        if (const QString words = textTooLongMessage(text); !words.isEmpty())
            return DbError(words, sql, e.nativeErrorCode());
    // a lock another session held past the session's lock_timeout: every
    // window that shows the error says so in the operator's words
    if (e.nativeErrorCode() == QLatin1String("55P03")) {
        qWarning().noquote() << "gave up on a lock:" << firstLine(text) << "|" << sql.left(200);
        DbError busy(kMsgDatabaseBusy, sql, e.nativeErrorCode());
        busy.detail = firstLine(text);
        return busy;
    }
    return DbError(firstLine(text), sql, e.nativeErrorCode());
}

void bindAll(QSqlQuery &q, const QString &sql, const QVariantMap &params)
{
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString key = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        if (!sql.contains(key))
            continue;
        q.bindValue(key, it.value());
    }
}


// --- the session's prepared statements --------------------------------------
//
// Qt's PostgreSQL driver sends PREPARE, EXECUTE and DEALLOCATE for every
// prepared query, three round trips per statement. exec() instead prepares a
// statement text once per session (PREPARE qv_N), then sends only EXECUTE with
// the values formatted by the driver exactly as Qt formats them for its own
// EXECUTE, so the statement's text never carries a value.

constexpr int kMaxStatements = 400;

std::atomic<quint64> g_roundTrips{0};
void sent(int n = 1) { g_roundTrips += quint64(n); }

struct OpenResult {
    QString connection;
    const void *reader;
    std::function<void()> readRest;
};
QMutex g_openResultsLock;
QList<OpenResult> g_openResults;
std::atomic<int> g_openResultCount{0};

/// Reads the rest of every result kept open on `db` before it sends a statement.
/// Whether `sql` has a statement after its first ';' (a ';' inside a literal
/// may count too: reading the remaining results of one statement is harmless).
bool holdsSeveralStatements(const QString &sql)
{
    const qsizetype semi = sql.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return false;
    for (qsizetype i = semi + 1; i < sql.size(); ++i)
        if (!sql.at(i).isSpace() && sql.at(i) != QLatin1Char(';'))
            return true;
    return false;
}

/// Reads the results of the statements after the first of `q`'s text; the
/// server stops at the first failing one and undoes the text's work, which
/// the driver reports only here.
void readRemainingResults(QSqlQuery &q, const QString &shown)
{
    while (q.nextResult()) {
    }
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
        throw makeError(q.lastError(), shown);
}

void settleOpenResults(const QSqlDatabase &db)
{
    if (g_openResultCount.load(std::memory_order_relaxed) == 0)
        return;
    QList<OpenResult> due;
    {
        QMutexLocker lock(&g_openResultsLock);
        const QString name = db.connectionName();
        for (auto it = g_openResults.begin(); it != g_openResults.end();) {
            if (it->connection == name) {
                due.append(std::move(*it));
                it = g_openResults.erase(it);
            } else {
                ++it;
            }
        }
        g_openResultCount = int(g_openResults.size());
    }
    for (const OpenResult &r : std::as_const(due))
        r.readRest();
}

struct SessionStatements {
    QHash<QString, QString> names; ///< statement text -> prepared name
    QQueue<QString> order;         ///< texts, oldest first
};

QMutex g_statementsLock;
QHash<QString, SessionStatements> g_statements; ///< by connection name
/// Names never repeat in a process: a forgotten statement may still be
/// prepared in its session.
quint64 g_nextStatement = 0;

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

/// ":name" placeholders to "$1", "$2" … (one number per occurrence, as Qt
/// binds them); quoted text and "::" casts are left alone.
QString positional(const QString &sql, QStringList &names)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar closing;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = sql.at(i);
        if (!closing.isNull()) {
            if (ch == closing)
                closing = QChar();
            out += ch;
            ++i;
            continue;
        }
        if (ch == QLatin1Char(':') && (i == 0 || sql.at(i - 1) != QLatin1Char(':')) && i + 1 < n
            && isNameChar(sql.at(i + 1))) {
            qsizetype end = i + 2;
            while (end < n && isNameChar(sql.at(end)))
                ++end;
            names << sql.mid(i + 1, end - i - 1);
            out += QLatin1Char('$') + QString::number(names.size());
            i = end;
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"'))
            closing = ch;
        out += ch;
        ++i;
    }
    return out;
}

bool changesSchema(const QString &sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(alter|create|drop|deallocate|discard)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

QVariant paramValue(const QVariantMap &params, const QString &name)
{
    auto it = params.constFind(name);
    if (it == params.cend())
        it = params.constFind(QLatin1Char(':') + name);
    return it == params.cend() ? QVariant() : it.value();
}

/// NULL as Qt's driver binds it: an invalid or null variant, and a null
/// string, byte array, date or time (QVariant::isNull() no longer says so).
bool boundAsNull(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return v.toTime().isNull();
    case QMetaType::QDateTime:
        return v.toDateTime().isNull();
    default:
        return false;
    }
}

/// The values as Qt's driver writes them into its own EXECUTE.
QString valueList(const QSqlDriver *driver, const QStringList &names, const QVariantMap &params)
{
    QStringList out;
    out.reserve(names.size());
    for (const QString &name : names) {
        const QVariant v = paramValue(params, name);
        QSqlField f;
        f.setMetaType(v.metaType());
        if (boundAsNull(v))
            f.clear();
        else
            f.setValue(v);
        out << driver->formatValue(f);
    }
    return out.join(QStringLiteral(", "));
}

QSqlQuery execPreparedByQt(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    sent(3); // Qt's driver: prepare, execute, deallocate
    if (!q.prepare(sql))
        throw makeError(q.lastError(), sql);
    bindAll(q, sql, params);
    if (!q.exec())
        throw makeError(q.lastError(), sql);
    return q;
}

void forgetStatement(const QString &conn, const QString &sql)
{
    QMutexLocker lock(&g_statementsLock);
    auto it = g_statements.find(conn);
    if (it == g_statements.end())
        return;
    it->names.remove(sql);
    it->order.removeAll(sql);
}

QSqlQuery execCached(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    const QString conn = db.connectionName();
    QString name;
    QString evicted;
    QStringList names;
    QString text = positional(sql, names);
    {
        QMutexLocker lock(&g_statementsLock);
        SessionStatements &s = g_statements[conn];
        name = s.names.value(sql);
        if (name.isEmpty() && s.order.size() >= kMaxStatements) {
            evicted = s.names.take(s.order.dequeue());
        }
    }
    if (!evicted.isEmpty()) {
        QSqlQuery drop(db);
        sent();
        drop.exec(QStringLiteral("deallocate ") + evicted); // a failure only leaves it to the session's end
    }
    if (name.isEmpty()) {
        {
            QMutexLocker lock(&g_statementsLock);
            name = QStringLiteral("qv_%1").arg(++g_nextStatement);
        }
        QSqlQuery prep(db);
        sent();
        if (!prep.exec(QStringLiteral("prepare %1 as %2").arg(name, text)))
            throw makeError(prep.lastError(), sql);
        QMutexLocker lock(&g_statementsLock);
        SessionStatements &s = g_statements[conn];
        s.names.insert(sql, name);
        s.order.enqueue(sql);
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString call = names.isEmpty() ? QStringLiteral("execute ") + name
                                         : QStringLiteral("execute %1 (%2)").arg(
                                               name, valueList(db.driver(), names, params));
    sent();
    if (!q.exec(call)) {
        const DbError e = makeError(q.lastError(), sql);
        if (e.sqlState == QLatin1String("26000") || e.sqlState == QLatin1String("0A000"))
            forgetStatement(conn, sql);
        throw e;
    }
    return q;
}

} // namespace

quint64 roundTrips() { return g_roundTrips.load(); }

void forgetStatements(const QString &connectionName)
{
    QMutexLocker lock(&g_statementsLock);
    g_statements.remove(connectionName);
}

namespace {

// `text` with each of `special` behind a backslash: a word of the server's
// command-line options (a space or backslash escaped), a value inside single
// quotes of a connection string (a quote or backslash escaped).
QString escaped(const QString &text, QStringView special)
{
    QString out;
    for (const QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace

DbError::DbError(const QString &msg, const QString &stmt, const QString &state)
    : std::runtime_error(msg.toStdString()), message(msg), statement(stmt), sqlState(state)
{
}

bool DbError::connectionLost() const
{
    return sqlState.startsWith(QLatin1String("08")) || sqlState.startsWith(QLatin1String("57P"))
        || message.contains(QLatin1String("server closed the connection"))
        // the server's farewell (57P01 and the like) read off a statement that carries no SQLSTATE
        || message.startsWith(QLatin1String("terminating connection"))
        || message.contains(QLatin1String("no connection to the server"))
        || message.contains(QLatin1String("connection pointer is NULL"));
}

ProcError::ProcError(const QString &operatorText) : std::runtime_error(operatorText.toStdString()), text(operatorText) {}

QStringList clearLibpqEnvironment()
{
    QStringList names;
    for (char **v = environ; v && *v; ++v) {
        const QByteArray entry(*v);
        if (entry.startsWith("PG"))
            names << QString::fromLocal8Bit(entry.left(entry.indexOf('=')));
    }
    for (const QString &name : std::as_const(names))
        qunsetenv(name.toLocal8Bit().constData());
    return names;
}

QSqlDatabase openPg(const QString &name, const ConnParams &p)
{
    PhaseTimer timed("connect");
    // libpq tries every host of a list in turn, and takes a host starting
    // with '/' or '@' for a Unix socket, where TLS is void; requirepeer
    // holds on a socket alone. So one host, and each guard only where it
    // holds: nothing is sent to a server the guards would not cover.
    const bool socket = p.host.startsWith(QLatin1Char('/')) || p.host.startsWith(QLatin1Char('@'));
    if (p.host.contains(QLatin1Char(',')) || (p.requireTls && socket) || (!p.requirePeer.isEmpty() && !socket)) {
        DbError e(QStringLiteral("refused to connect to \"%1\": one host, TLS over the network, the server user on a "
                                 "Unix socket")
                      .arg(p.host),
                  QStringLiteral("connect"), QStringLiteral("08001"));
        e.detail = e.message;
        throw e;
    }
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (db.isOpen())
        db.close();
    forgetStatements(name);
    db.setHostName(p.host);
    db.setPort(p.port);
    db.setUserName(p.user);
    db.setPassword(p.password);
    db.setDatabaseName(p.database);
    // A workstation that dies (killed, powered off, cable pulled) must not keep
    // its locks for long: the server looks at the client's socket every 2 s
    // while a statement runs, and TCP keepalives on both ends find a silent
    // peer in about 11 s (5 s idle, then 3 probes 2 s apart). The server-side
    // settings travel as session options, so they hold for any server, not
    // only the program's own instance; Unix-socket connections ignore the
    // keepalive ones.
    QString options = QStringLiteral("-c client_connection_check_interval=2000 -c tcp_keepalives_idle=5"
                                     " -c tcp_keepalives_interval=2 -c tcp_keepalives_count=3");
    // no statement waits for another session's lock without a limit (a
    // setting of the caller's own comes later and wins)
    if (p.lockTimeoutMs > 0)
        options += QStringLiteral(" -c lock_timeout=%1").arg(p.lockTimeoutMs);
    for (const QString &setting : p.settings)
        options += QStringLiteral(" -c ") + escaped(setting, u" \\");
    db.setConnectOptions(QStringLiteral("connect_timeout=%1 keepalives=1 keepalives_idle=5 keepalives_interval=2"
                                        " keepalives_count=3 options='%2'")
                             .arg(p.connectTimeout)
                             .arg(escaped(options, u"'\\")));
    // fixed words of the driver's options, no typed text among them
    if (p.requireTls)
        db.setConnectOptions(db.connectOptions() + QStringLiteral(" sslmode=require channel_binding=require"));
    if (!p.requirePeer.isEmpty())
        db.setConnectOptions(db.connectOptions()
                             + QStringLiteral(" requirepeer='%1'").arg(escaped(p.requirePeer, u"'\\")));
    // What the connection does not name, libpq would take from its
    // environment (PGHOSTADDR, PGREQUIREPEER, PGSSLMODE, PGPASSWORD, …): the
    // program clears that at its start (clearLibpqEnvironment), and every
    // word libpq lets a value blank is named here as well, so a variable set
    // later changes nothing either. The driver names host, user, password
    // and database only when they are not empty.
    {
        QString blanks = QStringLiteral(" hostaddr='' gssencmode=disable target_session_attrs=any");
        if (!p.requireTls)
            blanks += QStringLiteral(" sslmode=prefer channel_binding=prefer");
        if (p.requirePeer.isEmpty())
            blanks += QStringLiteral(" requirepeer=''");
        if (p.host.isEmpty())
            blanks += QStringLiteral(" host=''");
        if (p.user.isEmpty())
            blanks += QStringLiteral(" user=''");
        if (p.password.isEmpty())
            blanks += QStringLiteral(" password=''");
        if (p.database.isEmpty())
            blanks += QStringLiteral(" dbname=''");
        db.setConnectOptions(db.connectOptions() + blanks);
    }
    if (!db.open()) {
        DbError e = makeError(db.lastError(), QStringLiteral("connect"));
        e.detail = db.lastError().databaseText();
        throw e;
    }
    return db;
}

QSqlDatabase openSqlite(const QString &name, const QString &file)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (db.isOpen())
        db.close();
    db.setDatabaseName(file);
    if (!db.open())
        throw makeError(db.lastError(), QStringLiteral("open ") + file);
    return db;
}

QSqlDatabase conn(const QString &name) { return QSqlDatabase::database(name, false); }

void closeConnection(const QString &name)
{
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    forgetStatements(name);
    QSqlDatabase::removeDatabase(name);
}

QSqlQuery exec(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    settleOpenResults(db);
    if (params.isEmpty()) {
        // nothing to bind: run the text as it stands (utility statements cannot be prepared)
        QSqlQuery q(db);
        q.setForwardOnly(true);
        sent();
        if (!q.exec(sql))
            throw makeError(q.lastError(), sql);
        if (changesSchema(sql))
            forgetStatements(db.connectionName());
        // A text of several statements reports only its first one: read the
        // others, so that one failing later (which undoes them all) is not
        // taken for success. A result with rows is the caller's to read.
        if (!q.isSelect() && holdsSeveralStatements(sql))
            readRemainingResults(q, sql);
        return q;
    }
    if (db.driverName() != QLatin1String("QPSQL"))
        return execPreparedByQt(db, sql, params);
    // One round trip: the statement is prepared once per session and then
    // run by name with its values. A session that lost the statement (the
    // connection was reopened) or whose plan no longer fits the table (a
    // column added elsewhere) prepares it again, when the transaction allows.
    try {
        return execCached(db, sql, params);
    } catch (const DbError &e) {
        if (e.sqlState != QLatin1String("26000") && e.sqlState != QLatin1String("0A000"))
            throw;
        forgetStatements(db.connectionName());
        try {
            return execCached(db, sql, params);
        } catch (const DbError &) {
            throw e;
        }
    }
}

void prepareOnly(QSqlDatabase db, const QString &sql)
{
    QStringList names;
    const QString text = positional(sql, names);
    settleOpenResults(db);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("prepare qv_check as ") + text))
        throw makeError(q.lastError(), sql);
    q.exec(QStringLiteral("deallocate qv_check"));
}

QSqlQuery exec(QSqlDatabase db, const QString &sql, Params params)
{
    QVariantMap map;
    for (const auto &p : params)
        map.insert(QString::fromLatin1(p.first), p.second);
    return exec(db, sql, map);
}

void finishResult(QSqlQuery &q, const QString &statement)
{
    while (q.next()) {
    }
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
        throw makeError(q.lastError(), statement);
}

QVariant scalar(QSqlDatabase db, const QString &sql, Params params)
{
    QSqlQuery q = exec(db, sql, params);
    return q.next() ? q.value(0) : QVariant();
}

void execScript(QSqlDatabase db, const QString &script)
{
    settleOpenResults(db);
    QSqlQuery q(db);
    sent();
    const bool ok = q.exec(script);
    // a script may change tables whose plans the session holds
    forgetStatements(db.connectionName());
    if (!ok)
        throw makeError(q.lastError(), script.left(200));
    readRemainingResults(q, script.left(200));
}

Transaction::Transaction(QSqlDatabase db) : m_db(db)
{
    settleOpenResults(m_db);
    sent();
    if (!m_db.transaction())
        throw makeError(m_db.lastError(), QStringLiteral("begin"));
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open) {
        settleOpenResults(m_db);
        sent();
        m_db.rollback();
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    m_open = false;
    settleOpenResults(m_db);
    sent();
    if (!m_db.commit()) {
        const QSqlError e = m_db.lastError();
        m_db.rollback();
        throw makeError(e, QStringLiteral("commit"));
    }
}

void Transaction::rollback()
{
    if (m_open) {
        m_open = false;
        settleOpenResults(m_db);
        sent();
        m_db.rollback();
    }
}

int callProc(QSqlDatabase db, const QString &name, const QStringList &args)
{
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ok.match(name).hasMatch())
        throw DbError(QStringLiteral("bad procedure name"), name, QString());
    QStringList holders;
    QVariantMap params;
    for (int i = 0; i < args.size(); ++i) {
        const QString p = QStringLiteral("p%1").arg(i);
        holders << QLatin1Char(':') + p;
        params.insert(p, args.at(i));
    }
    const QString sql = QStringLiteral("select %1(%2)").arg(name, holders.join(QStringLiteral(", ")));
    QSqlQuery q = exec(db, sql, params);
    if (!q.next() || q.value(0).isNull())
        return -1;
    bool good = false;
    const int ret = q.value(0).toInt(&good);
    return good ? ret : -1;
}

void callPosting(QSqlDatabase db, const QString &name, const QStringList &args)
{
    int ret = -1;
    try {
        ret = callProc(db, name, args);
    } catch (const DbError &e) {
        if (e.connectionLost() || e.message.isEmpty())
            throw;
        throw ProcError(e.message);
    }
    if (ret != 0)
        throw ProcError(kProcNoReturn);
}

QDateTime serverNow(QSqlDatabase db)
{
    QVariant v = scalar(db, QStringLiteral("select clock_timestamp()::timestamp(3)"));
    return v.toDateTime();
}

void keepOpenResult(const QString &connectionName, const void *reader, std::function<void()> readRest)
{
    QMutexLocker lock(&g_openResultsLock);
    for (OpenResult &r : g_openResults)
        if (r.reader == reader) {
            r.connection = connectionName;
            r.readRest = std::move(readRest);
            return;
        }
    g_openResults.append({connectionName, reader, std::move(readRest)});
    g_openResultCount = int(g_openResults.size());
}

void releaseOpenResult(const QString &connectionName, const void *reader)
{
    if (g_openResultCount.load(std::memory_order_relaxed) == 0)
        return;
    QMutexLocker lock(&g_openResultsLock);
    g_openResults.removeIf([&](const OpenResult &r) { return r.reader == reader && r.connection == connectionName; });
    g_openResultCount = int(g_openResults.size());
}

bool ensureConnected(const QString &name)
{
    if (!QSqlDatabase::contains(name))
        return false;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isOpen()) {
        settleOpenResults(db);
        QSqlQuery q(db);
        sent();
        if (q.exec(QStringLiteral("select 1")))
            return true;
    }
    db.close();
    forgetStatements(name);
    return db.open();
}

QString quoteIdent(const QString &name)
{
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!ok.match(name).hasMatch())
        throw DbError(QStringLiteral("invalid identifier"), name, QString());
    return QLatin1Char('"') + name.toLower() + QLatin1Char('"');
}

QJsonValue jsonValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

QString jsonRows(const QList<const QVariantMap *> &rows, const QStringList &columns)
{
    QJsonArray out;
    for (const QVariantMap *row : rows) {
        QJsonObject o;
        for (const QString &c : columns)
            o.insert(c, jsonValue(row->value(c)));
        out.append(o);
    }
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

} // namespace qv

#include "platform/db/db.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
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

} // namespace

DbError::DbError(const QString &msg, const QString &stmt, const QString &state)
    : std::runtime_error(msg.toStdString()), message(msg), statement(stmt), sqlState(state)
{
}

bool DbError::connectionLost() const
{
    return sqlState.startsWith(QLatin1String("08")) || sqlState.startsWith(QLatin1String("57P"))
        || message.contains(QLatin1String("server closed the connection"))
        || message.contains(QLatin1String("no connection to the server"))
        || message.contains(QLatin1String("connection pointer is NULL"));
}

ProcError::ProcError(const QString &operatorText) : std::runtime_error(operatorText.toStdString()), text(operatorText) {}

QSqlDatabase openPg(const QString &name, const ConnParams &p)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (db.isOpen())
        db.close();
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
    db.setConnectOptions(QStringLiteral("connect_timeout=%1 keepalives=1 keepalives_idle=5 keepalives_interval=2"
                                        " keepalives_count=3 options='-c client_connection_check_interval=2000"
                                        " -c tcp_keepalives_idle=5 -c tcp_keepalives_interval=2"
                                        " -c tcp_keepalives_count=3'")
                             .arg(p.connectTimeout));
    if (!db.open())
        throw makeError(db.lastError(), QStringLiteral("connect"));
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
    QSqlDatabase::removeDatabase(name);
}

QSqlQuery exec(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (params.isEmpty()) {
        // nothing to bind: run the text as it stands (utility statements cannot be prepared)
        if (!q.exec(sql))
            throw makeError(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql))
        throw makeError(q.lastError(), sql);
    bindAll(q, sql, params);
    if (!q.exec())
        throw makeError(q.lastError(), sql);
    return q;
}

QSqlQuery exec(QSqlDatabase db, const QString &sql, Params params)
{
    QVariantMap map;
    for (const auto &p : params)
        map.insert(QString::fromLatin1(p.first), p.second);
    return exec(db, sql, map);
}

QVariant scalar(QSqlDatabase db, const QString &sql, Params params)
{
    QSqlQuery q = exec(db, sql, params);
    return q.next() ? q.value(0) : QVariant();
}

void execScript(QSqlDatabase db, const QString &script)
{
    QSqlQuery q(db);
    if (!q.exec(script))
        throw makeError(q.lastError(), script.left(200));
}

Transaction::Transaction(QSqlDatabase db) : m_db(db)
{
    if (!m_db.transaction())
        throw makeError(m_db.lastError(), QStringLiteral("begin"));
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_open)
        return;
    m_open = false;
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

bool ensureConnected(const QString &name)
{
    if (!QSqlDatabase::contains(name))
        return false;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isOpen()) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("select 1")))
            return true;
    }
    db.close();
    return db.open();
}

QString quoteIdent(const QString &name)
{
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!ok.match(name).hasMatch())
        throw DbError(QStringLiteral("invalid identifier"), name, QString());
    return QLatin1Char('"') + name.toLower() + QLatin1Char('"');
}

} // namespace qv

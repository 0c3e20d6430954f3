#include "shell/localdb.h"

#include "platform/db/db.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace qv {

QString localScriptsDir(const QString &programDir) { return programDir + QStringLiteral("/db/local"); }

QStringList splitSqlStatements(const QString &script)
{
    // Comments are dropped, quoted text is kept as written.
    QStringList out;
    QString cur;
    enum { Normal, Single, Double, Line, Block } state = Normal;
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        switch (state) {
        case Normal:
            if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                state = Line;
                ++i;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = Block;
                ++i;
            } else if (c == QLatin1Char(';')) {
                if (!cur.trimmed().isEmpty())
                    out << cur.trimmed();
                cur.clear();
            } else {
                if (c == QLatin1Char('\''))
                    state = Single;
                else if (c == QLatin1Char('"'))
                    state = Double;
                cur += c;
            }
            break;
        case Single:
        case Double:
            cur += c;
            if (c == (state == Single ? QLatin1Char('\'') : QLatin1Char('"')))
                state = Normal; // a doubled quote re-enters the string at once
            break;
        case Line:
            if (c == QLatin1Char('\n')) {
                state = Normal;
                cur += c;
            }
            break;
        case Block:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = Normal;
                ++i;
                cur += QLatin1Char(' ');
            }
            break;
        }
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

QStringList appliedLocalScripts(QSqlDatabase db)
{
    QStringList out;
    const QVariant exists = scalar(db, QStringLiteral("select count(*) from sqlite_master"
                                                      " where type = 'table' and name = 'qv_schema_scripts'"));
    if (exists.toInt() == 0)
        return out;
    QSqlQuery q = exec(db, QStringLiteral("select script from qv_schema_scripts order by script"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList applyLocalScripts(QSqlDatabase db, const QString &dir)
{
    const QStringList files = QDir(dir).entryList({QStringLiteral("[0-9]*.sql")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw DbError(QStringLiteral("no local database scripts in ") + dir, QString(), QString());
    Transaction tx(db);
    execScript(db, QStringLiteral("create table if not exists qv_schema_scripts ("
                                  " script text primary key,"
                                  " applied_at text not null default (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')))"));
    const QStringList done = appliedLocalScripts(db);
    QStringList applied;
    for (const QString &name : files) {
        if (done.contains(name))
            continue;
        QFile f(dir + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("cannot read ") + f.fileName(), QString(), QString());
        const QStringList statements = splitSqlStatements(QString::fromUtf8(f.readAll()));
        for (const QString &sql : statements) {
            try {
                execScript(db, sql);
            } catch (const DbError &e) {
                throw DbError(name + QStringLiteral(": ") + e.message, e.statement, e.sqlState);
            }
        }
        exec(db, QStringLiteral("insert into qv_schema_scripts(script) values (:s)"), {{"s", name}});
        applied << name;
    }
    tx.commit();
    return applied;
}

void createLocalPosDatabase(const QString &file, const QString &scriptsDir, const QString &xtmc, const QString &xtbb)
{
    const QString temp = file + QStringLiteral(".new");
    const QString connName = QStringLiteral("qv_local_create_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QFile::remove(temp);
    try {
        {
            QSqlDatabase db = openSqlite(connName, temp);
            applyLocalScripts(db, scriptsDir);
            exec(db, QStringLiteral("insert into sp_pos_xtbb(xtmc, xtbb) values (:xtmc, :xtbb)"),
                 {{"xtmc", xtmc}, {"xtbb", xtbb}});
        }
        closeConnection(connName);
    } catch (...) {
        closeConnection(connName);
        QFile::remove(temp);
        throw;
    }
    if (!QFile::rename(temp, file)) {
        QFile::remove(temp);
        throw DbError(QStringLiteral("cannot create ") + file, QString(), QString());
    }
}

} // namespace qv

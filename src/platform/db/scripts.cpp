#include "platform/db/scripts.h"

#include "platform/core/paths.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFile>

namespace qv {

QString scriptsDir()
{
    const QString env = qEnvironmentVariable("QUORVANE_DB_SCRIPTS");
    return env.isEmpty() ? programFile(QStringLiteral("db")) : env;
}

QStringList appliedScripts(QSqlDatabase db)
{
    QStringList out;
    const QVariant exists = scalar(db, QStringLiteral("select to_regclass('qv_schema_scripts') is not null"));
    if (!exists.toBool())
        return out;
    QSqlQuery q = exec(db, QStringLiteral("select script from qv_schema_scripts order by script"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList applyScripts(QSqlDatabase db, const QString &dir)
{
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw DbError(QStringLiteral("no database scripts in ") + dir, QString(), QString());
    Transaction tx(db);
    execScript(db, QStringLiteral("create table if not exists qv_schema_scripts ("
                                  " script text primary key,"
                                  " applied_at timestamp(3) not null default clock_timestamp())"));
    // one runner at a time per database
    exec(db, QStringLiteral("lock table qv_schema_scripts in exclusive mode"));
    const QStringList done = appliedScripts(db);
    QStringList applied;
    for (const QString &name : files) {
        if (done.contains(name))
            continue;
        QFile f(dir + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("cannot read ") + f.fileName(), QString(), QString());
        const QString text = QString::fromUtf8(f.readAll());
        try {
            execScript(db, text);
        } catch (const DbError &e) {
            throw DbError(name + QStringLiteral(": ") + e.message, e.statement, e.sqlState);
        }
        exec(db, QStringLiteral("insert into qv_schema_scripts(script) values (:s)"), {{"s", name}});
        applied << name;
    }
    tx.commit();
    return applied;
}

} // namespace qv

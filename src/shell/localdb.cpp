/*
 * Fills a new SQLite file under a temporary name, closes its connection and only then renames it
 * to the target.
 */
#include "shell/localdb.h"

#include "platform/db/db.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace qv {

QString localScriptsDir(const QString &programDir) { return programDir + QStringLiteral("/db/local"); }


void createLocalPosDatabase(const QString &file, const QString &scriptsDir, const QString &xtmc, const QString &xtbb)
{
    const QString temp = file + QStringLiteral(".new");
    const QString connName = QStringLiteral("qv_local_create_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QFile::remove(temp);
    try {
        {
            // The inner block destroys this handle before closeConnection, as Qt wants none alive
            // when a connection is removed.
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
    // QFile::rename does not overwrite, so an existing `file` is kept and DbError is thrown.
    if (!QFile::rename(temp, file)) {
        QFile::remove(temp);
        throw DbError(QStringLiteral("cannot create ") + file, QString(), QString());
    }
}

} // namespace qv

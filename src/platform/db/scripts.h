#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace qv {

/// The folder of the numbered schema scripts (program folder + "/db").
QString scriptsDir();

/// Applies, in name order and inside one transaction, every script of `dir`
/// (PostgreSQL account sets and the local SQLite POS database alike)
/// ("NNNN_name.sql") that the database has not recorded in qv_schema_scripts,
/// and records them. Returns the names applied. Throws DbError (nothing is
/// applied then).
QStringList applyScripts(QSqlDatabase db, const QString &dir = scriptsDir());

/// The folder of the demo records a new account set starts with (`dir` + "/demo").
QString demoScriptsDir(const QString &dir = scriptsDir());

/// Builds a database that was just created: applyScripts(db, dir) and then, in
/// the same transaction, every "NNNN_name.sql" of `seedDir` in name order.
/// Seed scripts hold rows, not schema: they are not recorded, so updating the
/// database later never runs them again; nor are they run into a database
/// that has schema scripts recorded already. A missing `seedDir` adds nothing.
/// Returns the schema scripts applied. Throws DbError (nothing is applied then).
QStringList buildNewDatabase(QSqlDatabase db, const QString &dir, const QString &seedDir);

/// Splits a script into statements at semicolons outside quotes and comments
/// (comments dropped). For SQLite, which runs one statement per call.
QStringList splitSqlStatements(const QString &script);

/// The scripts a database has recorded, in order.
QStringList appliedScripts(QSqlDatabase db);

} // namespace qv

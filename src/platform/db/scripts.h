#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace qv {

/// The folder of the numbered schema scripts (program folder + "/db").
QString scriptsDir();

/// Brings a database up to date with the scripts of `dir`, inside one
/// transaction (PostgreSQL account sets and the local SQLite POS database
/// alike):
///   1. the routine files of `dir`/routines ("name.sql", PostgreSQL only)
///      whose text differs from the text the database recorded (a hash per
///      file in qv_schema_routines), in name order. A routine file defines
///      functions and nothing else, and holds the one text of each: it is
///      applied again whenever it changes. Function bodies are not checked
///      while they are created, so a routine may name tables that a numbered
///      script below creates; its signature uses built-in types only;
///   2. every numbered script ("NNNN_name.sql") not recorded in
///      qv_schema_scripts, in name order: tables, indexes and rows, applied
///      once;
///   3. when anything was applied (PostgreSQL): the database's own follow-up,
///      the routine qv_scripts_applied() when it has one (it makes what is
///      generated from the declarations), then every function of the schema
///      is checked (a broken routine text fails here, not at its first use).
/// Returns what was applied: the numbered scripts' names and
/// "routines/<file>". Throws DbError (nothing is applied then).
QStringList applyScripts(QSqlDatabase db, const QString &dir = scriptsDir());

/// Whether applyScripts(db, dir) would apply anything: a numbered script not
/// recorded, or a routine file whose text changed.
bool scriptsPending(QSqlDatabase db, const QString &dir = scriptsDir());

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

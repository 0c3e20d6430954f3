/*
 * Brings a database's schema up to the SQL files of a folder, on PostgreSQL or SQLite.
 * scriptsPending compares the files with what the database recorded, while applyScripts and
 * buildNewDatabase both run applyAll, which does its work in one transaction. A numbered script is
 * recorded by name and runs once, so editing it later has no effect on a database that has it. A
 * routine file is recorded by the hash of its text and runs again whenever that changes.
 */
#include "platform/db/scripts.h"

#include "platform/core/paths.h"
#include "platform/core/phase_clock.h"
#include "platform/db/db.h"
#include "platform/db/text_lengths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>

namespace qv {

QString scriptsDir()
{
    const QString env = qEnvironmentVariable("QUORVANE_DB_SCRIPTS");
    return env.isEmpty() ? programFile(QStringLiteral("db")) : env;
}

namespace {
bool isSqlite(const QSqlDatabase &db) { return db.driverName() == QLatin1String("QSQLITE"); }
} // namespace

// Walks the text once with one character of lookahead; only a semicolon met in state Normal ends a
// statement. For example "a; -- x;" followed by a line "b" gives "a" and "b". Scripts split here
// must hold no statement with bare semicolons inside it, such as a trigger body.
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
                // Blank pieces are dropped, so ";;" or a comment before a semicolon yields no
                // empty statement.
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
                // The line break stays, so the words before and after the comment do not run
                // together.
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
    // The last statement may come without a semicolon.
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

QStringList appliedScripts(QSqlDatabase db)
{
    QStringList out;
    // Asked first because a new database has no such table, and selecting from it would fail; the
    // answer is then an empty list.
    const QVariant exists = isSqlite(db)
        ? scalar(db, QStringLiteral("select count(*) > 0 from sqlite_master where type = 'table' and name = 'qv_schema_scripts'"))
        : scalar(db, QStringLiteral("select to_regclass('qv_schema_scripts') is not null"));
    if (!exists.toBool())
        return out;
    QSqlQuery q = exec(db, QStringLiteral("select script from qv_schema_scripts order by script"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

namespace {

QStringList numberedScripts(const QString &dir)
{
    // Names sort as text, so "10_b.sql" runs before "2_a.sql": numbers need leading zeros to keep
    // their order.
    return QDir(dir).entryList({QStringLiteral("[0-9]*.sql")}, QDir::Files, QDir::Name);
}

QString routinesDir(const QString &dir) { return dir + QStringLiteral("/routines"); }

QByteArray readScript(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read ") + f.fileName(), QString(), QString());
    return f.readAll();
}

QString hashOf(const QByteArray &text)
{
    // Taken over the raw bytes, so a changed space or line ending also makes a routine file run
    // again.
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

void runScript(QSqlDatabase db, const QString &dir, const QString &name, const QString &shownName)
{
    const QString text = QString::fromUtf8(readScript(dir + QLatin1Char('/') + name));
    try {
        // SQLite runs one statement per call; PostgreSQL takes the whole text
        // (function bodies hold semicolons of their own).
        if (isSqlite(db)) {
            for (const QString &sql : splitSqlStatements(text))
                execScript(db, sql);
        } else {
            execScript(db, text);
        }
    } catch (const DbError &e) {
        // The file's name goes in front of the message, while the statement and SQLSTATE are
        // passed on for callers that tell failures apart by them.
        throw DbError(shownName + QStringLiteral(": ") + e.message, e.statement, e.sqlState);
    }
}

/// The routine files of `dir` (PostgreSQL) with the hash of their text.
QList<std::pair<QString, QString>> routineFiles(const QSqlDatabase &db, const QString &dir)
{
    QList<std::pair<QString, QString>> out;
    // With no routine files listed, applyAll and scriptsPending both pass over routines on SQLite.
    if (isSqlite(db))
        return out;
    const QString folder = routinesDir(dir);
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out.append({name, hashOf(readScript(folder + QLatin1Char('/') + name))});
    return out;
}

/// The hashes of the routine files the database recorded.
QHash<QString, QString> recordedRoutines(QSqlDatabase db)
{
    QHash<QString, QString> out;
    // The driver is tested first because to_regclass exists only in PostgreSQL.
    if (isSqlite(db) || !scalar(db, QStringLiteral("select to_regclass('qv_schema_routines') is not null")).toBool())
        return out;
    QSqlQuery q = exec(db, QStringLiteral("select file, hash from qv_schema_routines"));
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toString());
    return out;
}

/// Every PL/pgSQL and SQL function of the schema checked as its creation
/// checks it when function bodies are checked.
void checkFunctions(QSqlDatabase db)
{
    // The validators skip the body while this setting is off, whatever turned it off; "local" ends
    // with the transaction.
    exec(db, QStringLiteral("set local check_function_bodies to on"));
    // Unchanged functions are checked too, so an SQL function reading a table that a numbered
    // script just dropped is caught. The first bad one raises an error, which stops the run before
    // its commit. The casts to text give the select a plain value in place of the validators'
    // void.
    exec(db, QStringLiteral(
                 "select case l.lanname when 'plpgsql' then plpgsql_validator(p.oid)::text"
                 " else fmgr_sql_validator(p.oid)::text end"
                 " from pg_proc as p join pg_language as l on l.oid = p.prolang"
                 " where p.pronamespace = current_schema()::regnamespace and l.lanname in ('plpgsql', 'sql')"
                 " order by p.oid"));
}

/// The changed routine files of `dir`, the numbered scripts not yet recorded,
/// then (for an empty database) the seed scripts of `seedDir`, all in one
/// transaction.
QStringList applyAll(QSqlDatabase db, const QString &dir, const QString &seedDir)
{
    // A folder without numbered scripts is an error, so a wrong path is not taken for a database
    // that is up to date.
    const QStringList files = numberedScripts(dir);
    if (files.isEmpty())
        throw DbError(QStringLiteral("no database scripts in ") + dir, QString(), QString());
    Transaction tx(db);
    if (isSqlite(db)) {
        execScript(db, QStringLiteral("create table if not exists qv_schema_scripts ("
                                      " script text primary key,"
                                      " applied_at text not null default (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')))"));
    } else {
        execScript(db, QStringLiteral("create table if not exists qv_schema_scripts ("
                                      " script text primary key,"
                                      " applied_at timestamp(3) not null default clock_timestamp())"));
        // one runner at a time per database
        exec(db, QStringLiteral("lock table qv_schema_scripts in exclusive mode"));
    }
    QStringList applied;
    const auto routines = routineFiles(db, dir);
    if (!routines.isEmpty()) {
        PhaseTimer timed("routines");
        execScript(db, QStringLiteral("create table if not exists qv_schema_routines ("
                                      " file text primary key,"
                                      " hash text not null,"
                                      " applied_at timestamp(3) not null default clock_timestamp())"));
        const QHash<QString, QString> recorded = recordedRoutines(db);
        // a routine may name tables the numbered scripts create later in this run
        exec(db, QStringLiteral("set local check_function_bodies to off"));
        for (const auto &[name, hash] : routines) {
            // A file not yet recorded looks up an empty string, which equals no hash, so new and
            // changed files both run.
            if (recorded.value(name) == hash)
                continue;
            const QString shown = QStringLiteral("routines/") + name;
            runScript(db, routinesDir(dir), name, shown);
            exec(db,
                 QStringLiteral("insert into qv_schema_routines (file, hash) values (:f, :h)"
                                " on conflict (file) do update set hash = excluded.hash, applied_at = clock_timestamp()"),
                 {{"f", name}, {"h", hash}});
            applied << shown;
        }
        // Ends the relaxed checking before the numbered scripts run, which get the session's
        // default again.
        exec(db, QStringLiteral("set local check_function_bodies to default"));
    }
    // Read once the lock is held, or a runner that had waited could repeat scripts the one before
    // it recorded. The list is not refreshed in the loop, so further down an empty list still
    // means that no script was recorded before this run.
    const QStringList done = appliedScripts(db);
    PhaseTimer numbered("numbered scripts");
    for (const QString &name : files) {
        if (done.contains(name))
            continue;
        runScript(db, dir, name, name);
        // Recorded in the script's own transaction, so the two are kept or undone together.
        exec(db, QStringLiteral("insert into qv_schema_scripts(script) values (:s)"), {{"s", name}});
        applied << name;
    }
    // seeds only go into a database that had no schema before this run
    if (!seedDir.isEmpty() && done.isEmpty()) {
        PhaseTimer timed("demo rows");
        const QString folder = QDir(seedDir).dirName();
        // Seeds are neither recorded nor returned; later runs pass over them because numbered
        // scripts are recorded by then.
        for (const QString &name : numberedScripts(seedDir))
            runScript(db, seedDir, name, folder + QLatin1Char('/') + name);
    }
    if (!applied.isEmpty() && !isSqlite(db)) {
        // The function is optional and comes from the scripts themselves; it runs after all of
        // them, and before the check so that functions it makes are checked too.
        if (scalar(db, QStringLiteral("select to_regprocedure('qv_scripts_applied()') is not null")).toBool()) {
            PhaseTimer timed("generated steps");
            exec(db, QStringLiteral("select qv_scripts_applied()"));
        }
        PhaseTimer timed("function check");
        checkFunctions(db);
    }
    PhaseTimer timed("commit");
    tx.commit();
    if (!applied.isEmpty())
        forgetTextLengths(); // a script may have listed or changed lengths
    return applied;
}

} // namespace

// Takes no lock and changes nothing, so its answer may be outdated by the time scripts are
// applied; applyAll compares again for itself. Records whose file is gone are not looked at.
bool scriptsPending(QSqlDatabase db, const QString &dir)
{
    const QStringList done = appliedScripts(db);
    for (const QString &f : numberedScripts(dir))
        if (!done.contains(f))
            return true;
    const QHash<QString, QString> recorded = recordedRoutines(db);
    for (const auto &[name, hash] : routineFiles(db, dir))
        if (recorded.value(name) != hash)
            return true;
    return false;
}

// The empty seed folder makes applyAll leave out the seeds, even for an empty database.
QStringList applyScripts(QSqlDatabase db, const QString &dir) { return applyAll(db, dir, QString()); }

QString demoScriptsDir(const QString &dir) { return dir + QStringLiteral("/demo"); }

// On a database with recorded scripts this does the same as applyScripts: what is pending runs and
// the seeds are left out.
QStringList buildNewDatabase(QSqlDatabase db, const QString &dir, const QString &seedDir)
{
    return applyAll(db, dir, seedDir);
}

} // namespace qv

/*
 * Keeps the catalogue of account sets on the maintenance database and creates the databases it
 * lists. Lookups filter by system name and version, so several systems can share one server's
 * catalogue. A new set is built as a database first and catalogued after that, so a failed build
 * leaves no row behind. ensureFirstAccountSet ties the steps together and turns a DbError into an
 * Outcome, while the other functions let it pass to their caller.
 */
#include "login/account_sets.h"

#include "platform/core/phase_clock.h"

#include <QtGlobal>

namespace qv::login {

namespace {

// The catalogue's statements, all on the maintenance database.
const QString kSqlCatalogueExists = QStringLiteral("select to_regclass('wqx_sp_ztglb') is not null");
// The citext key allows one row per database name, whatever its case. The statements below fill
// and read only the first five columns.
const QString kSqlCreateCatalogue = QStringLiteral(
    "create extension if not exists citext;\n"
    "create table if not exists wqx_sp_ztglb (\n"
    "  sjkmc citext not null constraint pk_wqx_sp_ztglb primary key,\n"
    "  ztmc citext,\n"
    "  yycx citext,\n"
    "  bbh citext,\n"
    "  bz citext,\n"
    "  bf_bs citext,\n"
    "  bf_sj timestamp(3),\n"
    "  bf_rq citext,\n"
    "  bf_lj citext,\n"
    "  bf_bz citext,\n"
    "  ys_bs citext,\n"
    "  ys_sj timestamp(3),\n"
    "  ys_rq citext,\n"
    "  ys_bz citext\n"
    ");\n"
    // every login of the server may see which account sets there are
    "grant select on wqx_sp_ztglb to public");
const QString kSqlList = QStringLiteral(
    "select sjkmc, ztmc, yycx, bbh, bz from wqx_sp_ztglb where yycx = :yycx and bbh = :bbh order by sjkmc");
const QString kSqlAny = QStringLiteral("select 1 from wqx_sp_ztglb where yycx = :yycx and bbh = :bbh limit 1");
// Display names are not unique in the table; among equal ones the lowest database name wins, so
// the answer stays the same from call to call.
const QString kSqlFind = QStringLiteral(
    "select sjkmc from wqx_sp_ztglb where yycx = :yycx and bbh = :bbh and ztmc = :ztmc order by sjkmc limit 1");
const QString kSqlDatabaseExists = QStringLiteral("select 1 from pg_database where datname = :name");
const QString kSqlDeleteRow = QStringLiteral("delete from wqx_sp_ztglb where sjkmc = :sjkmc");
const QString kSqlInsertRow = QStringLiteral(
    "insert into wqx_sp_ztglb (sjkmc, ztmc, yycx, bbh, bz) values (:sjkmc, :ztmc, :yycx, :bbh, :bz)");

// A connection name of its own, so that opening and closing it leaves the caller's `master`
// connection alone.
const QString kSetupConnection = QStringLiteral("qv_account_set_setup");

} // namespace

// to_regclass gives null for an unknown table instead of raising an error, so this can be asked on
// a fresh server.
bool catalogueExists(QSqlDatabase master) { return scalar(master, kSqlCatalogueExists).toBool(); }

void createCatalogue(QSqlDatabase master)
{
    PhaseTimer timed("catalogue");
    // The extension, the table and the grant take effect together or not at all.
    Transaction tx(master);
    execScript(master, kSqlCreateCatalogue);
    tx.commit();
}

// Unlike hasAccountSet and findAccountSet it does not look for the table first: a missing
// catalogue ends in a DbError.
QList<AccountSet> listAccountSets(QSqlDatabase master, const SystemNames &names)
{
    QList<AccountSet> out;
    QSqlQuery q = exec(master, kSqlList, {{"yycx", names.xtmc}, {"bbh", names.xtbb}});
    // The values are taken by position, so the columns of kSqlList must keep the order of
    // AccountSet's fields.
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toString()});
    return out;
}

bool hasAccountSet(QSqlDatabase master, const SystemNames &names)
{
    if (!catalogueExists(master))
        return false;
    // The value itself does not matter: a valid one means that a row was found.
    return scalar(master, kSqlAny, {{"yycx", names.xtmc}, {"bbh", names.xtbb}}).isValid();
}

QString findAccountSet(QSqlDatabase master, const SystemNames &names, const QString &ztmc)
{
    if (!catalogueExists(master))
        return {};
    return scalar(master, kSqlFind, {{"yycx", names.xtmc}, {"bbh", names.xtbb}, {"ztmc", ztmc}}).toString();
}

bool databaseExists(QSqlDatabase master, const QString &sjkmc)
{
    return scalar(master, kSqlDatabaseExists, {{"name", sjkmc}}).isValid();
}

void createDatabaseFromScripts(QSqlDatabase master, const ConnParams &server, const QString &sjkmc,
                               const QString &scripts)
{
    const QString ident = quoteIdent(sjkmc);
    // template0: a clean copy whatever was added to template1 on this server.
    // Collation and character classes "C": text sorts by code point (as
    // C.UTF-8 sorts it), and citext folds case by the ASCII rule, which
    // compares and hashes document numbers, codes and names about twice as
    // fast as the wide-character rule of a UTF-8 locale (joins and groups
    // over a year's lines). Letters outside ASCII then keep their case.
    PhaseTimer timed("create database");
    // PostgreSQL refuses this statement inside a transaction block, so it must not be wrapped in a
    // Transaction; the catch below undoes it by hand.
    exec(master, QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'")
                     .arg(ident));
    try {
        ConnParams p = server;
        p.database = sjkmc;
        // a new account set starts with the demo records shipped beside the scripts
        buildNewDatabase(openPg(kSetupConnection, p), scripts, demoScriptsDir(scripts));
        closeConnection(kSetupConnection);
    } catch (const DbError &) {
        // Closed before the drop, as PostgreSQL does not drop a database that still has sessions;
        // "force" ends those that remain.
        closeConnection(kSetupConnection);
        // A failed drop is only logged, so that the rethrow below still carries the error that
        // stopped the build.
        try {
            exec(master, QStringLiteral("drop database if exists %1 with (force)").arg(ident));
        } catch (const DbError &e) {
            qWarning("cannot drop the half-made database %s: %s", qPrintable(sjkmc), qPrintable(e.message));
        }
        throw;
    }
}

// Delete and insert share one transaction, so other sessions never see the row missing. The
// columns not inserted here become null again.
void catalogueAccountSet(QSqlDatabase master, const AccountSet &row)
{
    PhaseTimer timed("catalogue");
    Transaction tx(master);
    exec(master, kSqlDeleteRow, {{"sjkmc", row.sjkmc}});
    exec(master, kSqlInsertRow,
         {{"sjkmc", row.sjkmc}, {"ztmc", row.ztmc}, {"yycx", row.yycx}, {"bbh", row.bbh}, {"bz", row.bz}});
    tx.commit();
}

void createAccountSet(QSqlDatabase master, const ConnParams &server, const AccountSet &row, const QString &scripts)
{
    createDatabaseFromScripts(master, server, row.sjkmc, scripts);
    catalogueAccountSet(master, row);
}

Outcome ensureFirstAccountSet(QSqlDatabase master, const ConnParams &server, const SystemNames &names,
                              const Notify &notify, const QString &scripts, const Notify &step)
{
    bool needed = false;
    try {
        if (!catalogueExists(master)) {
            // A catalogue made just now is empty, so there is no need to search it.
            needed = true;
            createCatalogue(master);
        } else {
            needed = !hasAccountSet(master, names);
        }
    } catch (const DbError &e) {
        qWarning("account-set catalogue: %s", qPrintable(e.message));
        return Outcome::failure(e.lockBusy() ? kMsgDatabaseBusy : kMsgCatalogueCreateFailed);
    }
    if (!needed)
        return Outcome::success();

    // The row carries the same xtmc and xtbb that hasAccountSet searches for, so the next check
    // finds it and creates nothing.
    const AccountSet row{names.firstAccountSetName(), kFirstAccountSetTitle, names.xtmc, names.xtbb, QString()};
    try {
        if (databaseExists(master, row.sjkmc)) {
            if (notify)
                notify(kMsgDatabaseExists);
        } else {
            if (step)
                step(kStepCreate);
            createDatabaseFromScripts(master, server, row.sjkmc, scripts);
        }
        // Runs for an existing database too: if an earlier run built it but failed to write its
        // row, this run completes the work.
        catalogueAccountSet(master, row);
    } catch (const DbError &e) {
        qWarning("creating the first account set: %s", qPrintable(e.message));
        return Outcome::failure(e.lockBusy() ? kMsgDatabaseBusy : kMsgAutoCreateFailed);
    }
    return Outcome::success();
}

} // namespace qv::login

/*
 * Runs the database layer against a live PostgreSQL server, covering parameter binding, connection
 * settings, transactions, procedure results, statement preparation, reconnection and the script
 * runner. The fixture adds a small table and three functions to the database its base class
 * provides, and tests judge an operation mostly by the rows or objects left behind. Some tests
 * open a second session, to change a table or end a connection from outside the one being tested.
 */
#include "platform/db/db.h"
#include "platform/db/scripts.h"
#include "support/harness.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QSqlRecord>
#include <QThread>

namespace {

using qvtest::DbTest;

class DbLayer : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Each function inserts its own row before it returns 0, returns 1 or raises, so the row
        // count afterwards tells whether the write of a failed call survived. The base set-up has
        // to run first, because the script needs the connection that db() returns.
        qv::execScript(db(), QStringLiteral(
            "create table t (id int primary key, name citext, amount numeric);"
            "create function ok_proc(a text) returns int language plpgsql as $$ begin insert into t values (1, a, 0); return 0; end $$;"
            "create function one_proc(a text) returns int language plpgsql as $$ begin insert into t values (2, a, 0); return 1; end $$;"
            "create function raising_proc(a text) returns int language plpgsql as $$ begin insert into t values (3, a, 0);"
            " raise exception '此单据已经审核过了,不能再审核了!'; end $$;"));
    }
    // Reads through the fixture's own connection, so inside an open transaction it would also
    // count rows not yet committed.
    qlonglong count() { return qv::scalar(db(), QStringLiteral("select count(*) from t")).toLongLong(); }
};

TEST_F(DbLayer, BoundParametersKeepQuotesAndNumericsExact)
{
    // The amount is bound as text, so it never passes through a double: 2.35 times 3 must be
    // exactly 7.05 below.
    qv::exec(db(), QStringLiteral("insert into t values (:id, :n, :a)"),
             {{"id", 1}, {"n", QStringLiteral("O'Brien; drop table t --")}, {"a", QStringLiteral("2.35")}});
    // The column is citext, so the lookup in another letter case finds the row, while the value
    // returned keeps the case it was stored in.
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select name from t where name = :n"), {{"n", QStringLiteral("o'brien; DROP TABLE T --")}}).toString(),
              QStringLiteral("O'Brien; drop table t --"));
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select (amount * 3)::text from t")).toString(), QStringLiteral("7.05"));
}

TEST_F(DbLayer, EveryConnectionAsksTheServerToWatchForADeadClient)
{
    // the program's connections carry the settings that free a dead
    // workstation's locks, whatever server they reach
    QSqlDatabase second = openSecond(QStringLiteral("second"));
    for (QSqlDatabase c : {db(), second}) {
        // an unreachable server is given up after 5 s
        EXPECT_TRUE(c.connectOptions().startsWith(QStringLiteral("connect_timeout=5 "))) << c.connectOptions().toStdString();
        EXPECT_EQ(qv::scalar(c, QStringLiteral("show client_connection_check_interval")).toString(),
                  QStringLiteral("2s"));
        // a Unix socket reads the keepalive settings as 0; where they come
        // from shows they reached the server
        EXPECT_EQ(qv::scalar(c, QStringLiteral("select string_agg(name || '=' || source, ',' order by name)"
                                               " from pg_settings where name like 'tcp_keepalives_%'"))
                      .toString(),
                  QStringLiteral("tcp_keepalives_count=client,tcp_keepalives_idle=client,"
                                 "tcp_keepalives_interval=client"));
    }
}

// Settings a connection asks for beat the database's own, and reach the
// server as they were written, spaces, quotes and backslashes included.
TEST_F(DbLayer, AConnectionsOwnSettingsBeatTheDatabases)
{
    const QString database = qv::scalar(db(), QStringLiteral("select current_database()")).toString();
    // A setting made on the database applies only to sessions that start afterwards, so both
    // connections below are opened after this line.
    qv::execScript(db(), QStringLiteral("alter database %1 set search_path = public").arg(qv::quoteIdent(database)));
    qv::ConnParams p = qvtest::server(database);
    p.settings << QStringLiteral("search_path=pg_catalog,pg_temp")
               << QStringLiteral("application_name=it's a b\\c");
    QSqlDatabase own = qv::openPg(QStringLiteral("own_settings"), p);
    // The expected row is the two columns joined with "=". The backslash is doubled only for C++;
    // the server holds a single one.
    EXPECT_EQ(qvtest::rowsOf(own, QStringLiteral("select current_setting('search_path'), current_setting('application_name')")),
              QStringList{QStringLiteral("pg_catalog,pg_temp=it's a b\\c")});
    // Qt warns that a connection is still in use when it is removed while a QSqlDatabase handle to
    // it exists, so the handle is emptied before the connection is closed by name.
    own = QSqlDatabase();
    qv::closeConnection(QStringLiteral("own_settings"));
    // The counterpart: a connection to the same database without settings of its own gets
    // "public", which proves the database's setting was in force and was overridden above.
    QSqlDatabase plain = qv::openPg(QStringLiteral("plain_settings"), qvtest::server(database));
    EXPECT_EQ(qv::scalar(plain, QStringLiteral("show search_path")).toString(), QStringLiteral("public"));
    plain = QSqlDatabase();
    qv::closeConnection(QStringLiteral("plain_settings"));
    qv::execScript(db(), QStringLiteral("alter database %1 reset search_path").arg(qv::quoteIdent(database)));
}

TEST_F(DbLayer, TransactionRollsBackUnlessCommitted)
{
    {
        // This scope ends without a commit, so leaving it must undo the insert. The second scope
        // inserts the same key, which would fail had the first row stayed.
        qv::Transaction tx(db());
        qv::exec(db(), QStringLiteral("insert into t values (10, 'x', 1)"));
    }
    EXPECT_EQ(count(), 0);
    {
        qv::Transaction tx(db());
        qv::exec(db(), QStringLiteral("insert into t values (10, 'x', 1)"));
        tx.commit();
    }
    EXPECT_EQ(count(), 1);
    try {
        // Key 10 was committed above. SQLSTATE 23505 is a unique violation, an error the server
        // reports over a working connection, so it must not be taken for a lost one.
        qv::exec(db(), QStringLiteral("insert into t values (10, 'dup', 1)"));
        FAIL() << "duplicate key accepted";
    } catch (const qv::DbError &e) {
        EXPECT_EQ(e.sqlState, QStringLiteral("23505"));
        EXPECT_FALSE(e.connectionLost());
    }
}

// A posting function reports success by returning 0. A return of 1 becomes a ProcError with a
// fixed text, and a raised exception becomes a ProcError carrying the text the function raised.
TEST_F(DbLayer, PostingContract)
{
    {
        qv::Transaction tx(db());
        EXPECT_NO_THROW(qv::callPosting(db(), QStringLiteral("ok_proc"), {QStringLiteral("CJ2401150001")}));
        tx.commit();
    }
    EXPECT_EQ(count(), 1);
    struct Row {
        const char *proc;
        const char *text;
    };
    for (const Row r : {Row{"one_proc", "执行语句时出现错误,无返回值!"}, Row{"raising_proc", "此单据已经审核过了,不能再审核了!"}}) {
        // The transaction is declared outside the try block, so it is still open when the error is
        // caught and rolls back at the end of each pass. After a raised exception the server
        // refuses further statements until that rollback, which the next pass relies on.
        qv::Transaction tx(db());
        try {
            qv::callPosting(db(), QString::fromLatin1(r.proc), {QStringLiteral("x")});
            FAIL() << r.proc << " reported success";
        } catch (const qv::ProcError &e) {
            EXPECT_EQ(e.text, QString::fromUtf8(r.text));
        }
    }
    EXPECT_EQ(count(), 1); // both failed calls rolled back their writes
}

// A statement is prepared once per session and then sent as one EXECUTE:
// repeated calls return their own values, placeholders inside quotes and
// "::" casts are left alone, a reopened session or a changed table prepares
// it again.
TEST_F(DbLayer, StatementsArePreparedOncePerSession)
{
    // The placeholder :a is followed directly by a cast, so the parser has to end the name at
    // "::". The bound names contain ':x' in quotes, which must arrive as data.
    const QString insert = QStringLiteral("insert into t values (:id, :n, :a::numeric)");
    for (int i = 1; i <= 3; ++i)
        qv::exec(db(), insert, {{"id", i}, {"n", QStringLiteral("n%1 ':x'").arg(i)}, {"a", QStringLiteral("1.5")}});
    // pg_prepared_statements lists only the statements of the session that asks, so this has to
    // run on db(). The pattern is bound rather than written into the query, so the query does not
    // match itself.
    auto prepared = [this](const QString &text) {
        return qv::scalar(db(), QStringLiteral("select count(*) from pg_prepared_statements where statement like :s"),
                          {{"s", text}})
            .toInt();
    };
    EXPECT_EQ(prepared(QStringLiteral("%insert into t values%")), 1);
    // Here ':n' in quotes is literal text while :n::text is a value: for i = 2 the first column is
    // "n2 ':x':n" and the third is "v2".
    const QString select = QStringLiteral("select name || ':n', amount::text, :n::text from t where id = :id");
    for (int i = 1; i <= 3; ++i) {
        QSqlQuery q = qv::exec(db(), select, {{"id", i}, {"n", QStringLiteral("v%1").arg(i)}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("n%1 ':x':n").arg(i));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("1.5"));
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("v%1").arg(i));
    }
    // a missing value is NULL, a value of another statement's name is ignored
    EXPECT_TRUE(qv::scalar(db(), QStringLiteral("select :missing::text is null"), {{"other", 1}}).toBool());

    // a select * whose table grew, and a session opened again
    const QString star = QStringLiteral("select * from t where id = :id");
    // The table starts with three columns. PostgreSQL refuses to run a prepared statement whose
    // result columns have changed, so the counts of 4 and 5 below are reached only if the layer
    // prepares the text again.
    EXPECT_EQ(qv::exec(db(), star, {{"id", 1}}).record().count(), 3);
    qv::execScript(db(), QStringLiteral("alter table t add column extra int"));
    EXPECT_EQ(qv::exec(db(), star, {{"id", 1}}).record().count(), 4);
    // This time the column is added from another session, so nothing sent over db() hints that the
    // table has changed.
    QSqlDatabase other = openSecond(QStringLiteral("second"));
    qv::exec(other, QStringLiteral("alter table t add column more int"));
    EXPECT_EQ(qv::exec(db(), star, {{"id", 1}}).record().count(), 5);
    ASSERT_TRUE(qv::ensureConnected());
    // This removes the session's prepared statements on the server, so the next call succeeds only
    // if its statement is prepared anew.
    qv::execScript(db(), QStringLiteral("deallocate all"));
    QSqlQuery q = qv::exec(db(), star, {{"id", 2}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("name")).toString(), QStringLiteral("n2 ':x'"));
}

// A text of several statements: the driver reports only the first one, and a
// later failure undoes them all; the layer must say so.
TEST_F(DbLayer, ALaterStatementOfATextFailsLoudly)
{
    // The second insert repeats key 10. PostgreSQL runs a text of several statements as one
    // implicit transaction, so the first row is undone and the third insert is never reached,
    // which leaves a count of 0.
    const QString failing = QStringLiteral(
        "insert into t values (10, 'a', 0); insert into t values (10, 'b', 0); insert into t values (11, 'c', 0)");
    EXPECT_THROW(qv::exec(db(), failing), qv::DbError);
    EXPECT_THROW(qv::execScript(db(), failing), qv::DbError);
    EXPECT_EQ(count(), 0);
    // Texts that succeed must run to their end, with or without a closing semicolon: rows 20, 21
    // and 22 are all expected afterwards.
    qv::exec(db(), QStringLiteral("insert into t values (20, 'a', 0); insert into t values (21, 'b', 0);"));
    qv::execScript(db(), QStringLiteral("insert into t values (22, 'c', 0); update t set amount = 1"));
    EXPECT_EQ(count(), 3);
    QSqlQuery q = qv::exec(db(), QStringLiteral("select string_agg(name::text, ';' order by id) from t"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("a;b;c"));
}

TEST_F(DbLayer, ServerTimeAdvancesInsideATransaction)
{
    // The transaction matters: PostgreSQL's now() stays at the transaction's start time, so two
    // readings of it would be equal. The 20 ms sleep leaves room above the 10 ms asked for.
    qv::Transaction tx(db());
    const QDateTime a = qv::serverNow(db());
    QThread::msleep(20);
    const QDateTime b = qv::serverNow(db());
    EXPECT_TRUE(a.isValid());
    EXPECT_GT(a.msecsTo(b), 10);
}

TEST_F(DbLayer, ReconnectAfterTheServerDropsTheConnection)
{
    // A separate session has to end the tested one, and the process id is noted first to name the
    // victim and to compare with the new session later.
    QSqlDatabase other = openSecond(QStringLiteral("killer"));
    const int pid = qv::scalar(db(), QStringLiteral("select pg_backend_pid()")).toInt();
    {
        qv::Transaction tx(db());
        qv::exec(db(), QStringLiteral("insert into t values (5, 'lost', 0)"));
        EXPECT_EQ(qvtest::terminateSessions(other, pid), 1);
        // The loss shows only on the next statement sent, which must throw an error marked as a
        // lost connection. The transaction object then goes out of scope before the reconnection
        // below.
        try {
            qv::exec(db(), QStringLiteral("select 1"));
            FAIL() << "query on a dropped connection succeeded";
        } catch (const qv::DbError &e) {
            EXPECT_TRUE(e.connectionLost()) << e.message.toStdString() << " " << e.sqlState.toStdString();
        }
    }
    ASSERT_TRUE(qv::ensureConnected(qv::kConnAccountSet));
    EXPECT_EQ(count(), 0); // the open transaction counts as rolled back
    // A different process id proves that this is a new server session.
    EXPECT_NE(qv::scalar(db(), QStringLiteral("select pg_backend_pid()")).toInt(), pid);
}

TEST_F(DbLayer, ScriptRunnerRecordsAndSkipsAppliedScripts)
{
    const QStringList applied = qv::appliedScripts(db());
    EXPECT_TRUE(applied.contains(QStringLiteral("0001_extensions.sql")));
    // The test database already has the project's scripts applied and recorded, so running the
    // same folder again must apply none and return an empty list.
    EXPECT_TRUE(qv::applyScripts(db(), QStringLiteral(QV_SOURCE_DIR "/db")).isEmpty());
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select xtbb from sp_xtbb")).toString(), QStringLiteral("V3.06.26"));
}

TEST_F(DbLayer, FailingScriptAppliesNothing)
{
    const QString dir = qvtest::tempDir();
    QFile a(dir + QStringLiteral("/0001_a.sql")), b(dir + QStringLiteral("/0002_b.sql"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
    a.write("create table made_by_a (x int);");
    // The first statement of this script is valid and the second fails, so the error comes after
    // the first file and half of the second have already run.
    b.write("create table made_by_b (x int); select * from no_such_table;");
    a.close();
    b.close();
    // Without the table of applied scripts the runner starts with nothing on record.
    qv::execScript(db(), QStringLiteral("drop table qv_schema_scripts"));
    EXPECT_THROW(qv::applyScripts(db(), dir), qv::DbError);
    // to_regclass gives null for a name that does not exist, so false here means the valid first
    // file was undone along with the failing one.
    EXPECT_FALSE(qv::scalar(db(), QStringLiteral("select to_regclass('made_by_a') is not null")).toBool());
}

// Routine files: applied before the numbered scripts (a routine may name a
// table a numbered script creates), again whenever their text changes, never
// when it does not; a broken routine text fails the run and applies nothing.
TEST_F(DbLayer, RoutineFilesAreAppliedAgainWhenTheirTextChanges)
{
    const QString dir = qvtest::tempDir();
    ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("routines")));
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile f(dir + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    auto value = [&] { return qv::scalar(db(), QStringLiteral("select rt_value()")).toInt(); };
    // The routine reads rt_seen, which only the numbered script creates, yet the routine goes
    // first. This works only because its body is not checked while it is being created.
    write(QStringLiteral("9001_rt_table.sql"), "create table rt_seen (n int); insert into rt_seen values (7);");
    write(QStringLiteral("routines/rt.sql"),
          "create or replace function rt_value() returns bigint language sql as $$ select sum(n) from rt_seen $$;");

    EXPECT_TRUE(qv::scriptsPending(db(), dir));
    // The returned list is in the order of application, with the routine ahead of the numbered
    // script.
    EXPECT_EQ(qv::applyScripts(db(), dir), (QStringList{"routines/rt.sql", "9001_rt_table.sql"}));
    EXPECT_EQ(value(), 7);
    EXPECT_FALSE(qv::scriptsPending(db(), dir));
    EXPECT_TRUE(qv::applyScripts(db(), dir).isEmpty());

    // Only the routine's text changes, so the numbered script must not run again. The single row
    // of 7 is now doubled, giving 14.
    write(QStringLiteral("routines/rt.sql"),
          "create or replace function rt_value() returns bigint language sql as $$ select sum(n) * 2 from rt_seen $$;");
    EXPECT_TRUE(qv::scriptsPending(db(), dir));
    EXPECT_EQ(qv::applyScripts(db(), dir), QStringList{"routines/rt.sql"});
    EXPECT_EQ(value(), 14);

    // created without its body checked, then checked with every function of the schema
    write(QStringLiteral("routines/rt.sql"),
          "create or replace function rt_value() returns bigint language sql as $$ select 3 $$;"
          "create or replace function rt_broken() returns int language plpgsql as $$ begin retur 1; end $$;");
    EXPECT_THROW(qv::applyScripts(db(), dir), qv::DbError);
    // The file also held a valid new rt_value returning 3. Still getting 14 shows that the whole
    // run was undone, not just the broken function.
    EXPECT_EQ(value(), 14);
    EXPECT_FALSE(qv::scalar(db(), QStringLiteral("select to_regproc('rt_broken') is not null")).toBool());
    // A failed run leaves the changed text unrecorded, so the folder still counts as pending.
    EXPECT_TRUE(qv::scriptsPending(db(), dir));
}

// Each script makes what it owns once: building a new account set drops
// nothing that is not there and makes nothing that is already (the server
// would say "… does not exist, skipping" or "… already exists, skipping").
TEST(Scripts, ANewAccountSetIsBuiltWithoutTheServerNoticingAnything)
{
    // The notices are those the harness gathered from the server for its template database; a
    // single one fails the test and appears in its output.
    EXPECT_EQ(qvtest::templateNotices(), QStringList{});
}

TEST_F(DbLayer, QuoteIdentRefusesAnythingButPlainNames)
{
    EXPECT_EQ(qv::quoteIdent(QStringLiteral("zd0001")), QStringLiteral("\"zd0001\""));
    // A name containing a quote is refused with an error, not escaped, so callers can put the
    // result straight into a statement's text.
    EXPECT_THROW(qv::quoteIdent(QStringLiteral("x\"; drop table t; --")), qv::DbError);
}

class Harness : public DbTest {};

TEST_F(Harness, EachTestHasItsOwnDatabaseA)
{
    qv::execScript(db(), QStringLiteral("create table only_in_a (x int)"));
    EXPECT_TRUE(m_dbName.endsWith(QStringLiteral("_") + m_dbName.section(QLatin1Char('_'), -1)));
}

TEST_F(Harness, EachTestHasItsOwnDatabaseB)
{
    // The table made by the test before must not be visible here, as it would be if both tests
    // shared one database.
    EXPECT_FALSE(qv::scalar(db(), QStringLiteral("select to_regclass('only_in_a') is not null")).toBool());
}

} // namespace

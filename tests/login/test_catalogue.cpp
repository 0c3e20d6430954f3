// The account-set catalogue and the account sets built from the scripts. The
// test's own fresh database plays the server's maintenance database.
#include "fixture.h"

#include "platform/db/scripts.h"
#include "shell/sp_public_unit.h"

#include <QDir>
#include <QTextStream>

namespace {

using namespace qv::login;

// Fixture for the catalogue tests. master is the connection on which catalogue rows are read and
// written, and guard supplies system names that no other test uses, so counts and lookups see this
// test's rows alone.
class Catalogue : public qvtest::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the connection opened next is a second one beside its
        // own.
        DbTest::SetUp();
        master = openSecond(qv::kConnCatalogue);
    }
    QSqlDatabase master;
    logintest::FlowGuard guard;
    // A reference into guard, so guard must stay declared above it: members are initialised in
    // declaration order.
    const SystemNames &names = guard.names;

    // Counts by database name alone, across systems and versions, so it also sees rows that the
    // filtered lookups would pass over. The catalogue table must exist already.
    int rowsFor(const QString &sjkmc)
    {
        return qv::scalar(master, QStringLiteral("select count(*) from wqx_sp_ztglb where sjkmc = :s"),
                          {{"s", sjkmc}})
            .toInt();
    }
    QString ztmcOf(const QString &sjkmc)
    {
        return qv::scalar(master, QStringLiteral("select ztmc from wqx_sp_ztglb where sjkmc = :s"), {{"s", sjkmc}})
            .toString();
    }
    // A database name unique to this test run.
    QString newName(const char *tag) { return QStringLiteral("%1_%2").arg(names.xtmc, QLatin1String(tag)); }
};

TEST_F(Catalogue, ListsAndFindsOnlyThisSystemAndVersion)
{
    // Nothing has created the table yet, so these three calls must answer "no" or an empty name
    // instead of failing on a missing table.
    EXPECT_FALSE(catalogueExists(master));
    EXPECT_FALSE(hasAccountSet(master, names));
    EXPECT_EQ(findAccountSet(master, names, QStringLiteral("账套一")), QString());

    createCatalogue(master);
    createCatalogue(master); // a second run finds it in place
    EXPECT_TRUE(catalogueExists(master));
    EXPECT_FALSE(hasAccountSet(master, names));

    // One character longer than this test's name, so a lookup that matched only the beginning of
    // the name would wrongly take in its row.
    SystemNames otherSystem = names;
    otherSystem.xtmc += QStringLiteral("x");
    // The first two rows belong to this system and version; c_old differs only in the version and
    // d_other only in the system. Three of the four share one title, so a title is no key by
    // itself. b_set is written before a_set to make the order of the listing visible.
    const AccountSet rows[] = {
        {QStringLiteral("b_set"), QStringLiteral("账套一"), names.xtmc, names.xtbb, QStringLiteral("备注")},
        {QStringLiteral("a_set"), QStringLiteral("O'Brien账套"), names.xtmc, names.xtbb, QString()},
        {QStringLiteral("c_old"), QStringLiteral("账套一"), names.xtmc, QStringLiteral("V3.05.01"), QString()},
        {QStringLiteral("d_other"), QStringLiteral("账套一"), otherSystem.xtmc, names.xtbb, QString()},
    };
    for (const AccountSet &r : rows)
        catalogueAccountSet(master, r);
    // writing a row again replaces it
    catalogueAccountSet(master, {QStringLiteral("b_set"), QStringLiteral("账套一"), names.xtmc, names.xtbb,
                                 QStringLiteral("新备注")});
    EXPECT_EQ(rowsFor(QStringLiteral("b_set")), 1);

    const QList<AccountSet> listed = listAccountSets(master, names);
    // Four rows are stored, and two pass the filter. a_set comes first although it was written
    // second, so the list is sorted and not in order of insertion.
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.at(0).sjkmc, QStringLiteral("a_set"));
    EXPECT_EQ(listed.at(1).sjkmc, QStringLiteral("b_set"));
    EXPECT_EQ(listed.at(1).bz, QStringLiteral("新备注"));

    EXPECT_TRUE(hasAccountSet(master, names));
    EXPECT_EQ(findAccountSet(master, names, QStringLiteral("账套一")), QStringLiteral("b_set"));
    // The apostrophe would end an SQL literal early if the title were pasted into the statement
    // unescaped.
    EXPECT_EQ(findAccountSet(master, names, QStringLiteral("O'Brien账套")), QStringLiteral("a_set"));
    EXPECT_EQ(findAccountSet(master, names, QStringLiteral("账套二")), QString());
    SystemNames newerVersion = names;
    newerVersion.xtbb = QStringLiteral("V3.07.01");
    EXPECT_FALSE(hasAccountSet(master, newerVersion));
    EXPECT_EQ(listAccountSets(master, otherSystem).size(), 1);
}

TEST_F(Catalogue, AccountSetIsBuiltFromTheScriptsAndCatalogued)
{
    logintest::DropLater drop;
    const AccountSet row{newName("made"), QStringLiteral("测试账套"), names.xtmc, names.xtbb, QString()};
    // Listed before the database is created, so it is dropped even when an assertion ends the test
    // early.
    drop.names << row.sjkmc;
    createCatalogue(master);
    createAccountSet(master, qvtest::server(), row);

    EXPECT_TRUE(databaseExists(master, row.sjkmc));
    EXPECT_EQ(findAccountSet(master, names, QStringLiteral("测试账套")), row.sjkmc);
    {
        QSqlDatabase made = qv::openPg(QStringLiteral("made"), qvtest::server(row.sjkmc));
        const QStringList shipped = QDir(qv::scriptsDir()).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        // Compares order as well as content: the applied scripts must come back sorted by file
        // name, with none left out.
        EXPECT_EQ(qv::appliedScripts(made), shipped);
        QSqlQuery op = qv::exec(made, QStringLiteral("select czyxm, czymm from sp_czyb where czybh = '00000'"));
        ASSERT_TRUE(op.next());
        EXPECT_EQ(op.value(0).toString(), QStringLiteral("管理员"));
        EXPECT_EQ(op.value(1).toString(), QString());
        EXPECT_EQ(qv::scalar(made, QStringLiteral("select count(*) from sp_jsqxb where jsmc = '管理员'")).toInt(), 1);
        // collation and character classes "C": code point order, citext folding ASCII case
        EXPECT_EQ(qv::scalar(made, QStringLiteral("select datcollate || '/' || datctype from pg_database"
                                                  " where datname = current_database()"))
                      .toString(),
                  QStringLiteral("C/C"));
        // Plain code point order would give A Z b; citext compares the folded forms a, b, z and so
        // gives A b Z. 张 (U+5F20) sorts before 李 (U+674E) by code point, where a pinyin collation
        // would put 李 first.
        EXPECT_EQ(qv::scalar(made, QStringLiteral("select string_agg(x::text, ' ' order by x) || ' ' ||"
                                                  " ('GOODS-1'::citext = 'goods-1')::text from"
                                                  " (values ('李四'::citext), ('b'), ('张三'), ('A'), ('Z')) as v(x)"))
                      .toString(),
                  QStringLiteral("A b Z 张三 李四 true"));
    }
    // Closed only after the block has released its handle and query, as Qt requires, and before
    // drop runs, since PostgreSQL refuses to drop a database that still has sessions.
    qv::closeConnection(QStringLiteral("made"));

    // the database name is taken as a name, never as SQL
    EXPECT_THROW(createAccountSet(master, qvtest::server(),
                                  {QStringLiteral("x; drop database postgres"), QStringLiteral("坏"), names.xtmc,
                                   names.xtbb, QString()}),
                 qv::DbError);
    EXPECT_EQ(findAccountSet(master, names, QStringLiteral("坏")), QString());
}

TEST_F(Catalogue, FailingScriptsLeaveNoHalfMadeDatabase)
{
    logintest::DropLater drop;
    const QString scripts = qvtest::tempDir();
    // The file closes when the lambda returns, so its text is on disk before any script is read. A
    // failed ASSERT leaves only the lambda, not the test.
    auto write = [&](const char *name, const char *text) {
        QFile f(scripts + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("0001_ok.sql", "create table kept (id int);");
    // The parenthesis is never closed, so the failure comes after the database exists and 0001 is
    // valid. PostgreSQL cannot create a database inside a transaction, so a rollback alone would
    // not remove it.
    write("0002_broken.sql", "create table broken (id int,");

    const AccountSet row{newName("broken"), QStringLiteral("坏账套"), names.xtmc, names.xtbb, QString()};
    drop.names << row.sjkmc << names.firstAccountSetName();
    createCatalogue(master);
    EXPECT_THROW(createAccountSet(master, qvtest::server(), row, scripts), qv::DbError);
    EXPECT_FALSE(databaseExists(master, row.sjkmc));
    EXPECT_EQ(rowsFor(row.sjkmc), 0);

    // the automatic first account set reports the failure in the operator's words
    QStringList notes;
    // Unlike createAccountSet, this reports the failure in its Outcome and does not throw; the
    // notify callback stays silent.
    const Outcome first = ensureFirstAccountSet(master, qvtest::server(), names,
                                                [&](const QString &t) { notes << t; }, scripts);
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.message, QStringLiteral("自动创建数据库时出现错误!"));
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_FALSE(databaseExists(master, names.firstAccountSetName()));
    EXPECT_EQ(rowsFor(names.firstAccountSetName()), 0);
}

TEST_F(Catalogue, FirstAccountSetIsMadeOnceAndAnExistingDatabaseIsCataloguedAgain)
{
    logintest::DropLater drop;
    const QString sjkmc = names.firstAccountSetName();
    // The suffix is the digits of the version V3.06.26, so a name such as qvt41n2 gives
    // qvt41n230626.
    EXPECT_EQ(sjkmc, names.xtmc.toLower() + QStringLiteral("30626"));
    drop.names << sjkmc;
    QStringList notes;
    const Notify notify = [&](const QString &t) { notes << t; };

    // no catalogue yet: it is created with the first account set
    ASSERT_TRUE(ensureFirstAccountSet(master, qvtest::server(), names, notify).ok);
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_TRUE(databaseExists(master, sjkmc));
    EXPECT_EQ(ztmcOf(sjkmc), QStringLiteral("数据库(自动)"));
    EXPECT_EQ(qv::scalar(master, QStringLiteral("select yycx || '/' || bbh from wqx_sp_ztglb where sjkmc = :s"),
                         {{"s", sjkmc}})
                  .toString(),
              names.xtmc + QStringLiteral("/V3.06.26"));

    // a mark in the account set shows whether it is ever rebuilt
    {
        QSqlDatabase made = qv::openPg(QStringLiteral("made"), qvtest::server(sjkmc));
        qv::exec(made, QStringLiteral("insert into sp_szb (gjz, sz, mc) values ('mark', 1, '保留')"));
    }
    // The connection name is used again further down, so it is released here.
    qv::closeConnection(QStringLiteral("made"));

    ASSERT_TRUE(ensureFirstAccountSet(master, qvtest::server(), names, notify).ok);
    EXPECT_TRUE(notes.isEmpty());

    // the row is gone but the database is there: said, and catalogued again
    qv::exec(master, QStringLiteral("delete from wqx_sp_ztglb where sjkmc = :s"), {{"s", sjkmc}});
    ASSERT_TRUE(ensureFirstAccountSet(master, qvtest::server(), names, notify).ok);
    // notes gathers over all three calls, so equality with a single entry also shows that the
    // first two said nothing.
    EXPECT_EQ(notes, QStringList{QStringLiteral("已经存在这个数据库了!")});
    EXPECT_EQ(ztmcOf(sjkmc), QStringLiteral("数据库(自动)"));
    {
        QSqlDatabase made = qv::openPg(QStringLiteral("made"), qvtest::server(sjkmc));
        EXPECT_EQ(qv::scalar(made, QStringLiteral("select mc from sp_szb where gjz = 'mark'")).toString(),
                  QStringLiteral("保留"));
    }
    qv::closeConnection(QStringLiteral("made"));
}

TEST_F(Catalogue, OpeningAnAccountSetBringsItUpToDate)
{
    // the shipped scripts and one more that an older account set has not had
    const QString scripts = qvtest::tempDir();
    const QString shipped = qv::scriptsDir();
    for (const QString &f : QDir(shipped).entryList({QStringLiteral("*.sql")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped + QLatin1Char('/') + f, scripts + QLatin1Char('/') + f));
    {
        QFile extra(scripts + QStringLiteral("/9999_newer.sql"));
        ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
        // Without "if not exists" a second run of this script would fail, so the repeated opening
        // below succeeds only if applied scripts are skipped.
        extra.write("create table newer_table (id int);");
    }
    const qv::ConnParams p = qvtest::server();
    // Tserver carries the password scrambled and the port as text, unlike the ConnParams it is
    // filled from.
    Tserver server{p.host, p.user, logintest::scrambled(p.password), QString::number(p.port), p.requirePeer};
    ASSERT_TRUE(openAccountSet(server, m_dbName, scripts).ok);
    EXPECT_TRUE(qv::appliedScripts(db()).contains(QStringLiteral("9999_newer.sql")));
    // to_regclass yields null for an unknown table, so this proves that the script really ran and
    // was not merely recorded.
    EXPECT_TRUE(qv::scalar(db(), QStringLiteral("select to_regclass('newer_table') is not null")).toBool());
    // up to date: nothing to do the next time
    ASSERT_TRUE(openAccountSet(server, m_dbName, scripts).ok);

    const Outcome missing = openAccountSet(server, m_dbName + QStringLiteral("_missing"), scripts);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, QStringLiteral("数据库连接失败!"));
    // contains() only looks the name up, so this checks that the failed opening left no connection
    // registered.
    EXPECT_FALSE(QSqlDatabase::contains(qv::kConnAccountSet));
}

} // namespace

// The demo records a new account set starts with: present in every account set
// the program creates, absent from updated account sets and from the tests'
// template, and numbered so that the registers' next numbers follow on.
#include "fixture.h"

#include "partners/register_numbering.h"
#include "platform/db/scripts.h"
#include "registers/sp_ck.h"
#include "registers/sp_fl.h"
#include "registers/tree_register.h"
#include "shell/sp_numbering.h"
#include "shell/sp_public_unit.h"

#include <QDir>

namespace {

using namespace qv::login;

// Checks account set creation from both sides on a live PostgreSQL server. One test creates the
// first account set and compares its rows, the links between them and the next drawn numbers with
// fixed expectations. Another brings the test's own database up to date with the demo scripts at
// hand and expects the same tables empty. The last breaks a demo script and expects neither a
// database nor a catalogue entry to remain. The tests share the catalogue connection, the guard's
// system names and a list of databases to drop.
class DemoRecords : public qvtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        master = openSecond(qv::kConnCatalogue);
    }
    QSqlDatabase master;
    logintest::FlowGuard guard;
    // Refers into guard, so guard has to outlive it. Members are destroyed in reverse order, which
    // means drop goes first, while guard and master still exist.
    const SystemNames &names = guard.names;
    logintest::DropLater drop;

    static int count(QSqlDatabase db, const QString &sql) { return qv::scalar(db, sql).toInt(); }

    // Returns void because ASSERT_TRUE can only be used in such a function. A failed open
    // therefore ends only this helper, not the test that called it.
    static void write(const QString &file, const char *text)
    {
        // Creates the parent folder first, since QFile does not: "/demo/0001_rows.sql" needs its
        // demo folder before it can be opened.
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

// Row counts of the registers the demo fills.
const struct {
    // Goes into the SQL text as it stands. Both the filled and the empty check walk this list, so
    // a table left out of it gets neither.
    const char *table;
    int rows;
} kDemoCounts[] = {
    {"sp_dwb", 3},  {"sp_ckb", 2},   {"sp_flb", 3},   {"sp_spb", 5},   {"sp_sp_dwb", 1},
    {"sp_wldwb", 3}, {"sp_ryb", 2},  {"sp_jzfsb", 1}, {"sp_zffsb", 1}, {"sp_zhxxb", 1},
};

TEST_F(DemoRecords, FirstAccountSetHoldsDemoRecordsAndTheNextNumbersFollowOn)
{
    const QString sjkmc = names.firstAccountSetName();
    // Listed before the creation, so the name is already there if the assertion on the next line
    // ends the test early.
    drop.names << sjkmc;
    ASSERT_TRUE(ensureFirstAccountSet(master, qvtest::server(), names, {}).ok);

    QSqlDatabase made = qv::openPg(QStringLiteral("demo"), qvtest::server(sjkmc));
    for (const auto &c : kDemoCounts)
        EXPECT_EQ(count(made, QStringLiteral("select count(*) from %1").arg(QLatin1String(c.table))), c.rows)
            << c.table;

    // the demo rows are data, not schema: the recorded scripts are the shipped ones
    EXPECT_EQ(qv::appliedScripts(made),
              QDir(qv::scriptsDir()).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name));

    EXPECT_EQ(qv::scalar(made, QStringLiteral("select string_agg(ckbh || ' ' || ckmc, ',' order by ckbh) from sp_ckb"))
                  .toString(),
              QStringLiteral("CK0001 总仓,CK0002 门店仓"));
    EXPECT_EQ(qv::scalar(made, QStringLiteral("select string_agg(dwmc, ',' order by id) from sp_dwb")).toString(),
              QStringLiteral("个,箱,千克"));
    // one goods comes by the case of twelve
    QSqlQuery unit = qv::exec(made, QStringLiteral("select s.spdwmc, d.dwmc, d.snone, d.sntwo from sp_sp_dwb as d"
                                                   " join sp_spb as s on s.spbh = d.spbh"));
    ASSERT_TRUE(unit.next());
    EXPECT_EQ(unit.value(0).toString() + unit.value(1).toString(), QStringLiteral("个箱"));
    EXPECT_EQ(unit.value(2).toInt(), 1);
    EXPECT_EQ(unit.value(3).toInt(), 12);

    // every goods names a unit, a category and a supplier that exist, and has prices
    EXPECT_EQ(count(made, QStringLiteral("select count(*) from sp_spb as s"
                                         " join sp_dwb as u on u.dwmc = s.spdwmc"
                                         " join sp_flb as f on f.flbh = s.spflbh and f.flmc = s.spflmc"
                                         " join sp_wldwb as w on w.wldwbh = s.mrgysbh and w.wldwmc = s.mrgysmc"
                                         " where s.spjj > 0 and s.sppfj >= s.spjj and s.spsj >= s.sppfj")),
              5);
    // The inner joins lose a partner whose category code and name do not match as a pair, or whose
    // jzfs is unknown. With sp_wldwb at 3 rows, a result of 3 means none was lost.
    EXPECT_EQ(count(made, QStringLiteral("select count(*) from sp_wldwb as w"
                                         " join sp_wldwflb as f on f.flbh = w.flbh and f.flmc = w.flmc"
                                         " join sp_jzfsb as j on j.jzfs = w.jzfs")),
              3);
    EXPECT_EQ(count(made, QStringLiteral("select count(*) from sp_wldwb where flmc = '供应商'")), 2);
    // one customer is a member with a level and a recharged balance
    EXPECT_EQ(qv::scalar(made, QStringLiteral("select w.hykh || ' ' || w.hydj || ' ' || trim_scale(h.hysyje) || ' '"
                                              " || trim_scale(h.hyljczje) || ' ' || (select count(*) from sp_wldw_hyczyxflsb)"
                                              " from sp_wldwb as w join sp_hydjb as d on d.hydj = w.hydj"
                                              " join sp_wldw_hysyjeb as h on h.wldwbh = w.wldwbh"))
                  .toString(),
              QStringLiteral("8800001 金卡 200 200 1"));

    // the next automatic numbers, drawn as the registers draw them, are new ones
    const Tsp_sz defaults;
    const struct {
        const qv::RegisterNumbering &numbering;
        const char *next;
    } series[] = {
        {qv::goodsNumbering(), "00006"},
        {qv::partnerNumbering(), "00004"},
        {qv::staffNumbering(), "00003"},
    };
    // The expected number is one past the demo rows, padded to five digits: 5 goods give 00006, 3
    // partners 00004, 2 staff 00003. Adding a demo row to one of these registers means changing
    // both its count above and its number here.
    for (const auto &s : series) {
        // Read before next_doc_number is called, so this is the counter as the demo scripts left
        // it. nextSerial then works from this value alone, while next_doc_number is also given the
        // table and its key.
        const QString last = qv::scalar(made, QStringLiteral("select lsh from sp_lsh where dh = :dh"),
                                        {{"dh", s.numbering.series}})
                                 .toString();
        // the counter itself points past the demo rows (no number is passed over)
        const auto step = qv::nextSerial(qv::SerialRestart::Never, defaults.*s.numbering.width,
                                         defaults.*s.numbering.prefix, last, QString(), QDate());
        ASSERT_TRUE(step) << qPrintable(s.numbering.series);
        EXPECT_EQ(step->number, QLatin1String(s.next));
        EXPECT_EQ(next_doc_number(1, defaults.*s.numbering.width, s.numbering.series, defaults.*s.numbering.prefix,
                                  s.numbering.name, s.numbering.table, s.numbering.key, QDateTime(), made),
                  QLatin1String(s.next));
    }
    EXPECT_EQ(next_ck_code(made), QStringLiteral("CK0003"));
    // A tree code is its parent's code plus four digits: 0000 and 0003 give 00000003, while
    // 00000001 and 0002 give 000000010002 on the next line. Each parent has its own sequence.
    EXPECT_EQ(qv::drawTreeCode(made, flRegisterConfig(), QStringLiteral("0000")), QStringLiteral("00000003"));
    EXPECT_EQ(qv::drawTreeCode(made, flRegisterConfig(), QStringLiteral("00000001")), QStringLiteral("000000010002"));
    // Drops this handle before the connection is closed, because Qt complains when a connection is
    // removed while a QSqlDatabase still refers to it.
    made = QSqlDatabase();
    qv::closeConnection(QStringLiteral("demo"));
}

TEST_F(DemoRecords, TemplateAndUpdatedAccountSetsHaveNone)
{
    // the shipped scripts with their demo folder, and one script an older account set lacks
    const QString scripts = qvtest::tempDir();
    const QString shipped = qv::scriptsDir();
    for (const QString &f : QDir(shipped).entryList({QStringLiteral("*.sql")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped + QLatin1Char('/') + f, scripts + QLatin1Char('/') + f));
    // The demo scripts are copied too, so the zero counts below show that they were not run,
    // rather than that they could not be found.
    for (const QString &f : QDir(qv::demoScriptsDir(shipped)).entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QDir().mkpath(qv::demoScriptsDir(scripts));
        ASSERT_TRUE(QFile::copy(qv::demoScriptsDir(shipped) + QLatin1Char('/') + f,
                                qv::demoScriptsDir(scripts) + QLatin1Char('/') + f));
    }
    // Without this check an empty demo folder would let the test pass while proving nothing.
    ASSERT_FALSE(QDir(qv::demoScriptsDir(scripts)).isEmpty());
    write(scripts + QStringLiteral("/9999_newer.sql"), "create table newer_table (id int);");

    const qv::ConnParams p = qvtest::server();
    Tserver server{p.host, p.user, logintest::scrambled(p.password), QString::number(p.port), p.requirePeer};
    ASSERT_TRUE(openAccountSet(server, m_dbName, scripts).ok);
    // Proves that the update really ran; otherwise the empty tables could simply mean that
    // openAccountSet did no work.
    EXPECT_TRUE(qv::appliedScripts(db()).contains(QStringLiteral("9999_newer.sql")));
    // building again on a database that has its schema adds no demo rows either
    EXPECT_EQ(qv::buildNewDatabase(db(), scripts, qv::demoScriptsDir(scripts)), QStringList());

    for (const auto &c : kDemoCounts)
        EXPECT_EQ(count(db(), QStringLiteral("select count(*) from %1").arg(QLatin1String(c.table))), 0) << c.table;
    // The demo sets number counters as well as rows. A counter left behind here would make an
    // empty register start past its first number.
    EXPECT_EQ(count(db(), QStringLiteral("select count(*) from sp_lsh")), 0);
}

TEST_F(DemoRecords, FailingDemoScriptLeavesNoAccountSet)
{
    const QString scripts = qvtest::tempDir();
    write(scripts + QStringLiteral("/0001_ok.sql"), "create table kept (id int primary key);");
    write(scripts + QStringLiteral("/demo/0001_rows.sql"), "insert into kept values (1);");
    // Inserts the key 1 a second time, which violates the primary key of kept. The failure thus
    // comes late, after the schema script and the first demo script have succeeded.
    write(scripts + QStringLiteral("/demo/0002_broken.sql"), "insert into kept values (1);");

    const AccountSet row{QStringLiteral("%1_demo").arg(names.xtmc), QStringLiteral("演示账套"), names.xtmc,
                         names.xtbb, QString()};
    drop.names << row.sjkmc;
    // The catalogue table has to exist for findAccountSet at the end to query it.
    createCatalogue(master);
    try {
        createAccountSet(master, qvtest::server(), row, scripts);
        ADD_FAILURE() << "a failing demo script must fail the account set";
    } catch (const qv::DbError &e) {
        // The message starts with the script's path relative to the scripts folder, so the failure
        // is pinned to the second demo script and not to an earlier step.
        EXPECT_TRUE(e.message.startsWith(QStringLiteral("demo/0002_broken.sql: "))) << qPrintable(e.message);
    }
    EXPECT_FALSE(databaseExists(master, row.sjkmc));
    EXPECT_EQ(findAccountSet(master, names, QStringLiteral("演示账套")), QString());
}

} // namespace

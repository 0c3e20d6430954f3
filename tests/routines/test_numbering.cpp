/*
 * Checks how document and master-data numbers are drawn from the counter table sp_lsh, against a
 * real database. A Draw describes one call; save() and saveByServer() run it in a transaction with
 * the insert of the number, and counterRow() reads what the counter kept. Scenarios first lay down
 * counters and existing numbers, then compare each drawn number and the final counter row. Further
 * tests cover batches, rollback, errors, a lost connection, target names, the server clock and
 * parallel savers, and the last one checks the single step nextSerial without a database.
 */
#include "shell/sp_numbering.h"
#include "support/harness.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <mutex>
#include <thread>

namespace {

using qvtest::DbTest;

// The time of day does not show in a number; only the date part does.
QDateTime at(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(10, 30)); }

/// One call of next_doc_number as a save makes it: the target is a test table.
struct Draw {
    // Kind 2 puts the date as yyMMdd between prefix and counter and restarts each month, as in
    // CJ2401150001. Kind 1 has prefix and counter alone and runs on, as in RY00001.
    int kind;
    // The least number of counter digits, filled with zeros; a larger counter is written in full.
    int width;
    // Key of the counter row in sp_lsh. Draws with the same key share one counter, whatever table
    // they write to.
    QString dh;
    QString prefix;
    // Stored when a draw creates the counter row. A row that was there before keeps its own value,
    // which is why scenarios with a preset counter end with an empty one.
    QString mc;
    QString table;
    QString column;
    // Left null for kind 1, whose numbers carry no date. With kind 2 a null date means the
    // server's clock.
    QDateTime date;
};

Draw receipt(const QString &dh, const QDateTime &date)
{
    // The series key doubles as the prefix, so CJ and CT count separately although both write to
    // qvt_cgjhb.
    return {2, 4, dh, dh, QStringLiteral("采购进货"), QStringLiteral("qvt_cgjhb"), QStringLiteral("djbh"), date};
}
Draw staff(const QString &prefix)
{
    // The key stays RYBH whatever the prefix is, so staff numbers with and without a prefix would
    // count on the same row.
    return {1, 5, QStringLiteral("RYBH"), prefix, QStringLiteral("人员编号"), QStringLiteral("qvt_ryb"),
            QStringLiteral("rybh"), QDateTime()};
}
Draw attribute()
{
    return {1, 4, QStringLiteral("TSSX"), QStringLiteral("zd"), QStringLiteral("特殊属性"), QStringLiteral("qvt_columnb"),
            QStringLiteral("zdbh"), QDateTime()};
}

/// A save: draw the number inside the transaction, write the row, commit;
/// an empty number rolls back, as the document windows do.
QString save(QSqlDatabase db, const Draw &d)
{
    // Draw and insert share one transaction, so the counter and the row that uses its number are
    // committed or undone together.
    qv::Transaction tx(db);
    const QString number = next_doc_number(d.kind, d.width, d.dh, d.prefix, d.mc, d.table, d.column, d.date, db);
    if (number.isEmpty())
        return number;
    // Table and column names cannot be bound as parameters and go in as text. A name that
    // next_doc_number refuses yields an empty number, so this line is not reached with it.
    qv::exec(db, QStringLiteral("insert into %1 (%2) values (:n)").arg(d.table, d.column), {{"n", number}});
    tx.commit();
    return number;
}

/// As save(), with the number drawn by the server routine the document save
/// calls (document series only: kind 2 into a djbh column).
QString saveByServer(QSqlDatabase db, const Draw &d)
{
    // Other series have no server routine here and fall back to the client's draw, which lets the
    // scenario loop pass any Draw to both functions.
    if (d.kind != 2 || d.column != QLatin1String("djbh"))
        return save(db, d);
    qv::Transaction tx(db);
    QString number;
    try {
        number = qv::scalar(db, QStringLiteral("select djbh from doc_number_draw(:dh, :prefix, :mc, :tbl, :width, :at)"),
                            {{"dh", d.dh}, {"prefix", d.prefix}, {"mc", d.mc}, {"tbl", d.table}, {"width", d.width},
                             {"at", d.date}})
                     .toString();
    } catch (const qv::DbError &) {
        // The routine signals a failed draw by an error. Turning it into an empty string gives
        // both ways of drawing the same sign of failure, and leaving here rolls the transaction
        // back.
        return {};
    }
    qv::exec(db, QStringLiteral("insert into %1 (%2) values (:n)").arg(d.table, d.column), {{"n", number}});
    tx.commit();
    return number;
}

class Numbering : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // These are ordinary tables, not temporary ones, because other connections draw against
        // them too. citext compares without regard to case, and unique makes the insert fail if a
        // number were given out twice.
        qv::execScript(db(), QStringLiteral("create table qvt_cgjhb (djbh citext unique);"
                                            "create table qvt_ryb (rybh citext unique);"
                                            "create table qvt_columnb (zdbh citext unique);"));
    }
    QStringList counterRow(const QString &dh)
    {
        QSqlQuery q = qv::exec(db(), QStringLiteral("select lsh, zhdh, mc from sp_lsh where dh = :dh"), {{"dh", dh}});
        // No row gives an empty list, which tells a missing counter from one whose fields are
        // empty. A null column reads as an empty string and so equals QString() in the expected
        // rows.
        if (!q.next())
            return {};
        return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    }
    struct Scenario;
    /// Empties the counters and targets, then lays down what `s` says is there.
    void lay(const Scenario &s);
};

struct Numbering::Scenario {
    const char *name;
    QList<std::pair<QString, QStringList>> existing; ///< table -> numbers already there
    QList<QStringList> counters;                     ///< preset sp_lsh rows: dh, lsh, zhdh
    QList<std::pair<Draw, QString>> draws;           ///< call -> expected number ("" = failure)
    // Only this one series is compared after the run, so a scenario with several series checks the
    // others through their numbers alone.
    QStringList finalRow;                            ///< lsh, zhdh, mc of the last draw's series
};

void Numbering::lay(const Scenario &s)
{
    // Counters and targets are emptied together; a leftover number in a target would be passed
    // over and shift the following draws.
    qv::execScript(db(), QStringLiteral("delete from sp_lsh; delete from qvt_cgjhb; delete from qvt_ryb; delete from qvt_columnb"));
    for (const auto &[table, numbers] : s.existing)
        for (const QString &n : numbers)
            qv::exec(db(), QStringLiteral("insert into %1 values (:n)").arg(table), {{"n", n}});
    // mc is left out on purpose of the comparison: it stays null, which shows whether a draw
    // touched it.
    for (const QStringList &c : s.counters)
        qv::exec(db(), QStringLiteral("insert into sp_lsh (dh, lsh, zhdh) values (:dh, :lsh, :zhdh)"),
                 {{"dh", c[0]}, {"lsh", c[1]}, {"zhdh", c[2]}});
}

TEST_F(Numbering, SeriesDrawTheExpectedNumbers)
{
    // Two rows worth tracing: after CJ2401150001 the counter tries 2 and 3, finds both taken (the
    // second in lower case), gives 0004 and stores 4. With 57 stored and CJ2301310057 as last
    // number, a draw in January 2024 starts at 1, since year and month are compared, not the month
    // alone.
    const QList<Scenario> scenarios = {
        {"first receipt, the counter runs on through the month, restarts in February",
         {},
         {},
         {{receipt(QStringLiteral("CJ"), at(2024, 1, 15)), QStringLiteral("CJ2401150001")},
          {receipt(QStringLiteral("CJ"), at(2024, 1, 16)), QStringLiteral("CJ2401160002")},
          {receipt(QStringLiteral("CJ"), at(2024, 2, 1)), QStringLiteral("CJ2402010001")}},
         {QStringLiteral("1"), QStringLiteral("CJ2402010001"), QStringLiteral("采购进货")}},
        {"a new year in the same month number restarts too",
         {},
         {{QStringLiteral("CJ"), QStringLiteral("57"), QStringLiteral("CJ2301310057")}},
         {{receipt(QStringLiteral("CJ"), at(2024, 1, 2)), QStringLiteral("CJ2401020001")}},
         {QStringLiteral("1"), QStringLiteral("CJ2401020001"), QString()}},
        {"the width is a minimum: the 10000th number has five digits",
         {},
         {{QStringLiteral("CJ"), QStringLiteral("9999"), QStringLiteral("CJ2401309999")}},
         {{receipt(QStringLiteral("CJ"), at(2024, 1, 31)), QStringLiteral("CJ24013110000")}},
         {QStringLiteral("10000"), QStringLiteral("CJ24013110000"), QString()}},
        {"numbers already in the target table are passed over",
         {{QStringLiteral("qvt_cgjhb"), {QStringLiteral("CJ2401150002"), QStringLiteral("cj2401150003")}}},
         {},
         {{receipt(QStringLiteral("CJ"), at(2024, 1, 15)), QStringLiteral("CJ2401150001")},
          {receipt(QStringLiteral("CJ"), at(2024, 1, 15)), QStringLiteral("CJ2401150004")}},
         {QStringLiteral("4"), QStringLiteral("CJ2401150004"), QStringLiteral("采购进货")}},
        {"receipts, returns and exchanges share a table but not a series",
         {},
         {},
         {{receipt(QStringLiteral("CJ"), at(2024, 1, 15)), QStringLiteral("CJ2401150001")},
          {receipt(QStringLiteral("CT"), at(2024, 1, 15)), QStringLiteral("CT2401150001")},
          {receipt(QStringLiteral("CH"), at(2024, 1, 15)), QStringLiteral("CH2401150001")},
          {receipt(QStringLiteral("CJ"), at(2024, 1, 15)), QStringLiteral("CJ2401150002")}},
         {QStringLiteral("2"), QStringLiteral("CJ2401150002"), QStringLiteral("采购进货")}},
        {"staff numbers with a prefix",
         {},
         {},
         {{staff(QStringLiteral("RY")), QStringLiteral("RY00001")}, {staff(QStringLiteral("RY")), QStringLiteral("RY00002")}},
         {QStringLiteral("2"), QStringLiteral("RY00002"), QStringLiteral("人员编号")}},
        {"staff numbers without a prefix",
         {},
         {},
         {{staff(QString()), QStringLiteral("00001")}},
         {QStringLiteral("1"), QStringLiteral("00001"), QStringLiteral("人员编号")}},
        {"special-attribute columns",
         {},
         {},
         {{attribute(), QStringLiteral("zd0001")}, {attribute(), QStringLiteral("zd0002")}},
         {QStringLiteral("2"), QStringLiteral("zd0002"), QStringLiteral("特殊属性")}},
        {"a document counter that is not a number fails and stays as it was",
         {},
         {{QStringLiteral("CJ"), QStringLiteral("1x"), QStringLiteral("CJ2401150001")}},
         {{receipt(QStringLiteral("CJ"), at(2024, 1, 15)), QString()}},
         {QStringLiteral("1x"), QStringLiteral("CJ2401150001"), QString()}},
        {"a counter that is not a number fails and stays as it was",
         {},
         {{QStringLiteral("RYBH"), QStringLiteral("x1"), QStringLiteral("RY00007")}},
         {{staff(QStringLiteral("RY")), QString()}},
         {QStringLiteral("x1"), QStringLiteral("RY00007"), QString()}},
    };
    // the client's draw and the server routine of the document save give the same series
    for (const auto &[how, draw] : {std::pair{"client", &save}, std::pair{"server", &saveByServer}})
    for (const Scenario &s : scenarios) {
        SCOPED_TRACE(s.name);
        SCOPED_TRACE(how);
        // The state is laid down again for each way of drawing, otherwise the server's pass would
        // go on from the client's counters.
        lay(s);
        // The draws run in order and each commits, so a later one sees the counter and the target
        // rows of those before it.
        for (const auto &[d, expected] : s.draws)
            EXPECT_EQ(draw(db(), d), expected) << qPrintable(d.dh);
        EXPECT_EQ(counterRow(s.draws.last().first.dh), s.finalRow);
    }
}

// A run drawing many numbers (an import) draws them through a batch: the
// same numbers as one save after another, the counter written once at the
// end, nothing written when the run rolls back, and savers elsewhere queued
// on the series until the run ends.
TEST_F(Numbering, BatchDrawsTheSameNumbersWithOneCounterWrite)
{
    // Worked numbers: on the 16th the counter stands at 2, CJ2401160003 is taken, so 0004 comes
    // next. The staff series goes from 7 to 8, then skips the existing 9 to 10. Mixing attribute
    // and staff draws shows that a batch keeps a separate count for each series.
    const QList<Scenario> scenarios = {
        {"a month's receipts and the next month's, numbers in the target passed over",
         {{QStringLiteral("qvt_cgjhb"), {QStringLiteral("CJ2401160003")}}},
         {},
         {{receipt(QStringLiteral("CJ"), at(2024, 1, 15)), QStringLiteral("CJ2401150001")},
          {receipt(QStringLiteral("CJ"), at(2024, 1, 15)), QStringLiteral("CJ2401150002")},
          {receipt(QStringLiteral("CJ"), at(2024, 1, 16)), QStringLiteral("CJ2401160004")},
          {receipt(QStringLiteral("CJ"), at(2024, 2, 1)), QStringLiteral("CJ2402010001")}},
         {QStringLiteral("1"), QStringLiteral("CJ2402010001"), QStringLiteral("采购进货")}},
        {"two series in one run, the counter of one already set",
         {{QStringLiteral("qvt_ryb"), {QStringLiteral("RY00009")}}},
         {{QStringLiteral("RYBH"), QStringLiteral("7"), QStringLiteral("RY00007")}},
         {{attribute(), QStringLiteral("zd0001")},
          {staff(QStringLiteral("RY")), QStringLiteral("RY00008")},
          {staff(QStringLiteral("RY")), QStringLiteral("RY00010")},
          {attribute(), QStringLiteral("zd0002")}},
         {QStringLiteral("2"), QStringLiteral("zd0002"), QStringLiteral("特殊属性")}},
        {"a counter that is not a number fails and stays as it was",
         {},
         {{QStringLiteral("RYBH"), QStringLiteral("x1"), QStringLiteral("RY00007")}},
         {{staff(QStringLiteral("RY")), QString()}},
         {QStringLiteral("x1"), QStringLiteral("RY00007"), QString()}},
    };
    // updates of the counter table: the statistics of this backend not yet
    // reported, so counted from the run's start
    const QString writes = QStringLiteral("select coalesce(sum(n_tup_upd), 0) from pg_stat_xact_user_tables"
                                          " where relname = 'sp_lsh'");
    for (const Scenario &s : scenarios) {
        SCOPED_TRACE(s.name);
        lay(s);
        qv::Transaction tx(db());
        // The statistic counts updates, not inserts, so neither the rows preset by lay() nor the
        // creation of a new counter row shows in it.
        const int start = qv::scalar(db(), writes).toInt();
        // The draws below are ordinary next_doc_number calls that are not handed the batch;
        // opening it on the connection is enough to change how they count.
        qv::SerialBatch batch(db());
        for (const auto &[d, expected] : s.draws) {
            const QString n = next_doc_number(d.kind, d.width, d.dh, d.prefix, d.mc, d.table, d.column, d.date, db());
            EXPECT_EQ(n, expected) << qPrintable(d.dh);
            // A failed draw has no number to insert, and the transaction must still accept the
            // statements that follow.
            if (!n.isEmpty())
                qv::exec(db(), QStringLiteral("insert into %1 (%2) values (:n)").arg(d.table, d.column), {{"n", n}});
        }
        // nothing written while the run draws; one write per series at the end
        EXPECT_EQ(qv::scalar(db(), writes).toInt() - start, 0);
        // The counters reach the table here, still inside the transaction, so this has to come
        // before the commit or the stored counter would lag behind the inserted numbers.
        batch.flush();
        // A series whose draw failed is left out: its counter must not be written, so the scenario
        // with x1 expects 0 updates.
        QSet<QString> series;
        for (const auto &[d, expected] : s.draws)
            if (!expected.isEmpty())
                series.insert(d.dh);
        EXPECT_EQ(qv::scalar(db(), writes).toInt() - start, series.size());
        tx.commit();
        EXPECT_EQ(counterRow(s.draws.last().first.dh), s.finalRow);
    }

    // a thousand numbers, one write; a run rolled back leaves the counter as it was
    qv::execScript(db(), QStringLiteral("delete from sp_lsh; delete from qvt_ryb"));
    // The first pass ends without flush or commit, so leaving the block rolls it back. The second
    // must then start again at RY00001.
    for (const bool keep : {false, true}) {
        if (keep) // the run rolled back left no counter
            EXPECT_TRUE(counterRow(QStringLiteral("RYBH")).isEmpty());
        qv::Transaction tx(db());
        const int start = qv::scalar(db(), writes).toInt();
        qv::SerialBatch batch(db());
        // The numbers are not inserted into qvt_ryb, so the batch's own count alone moves them on.
        // A draw that looked only at the stored counter and the target would give RY00001 each
        // time.
        for (int i = 1; i <= 1000; ++i)
            ASSERT_EQ(QStringLiteral("RY%1").arg(i, 5, 10, QLatin1Char('0')), next_doc_number(1, 5, QStringLiteral("RYBH"), QStringLiteral("RY"),
                                                                  QStringLiteral("人员编号"), QStringLiteral("qvt_ryb"),
                                                                  QStringLiteral("rybh"), QDateTime(), db()));
        EXPECT_EQ(batch.drawn(), 1000);
        if (keep) {
            // a saver elsewhere waits on the series while the run lasts
            QSqlDatabase other = openSecond(QStringLiteral("workstation2"));
            // The lock is held by this very thread, so without a timeout the next call would wait
            // forever and the test would hang.
            qv::exec(other, QStringLiteral("set lock_timeout = '200ms'"));
            // and, giving up on the lock, says the database is busy
            try {
                // Giving up on a lock is thrown as an exception, unlike an unreadable counter,
                // which comes back as an empty number.
                next_doc_number(1, 5, QStringLiteral("RYBH"), QStringLiteral("RY"), QStringLiteral("人员编号"),
                                QStringLiteral("qvt_ryb"), QStringLiteral("rybh"), QDateTime(), other);
                ADD_FAILURE() << "a number was drawn past the run's lock";
            } catch (const std::exception &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), qv::kMsgDatabaseBusy);
            }
            batch.flush();
            EXPECT_EQ(qv::scalar(db(), writes).toInt() - start, 1);
            tx.commit();
            // The commit has released the series, and 1001 proves that the flush stored 1000. This
            // call runs outside a transaction and commits itself, so db() can read the result
            // below.
            EXPECT_EQ(next_doc_number(1, 5, QStringLiteral("RYBH"), QStringLiteral("RY"), QStringLiteral("人员编号"),
                                      QStringLiteral("qvt_ryb"), QStringLiteral("rybh"), QDateTime(), other),
                      QStringLiteral("RY01001"));
        }
    }
    EXPECT_EQ(counterRow(QStringLiteral("RYBH")).mid(0, 2), (QStringList{"1001", "RY01001"}));
}

TEST_F(Numbering, RollbackGivesTheNumberBack)
{
    const Draw d = receipt(QStringLiteral("CJ"), at(2024, 1, 15));
    // A committed first save, so that the rollback below has a counter row to return to.
    ASSERT_EQ(save(db(), d), QStringLiteral("CJ2401150001"));
    {
        qv::Transaction tx(db());
        EXPECT_EQ(next_doc_number(d.kind, d.width, d.dh, d.prefix, d.mc, d.table, d.column, d.date, db()),
                  QStringLiteral("CJ2401150002"));
        // the save fails after the number was drawn: the guard rolls back
    }
    EXPECT_EQ(counterRow(QStringLiteral("CJ")).value(0), QStringLiteral("1"));
    // The number undone above is given out again, so a failed save leaves no gap in the series.
    EXPECT_EQ(save(db(), d), QStringLiteral("CJ2401150002"));

    // a series created inside a rolled-back save leaves no row behind
    {
        qv::Transaction tx(db());
        EXPECT_EQ(next_doc_number(2, 4, QStringLiteral("CT"), QStringLiteral("CT"), QStringLiteral("采购退货"),
                                  QStringLiteral("qvt_cgjhb"), QStringLiteral("djbh"), at(2024, 1, 15), db()),
                  QStringLiteral("CT2401150001"));
    }
    // The first draw of a series inserts its counter row in the caller's transaction, so the
    // rollback removes the row itself and not just its value.
    EXPECT_TRUE(counterRow(QStringLiteral("CT")).isEmpty());
}

TEST_F(Numbering, FailureInsideASaveLeavesItsTransactionUsable)
{
    qv::Transaction tx(db());
    const Draw d = receipt(QStringLiteral("CJ"), at(2024, 1, 15));
    const QString first = next_doc_number(d.kind, d.width, d.dh, d.prefix, d.mc, d.table, d.column, d.date, db());
    EXPECT_EQ(first, QStringLiteral("CJ2401150001"));
    // a column the target does not have fails after the counter row was locked and read
    EXPECT_EQ(next_doc_number(d.kind, d.width, d.dh, d.prefix, d.mc, d.table, QStringLiteral("nosuch"), d.date, db()),
              QString());
    // After an error PostgreSQL refuses further statements until the transaction or a savepoint in
    // it is rolled back. This insert works only if the failed draw undid its own part and left the
    // caller's work in place.
    qv::exec(db(), QStringLiteral("insert into qvt_cgjhb values (:n)"), {{"n", first}});
    tx.commit();
    // The failed draw used up nothing: the counter still stands at 1 with the first number.
    EXPECT_EQ(counterRow(QStringLiteral("CJ")).mid(0, 2), (QStringList{QStringLiteral("1"), first}));
}

// A number that cannot be drawn because the connection is gone says so: the
// caller gets the connection's error, not an empty number read as a numbering fault.
TEST_F(Numbering, ALostConnectionIsReportedAsSuch)
{
    QSqlDatabase other = openSecond(QStringLiteral("killer"));
    // Asked on db() itself, because the pid must be that of the backend serving this connection;
    // the other connection then ends it.
    const int pid = qv::scalar(db(), QStringLiteral("select pg_backend_pid()")).toInt();
    qv::exec(other, QStringLiteral("select pg_terminate_backend(:p, 5000)"), {{"p", pid}}); // waits until it is gone
    const Draw d = receipt(QStringLiteral("CJ"), at(2024, 1, 15));
    try {
        // An empty number would mean a fault in the numbering, so returning anything at all counts
        // as a failure here.
        const QString n = next_doc_number(d.kind, d.width, d.dh, d.prefix, d.mc, d.table, d.column, d.date, db());
        ADD_FAILURE() << "drew " << n.toStdString() << " on a dropped connection";
    } catch (const qv::DbError &e) {
        EXPECT_TRUE(e.connectionLost()) << e.message.toStdString();
    }
    // After reconnecting, the same draw gives 0001, so the broken attempt left no counter behind.
    ASSERT_TRUE(qv::ensureConnected(qv::kConnAccountSet));
    EXPECT_EQ(next_doc_number(d.kind, d.width, d.dh, d.prefix, d.mc, d.table, d.column, d.date, db()),
              QStringLiteral("CJ2401150001"));
}

TEST_F(Numbering, TargetNamesAreCheckedIdentifiers)
{
    // Each entry is something other than a plain identifier: a second statement, a where clause
    // with a comment, an empty name and a quoted name. All must be refused with an empty number.
    const QStringList badTables = {QStringLiteral("qvt_cgjhb; drop table qvt_ryb"), QStringLiteral("qvt_cgjhb where 1=1 --"),
                                   QString(), QStringLiteral("\"qvt_cgjhb\"")};
    for (const QString &table : badTables) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(save(db(), {1, 5, QStringLiteral("RYBH"), QStringLiteral("RY"), QStringLiteral("人员编号"), table,
                              QStringLiteral("rybh"), QDateTime()}),
                  QString());
    }
    EXPECT_EQ(save(db(), {1, 5, QStringLiteral("RYBH"), QStringLiteral("RY"), QStringLiteral("人员编号"),
                          QStringLiteral("qvt_ryb"), QStringLiteral("rybh) or (1=1"), QDateTime()}),
              QString());
    // A refused name must not create a counter row either, and the next check shows that the drop
    // hidden in the first name did not run.
    EXPECT_TRUE(counterRow(QStringLiteral("RYBH")).isEmpty());
    EXPECT_TRUE(qv::scalar(db(), QStringLiteral("select to_regclass('qvt_ryb') is not null")).toBool());
    // upper-case names reach the same (lower-case) table
    EXPECT_EQ(save(db(), {1, 5, QStringLiteral("RYBH"), QStringLiteral("RY"), QStringLiteral("人员编号"),
                          QStringLiteral("QVT_RYB"), QStringLiteral("RYBH"), QDateTime()}),
              QStringLiteral("RY00001"));
}

TEST_F(Numbering, DateComesFromTheServerClockAndCallsOutsideATransactionCommit)
{
    // The server's date is read before and after the draw, so the test also holds when midnight
    // falls between them.
    const QDate before = qv::serverNow(db()).date();
    // no transaction open: the routine commits the counter itself
    const QString number = next_doc_number(2, 4, QStringLiteral("XC"), QStringLiteral("XC"), QStringLiteral("销售出货"),
                                           QStringLiteral("qvt_cgjhb"), QStringLiteral("djbh"), QDateTime(), db());
    const QDate after = qv::serverNow(db()).date();
    // Two characters of prefix, six of date and four of counter make 12. The checks below cut the
    // number at these positions, so a wrong length stops the test.
    ASSERT_EQ(number.size(), 12) << qPrintable(number);
    EXPECT_TRUE(number.mid(2, 6) == before.toString(QStringLiteral("yyMMdd"))
                || number.mid(2, 6) == after.toString(QStringLiteral("yyMMdd")))
        << qPrintable(number);
    EXPECT_TRUE(number.startsWith(QLatin1String("XC")) && number.endsWith(QLatin1String("0001")));
    // Another connection sees only committed data, which is what proves that the call committed by
    // itself.
    QSqlDatabase other = openSecond(QStringLiteral("workstation2"));
    EXPECT_EQ(qv::scalar(other, QStringLiteral("select zhdh from sp_lsh where dh = 'XC'")).toString(), number);
}

TEST_F(Numbering, ConcurrentSaversNeverShareANumber)
{
    constexpr int kSavers = 8;
    constexpr int kSavesEach = 10;
    const Draw d = receipt(QStringLiteral("CJ"), at(2024, 3, 5));
    const QString dbName = m_dbName;
    std::mutex mutex;
    QStringList numbers;
    QStringList problems;
    std::vector<std::thread> savers;
    for (int t = 0; t < kSavers; ++t) {
        // t is captured by value because the loop goes on changing it. The rest is captured by
        // reference, which holds because the threads are joined before those variables go out of
        // scope.
        savers.emplace_back([&, t] {
            // a connection belongs to the thread that opened it
            const QString name = QStringLiteral("saver%1").arg(t);
            // Each thread collects its results privately and merges them once under the mutex, so
            // the savers contend for the database series and not for the lists.
            QStringList mine, bad;
            try {
                // The handle lives only inside the try block, so it is gone before the connection
                // is closed by name, as Qt requires for removing one.
                QSqlDatabase c = qv::openPg(name, qvtest::server(dbName));
                for (int i = 0; i < kSavesEach; ++i) {
                    // the program's two ways of drawing, mixed on one series
                    const QString n = t % 2 ? saveByServer(c, d) : save(c, d);
                    if (n.isEmpty())
                        bad << QStringLiteral("empty number");
                    else
                        mine << n;
                }
            } catch (const qv::DbError &e) {
                // A database error ends this saver's loop; its message is kept and makes the check
                // after the join fail.
                bad << e.message;
            }
            qv::closeConnection(name);
            std::lock_guard lock(mutex);
            numbers += mine;
            problems += bad;
        });
    }
    for (std::thread &s : savers)
        s.join();
    EXPECT_EQ(problems, QStringList());
    // Eight savers with ten saves each must give exactly CJ2403050001 to CJ2403050080, so a gap
    // fails the comparison as well as a duplicate.
    QStringList expected;
    for (int i = 1; i <= kSavers * kSavesEach; ++i)
        expected << QStringLiteral("CJ240305%1").arg(i, 4, 10, QLatin1Char('0'));
    // Threads finish in any order; sorting as text gives numeric order here because the numbers
    // have equal length.
    numbers.sort();
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(counterRow(QStringLiteral("CJ")).mid(0, 2),
              (QStringList{QString::number(kSavers * kSavesEach), expected.last()}));
}

TEST(SerialSteps, FormatsAndRestarts)
{
    using qv::SerialRestart;
    struct Case {
        SerialRestart restart;
        int width;
        // lsh is the stored counter as text and zhdh the last number given out, from which the
        // step tells whether a new period has begun.
        QString prefix, lsh, zhdh;
        QDate date;
        QString expected; ///< "" = no step
    };
    const QDate jan15(2024, 1, 15);
    // Monthly compares prefix, year and month: after CJ2401140007 the 15th goes on with 8, after
    // CJ2312310007 it restarts at 1. Daily compares the whole date, and a last number with another
    // prefix restarts too. Spaces around the counter are ignored, and width 0 adds no zeros. A
    // counter that is empty, negative or not a number gives no step, and neither does a dated
    // series without a date.
    const QList<Case> cases = {
        {SerialRestart::Never, 5, QStringLiteral("RY"), QStringLiteral("0"), QString(), QDate(), QStringLiteral("RY00001")},
        {SerialRestart::Never, 3, QString(), QStringLiteral(" 999 "), QStringLiteral("999"), QDate(), QStringLiteral("1000")},
        {SerialRestart::Never, 0, QStringLiteral("A"), QStringLiteral("41"), QString(), QDate(), QStringLiteral("A42")},
        {SerialRestart::Monthly, 4, QStringLiteral("CJ"), QStringLiteral("7"), QStringLiteral("CJ2401140007"), jan15, QStringLiteral("CJ2401150008")},
        {SerialRestart::Monthly, 4, QStringLiteral("CJ"), QStringLiteral("7"), QStringLiteral("CJ2312310007"), jan15, QStringLiteral("CJ2401150001")},
        {SerialRestart::Monthly, 4, QStringLiteral("CJ"), QStringLiteral("7"), QString(), jan15, QStringLiteral("CJ2401150001")},
        {SerialRestart::Monthly, 4, QStringLiteral("CJ"), QStringLiteral("7"), QString(), QDate(), QString()},
        {SerialRestart::Daily, 4, QStringLiteral("0102"), QStringLiteral("3"), QStringLiteral("01022401150003"), jan15, QStringLiteral("01022401150004")},
        {SerialRestart::Daily, 4, QStringLiteral("0102"), QStringLiteral("3"), QStringLiteral("01022401140003"), jan15, QStringLiteral("01022401150001")},
        {SerialRestart::Daily, 4, QStringLiteral("0103"), QStringLiteral("3"), QStringLiteral("01022401150003"), jan15, QStringLiteral("01032401150001")},
        {SerialRestart::Never, 4, QStringLiteral("RY"), QString(), QString(), QDate(), QString()},
        {SerialRestart::Never, 4, QStringLiteral("RY"), QStringLiteral("-3"), QString(), QDate(), QString()},
        {SerialRestart::Never, 4, QStringLiteral("RY"), QStringLiteral("12a"), QString(), QDate(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.prefix + QLatin1Char('/') + c.lsh + QLatin1Char('/') + c.zhdh));
        const auto step = qv::nextSerial(c.restart, c.width, c.prefix, c.lsh, c.zhdh, c.date);
        // nextSerial returns an empty optional when no step is possible; it is mapped to an empty
        // string to fit the expected column.
        EXPECT_EQ(step ? step->number : QString(), c.expected);
    }
}

} // namespace

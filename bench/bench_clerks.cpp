// Concurrent clerks: N workstations, each on its own connection, saving and
// approving sales shipments without pause on an account set of 2 000 goods in
// stock (goods drawn at random per line, money received with each shipment so
// the approval writes its voucher). Reported per phase: save and approval
// p50 / p99 / max through the program's headless save (saveDocument) and step
// (runStep), then the same row changes written by hand (the floor: number,
// header and lines in one transaction; stock, history and flags in another),
// and the documents per second.
//
//   bench_clerks [--clerks=50] [--documents=20] [--lines=5] [--goods=2000]
#include "bench_support.h"

#include "documents/doc_save.h"
#include "documents/doc_state.h"
#include "sales/shipment_kinds.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Measures how shipments save and approve under load by running the same workload twice, once
// through the program's document functions and once as hand-written SQL. The command line fills
// Options, which sizes the seed script and both runs. Each run starts one thread per clerk; a
// thread opens its own connection, draws goods, passes them to the chosen document function and
// keeps its own Timings until it merges them under a lock. A latch holds the clerks back until the
// warm-up is over, so the set-up, the program run, the floor run and the report must follow in
// that order.
const QString kDatabase = QStringLiteral("qv_bench_clerks");

// After parse each value is at least 1, so thread counts, loop bounds and the random range are
// never zero or negative.
struct Options {
    int clerks = 50;
    int documents = 20; ///< per clerk and phase
    int lines = 5;
    int goods = 2000;
};

// Arguments it does not know are ignored, and when a flag is repeated the last one wins.
Options parse(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        // The flag text includes the equals sign, so what follows it is the number. Text that is
        // no number converts to 0 and is raised to 1: "--clerks=abc" gives one clerk, "--lines=8"
        // gives eight lines.
        const auto take = [&arg](const char *flag, int &to) {
            const QByteArray f(flag);
            if (arg.startsWith(f))
                to = std::max(1, arg.mid(f.size()).toInt());
        };
        take("--clerks=", o.clerks);
        take("--documents=", o.documents);
        take("--lines=", o.lines);
        take("--goods=", o.goods);
        if (arg == "--help") {
            std::printf("bench_clerks [--clerks=50] [--documents=20] [--lines=5] [--goods=2000]\n");
            std::exit(0);
        }
    }
    return o;
}

// Both %1 markers are replaced by the goods count. The modulo signs in the SQL keep a space before
// their number, otherwise arg() would take them for markers too. Goods 45 gets the purchase price
// 45 / 10.0 + 1 = 5.5 and the sale price 7.5. Each goods starts with 100 000 000 in stock, so
// lines of quantity 1 do not use it up.
QString seedOf(const Options &o)
{
    return QStringLiteral(
               "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
               "insert into sp_wldwb (wldwbh, wldwmc, czkh, xsch_y, ty) values ('K1', '客户一', 'N', 'N', 'N');"
               "insert into sp_spb (spbh, spmc, spdwmc, spjj, spcbj, spsj, sppfj, spbj, spzdbj)"
               " select 'SP' || lpad(g::text, 5, '0'), '商品' || g, '个', (g % 300) / 10.0 + 1, (g % 300) / 10.0 + 1,"
               "  (g % 300) / 10.0 + 3, (g % 300) / 10.0 + 3, (g % 300) / 10.0 + 3, (g % 300) / 10.0 + 3"
               " from generate_series(1, %1) g;"
               "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj)"
               " select '01', 'SP' || lpad(g::text, 5, '0'), 100000000, (g % 300) / 10.0 + 1"
               " from generate_series(1, %1) g;"
               "analyze")
        .arg(o.goods);
}

// Must give the same text as the lpad in seedOf, or the lines would name goods without a stock
// row: 7 becomes SP00007. The two agree for numbers of up to five digits.
QString goodsNumber(int g) { return QStringLiteral("SP%1").arg(g, 5, 10, QLatin1Char('0')); }

/// Distinct random goods of one document.
QStringList pickGoods(QRandomGenerator &random, const Options &o)
{
    QStringList out;
    // The smaller of the two counts ends the loop when fewer goods exist than lines are asked for:
    // with 10 lines and 3 goods it stops at 3, where waiting for a tenth distinct number would
    // never end.
    while (out.size() < std::min(o.lines, o.goods)) {
        // bounded(2000) yields 0 to 1999, so adding 1 covers the seeded numbers 1 to 2000.
        const QString g = goodsNumber(int(random.bounded(o.goods)) + 1);
        if (!out.contains(g))
            out << g;
    }
    return out;
}

/// A shipment as the edit window's record holds it: header columns and lines.
qv::docs::DocRecord shipmentRecord(const QStringList &goods)
{
    // The record carries no document number here; programDocument reads djbh from it after the
    // save.
    qv::docs::DocRecord r;
    double total = 0;
    for (const QString &g : goods) {
        // The fixed price of 5 is repeated in the floor's SQL, so both paths store the same
        // amounts: five lines give a total of 25.
        const double price = 5;
        total += price;
        r.lines.append({{QStringLiteral("spbh"), g},
                        {QStringLiteral("spmc"), QStringLiteral("商品")},
                        {QStringLiteral("spdwmc"), QStringLiteral("个")},
                        {QStringLiteral("sl"), QStringLiteral("1")},
                        {QStringLiteral("dj"), QString::number(price)},
                        {QStringLiteral("zk"), QStringLiteral("1")},
                        {QStringLiteral("je"), QString::number(price)}});
    }
    r.header = {{QStringLiteral("kdrq"), QDate::currentDate().startOfDay()},
                {QStringLiteral("ckbh"), QStringLiteral("01")},
                {QStringLiteral("ckmc"), QStringLiteral("主仓库")},
                {QStringLiteral("wldwbh"), QStringLiteral("K1")},
                {QStringLiteral("wldwmc"), QStringLiteral("客户一")},
                {QStringLiteral("ze"), QString::number(total)},
                {QStringLiteral("czybh"), QStringLiteral("00000")},
                {QStringLiteral("czyxm"), QStringLiteral("系统管理员")},
                {QStringLiteral("sfsh"), QStringLiteral("N")},
                {QStringLiteral("sfzf"), QStringLiteral("N")},
                {QStringLiteral("sfone"), QStringLiteral("N")},
                {QStringLiteral("sftwo"), QStringLiteral("N")},
                {QStringLiteral("czkh"), QStringLiteral("N")},
                {QStringLiteral("xsch_y"), QStringLiteral("N")},
                {QStringLiteral("cxyje"), QStringLiteral("1")},
                {QStringLiteral("jfzfje"), QStringLiteral("0")},
                {QStringLiteral("yje"), QStringLiteral("0")},
                {QStringLiteral("sfcw"), QStringLiteral("N")}};
    return r;
}

/// The program's save and approval of one shipment; false with a line on stderr.
bool programDocument(QSqlDatabase db, const QStringList &goods, double &saveMs, double &approveMs)
{
    // Kind and record are made before the clock starts, so building them does not count as save
    // time.
    const qv::DocKind &kind = qv::sales::shipmentKind();
    qv::docs::DocRecord record = shipmentRecord(goods);
    QElapsedTimer t;
    t.start();
    try {
        qv::docs::saveDocument(db, kind, record, qv::docs::EditMode::Add);
    } catch (const qv::Refusal &r) {
        // Returning here leaves saveMs and approveMs as the caller set them; runClerks drops both
        // values of a failed document.
        std::fprintf(stderr, "save refused: %s\n", qPrintable(r.text));
        return false;
    } catch (const qv::DbError &e) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(e.message));
        return false;
    }
    saveMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    // The step takes the number from the saved record, so it can only follow a successful save. A
    // step that did not complete is reported through done and message in the result.
    const qv::docs::DocStepResult r = qv::docs::runStep(db, qv::currentLogin(), kind, qv::docs::DocStep::Approve,
                                                        record.djbh, qv::docs::tableAnswerer({}, true));
    approveMs = double(t.nsecsElapsed()) / 1e6;
    if (!r.done)
        std::fprintf(stderr, "approval of %s failed: %s\n", qPrintable(record.djbh), qPrintable(r.message));
    return r.done;
}

/// The floor: the same rows written by hand, save and approval in a transaction each.
bool floorDocument(QSqlDatabase db, const QStringList &goods, double &saveMs, double &approveMs)
{
    QElapsedTimer t;
    t.start();
    try {
        QString djbh;
        {
            // The inner block ends this transaction object before the approval opens its own on
            // the same connection; djbh is declared outside it because the approval needs the
            // number.
            qv::Transaction tx(db);
            djbh = qv::sales::shipmentKind().drawNumber(db);
            qv::exec(db,
                     QStringLiteral(
                         "insert into sp_xschb (djbh, kdrq, czrq, ckbh, ckmc, wldwbh, wldwmc, ze, czybh, czyxm,"
                         " sfsh, sfzf, sfone, sftwo, czkh, xsch_y, cxyje, jfzfje, yje, sfcw)"
                         " values (:d, current_date, clock_timestamp(), '01', '主仓库', 'K1', '客户一', :ze, '00000',"
                         " '系统管理员', 'N', 'N', 'N', 'N', 'N', 'N', 1, 0, 0, 'N')"),
                     {{"d", djbh}, {"ze", goods.size() * 5}});
            // One statement writes all lines: the goods are joined with commas and unnested into a
            // row each, so "SP00001,SP00007" gives two lines. This relies on goods numbers
            // containing no comma.
            qv::exec(db,
                     QStringLiteral("insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je)"
                                    " select :d, g, '商品', '个', 1, 5, 1, 5"
                                    " from unnest(string_to_array(:g, ',')) as g"),
                     {{"d", djbh}, {"g", goods.join(QLatin1Char(','))}});
            tx.commit();
        }
        saveMs = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        qv::Transaction tx(db);
        // An UPDATE with FROM changes a target row once even if several source rows match it.
        // Stock falls by the full quantity because pickGoods never puts the same goods on two
        // lines.
        qv::exec(db,
                 QStringLiteral("update sp_spkcb as k set kcsl = k.kcsl - l.sl from sp_xschjlb as l"
                                " where l.djbh = :d and k.ckbh = '01' and k.spbh = l.spbh"),
                 {{"d", djbh}});
        qv::exec(db,
                 QStringLiteral("insert into sp_spkclslsb (ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, hkcsl,"
                                " rksl, cksl)"
                                " select '01', '主仓库', '销售出货', :d, current_date, '审核', l.spbh, 0, 0, 0, l.sl"
                                " from sp_xschjlb as l where l.djbh = :d"),
                 {{"d", djbh}});
        qv::exec(db,
                 QStringLiteral("update sp_xschb set sfsh = 'Y', shrbh = '00000', shrxm = '系统管理员',"
                                " shrq = clock_timestamp() where djbh = :d"),
                 {{"d", djbh}});
        tx.commit();
        approveMs = double(t.nsecsElapsed()) / 1e6;
    } catch (const qv::DbError &e) {
        std::fprintf(stderr, "floor failed: %s\n", qPrintable(e.message));
        return false;
    }
    return true;
}

using Document = bool (*)(QSqlDatabase, const QStringList &, double &, double &);

// Serves both as one clerk's own tally and as the total of a run; seconds is filled only in the
// total. Entries at the same index of save and approve come from the same document until
// percentile sorts its copies.
struct Timings {
    std::vector<double> save, approve;
    double seconds = 0;
    int failed = 0;
};

/// Runs `document` for every clerk on its own connection, all at once. Each
/// clerk first saves and approves `warmUp` documents that are not measured,
/// on the connection it is then measured on (a workstation keeps its
/// connection: its session's plans, prepared statements and catalog caches
/// are warm); the measured documents start when every clerk is warm.
Timings runClerks(const Options &o, const qv::ConnParams &params, Document document, const char *phase,
                  int warmUp)
{
    Timings all;
    std::mutex lock;
    std::vector<std::thread> clerks;
    // One count for each clerk and one for the calling thread, so 50 clerks make 51. Every party
    // must arrive exactly once, or the run would never start.
    std::latch warm(o.clerks + 1);
    QElapsedTimer wall;
    for (int c = 0; c < o.clerks; ++c) {
        // The clerk number is captured by value because the loop changes it while threads run. The
        // rest is captured by reference, which holds because the threads are joined before this
        // function returns.
        clerks.emplace_back([&, c] {
            const QString name = QStringLiteral("%1_clerk%2").arg(QLatin1String(phase)).arg(c);
            Timings mine;
            // The seed depends only on the clerk, 1 for clerk 0 and 7920 for clerk 1, so with
            // equal warm-up and document counts the program and the floor draw the same goods.
            QRandomGenerator random(quint32(c * 7919 + 1));
            bool waited = false;
            try {
                QSqlDatabase db = qv::openPg(name, params);
                for (int i = 0; i < warmUp; ++i) {
                    double s = 0, a = 0;
                    // The result is ignored, so a failed warm-up document adds nothing to the
                    // failed count.
                    document(db, pickGoods(random, o), s, a);
                }
                // Set before arriving, so that an exception from the measured loop does not make
                // this clerk arrive a second time below.
                waited = true;
                warm.arrive_and_wait();
                for (int i = 0; i < o.documents; ++i) {
                    double s = 0, a = 0;
                    // Only documents with both steps done enter the vectors, so percentiles and
                    // throughput leave failures out.
                    if (!document(db, pickGoods(random, o), s, a)) {
                        ++mine.failed;
                        continue;
                    }
                    mine.save.push_back(s);
                    mine.approve.push_back(a);
                }
            } catch (const qv::DbError &e) {
                std::fprintf(stderr, "clerk %d: %s\n", c, qPrintable(e.message));
                // An exception that ends the clerk, such as a failed connection, counts as one
                // failure however many documents were still to come.
                ++mine.failed;
            }
            if (!waited)
                warm.arrive_and_wait(); // the others do not wait for a clerk that failed
            // The handle db lives inside the try block, so it is already gone when the connection
            // is closed by name, in the thread that opened it.
            qv::closeConnection(name);
            // Results are merged once at the end, so clerks do not contend for the lock while they
            // are measured.
            std::lock_guard<std::mutex> g(lock);
            all.save.insert(all.save.end(), mine.save.begin(), mine.save.end());
            all.approve.insert(all.approve.end(), mine.approve.begin(), mine.approve.end());
            all.failed += mine.failed;
        });
    }
    // The calling thread's arrival is the last count in the latch; the wall clock starts once all
    // clerks are warm.
    warm.arrive_and_wait();
    wall.start();
    for (std::thread &t : clerks)
        t.join();
    // Read after the joins, so the time runs to the slowest clerk, and the totals can be returned
    // without the lock.
    all.seconds = double(wall.nsecsElapsed()) / 1e9;
    return all;
}

// Takes its own copy because it sorts. p runs from 0 to 1, and an empty set gives 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Rounds to the nearest rank: for 1000 values, p 0.99 gives 989.01 + 0.5, so index 989, and p
    // 1.0 gives index 999, the maximum.
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

void report(const char *phase, const Timings &program, const Timings &floor)
{
    // A floor percentile of 0, as when no floor document succeeded, prints a ratio of 0.0 and
    // avoids the division.
    const auto line = [phase](const char *what, const std::vector<double> &p, const std::vector<double> &f) {
        const double p50 = percentile(p, 0.5), p99 = percentile(p, 0.99), f50 = percentile(f, 0.5),
                     f99 = percentile(f, 0.99);
        std::printf("%-9s %-8s p50 %8.1f ms  p99 %8.1f ms  max %8.1f ms | floor p50 %7.1f  p99 %7.1f | ratio p50 %5.1f"
                    "  p99 %5.1f\n",
                    phase, what, p50, p99, percentile(p, 1.0), f50, f99, f50 > 0 ? p50 / f50 : 0.0,
                    f99 > 0 ? p99 / f99 : 0.0);
    };
    line("save", program.save, floor.save);
    line("approve", program.approve, floor.approve);
    // The number of saves stands for completed documents, since each one adds a single entry: 1000
    // of them in 4 seconds print as 250.
    std::printf("%-9s documents per second: program %.0f, floor %.0f; failed: program %d, floor %d\n", phase,
                double(program.save.size()) / program.seconds, double(floor.save.size()) / floor.seconds,
                program.failed, floor.failed);
}

double loadAverage()
{
    double load[1] = {0};
    // getloadavg returns how many samples it filled in; the first is the one-minute average, and
    // -1 is printed when none is available.
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

} // namespace

int main(int argc, char **argv)
{
    const Options o = parse(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir folder(QStringLiteral("/tmp/qvbench-XXXXXX"));
    if (!folder.isValid())
        return 1;
    if (!qvbench::prepareAccountSet(folder.path(), kDatabase, seedOf(o))) {
        // The set-up can fail before or after the cluster exists, hence the check of the pointer
        // before stopping it.
        qv::closeConnection(qv::kConnAccountSet);
        if (qvbench::g_cluster)
            qvbench::g_cluster->stop(); // started before the set-up failed
        return 1;
    }
    (void)qv::sales::shipmentKind(); // built once, before the clerks share it
    const qv::ConnParams params = qvbench::g_cluster->params(kDatabase);
    std::printf("%d clerks, %d shipments each of %d lines, %d goods; load average before: %.1f\n", o.clerks,
                o.documents, o.lines, o.goods, loadAverage());
    // each path with two warm-up documents per clerk (plans, caches), then the measured ones
    const Timings program = runClerks(o, params, programDocument, "program", 2);
    // Runs after the program's clerks have all finished, so the two paths never compete for the
    // server.
    const Timings floor = runClerks(o, params, floorDocument, "floor", 2);
    report("shipment", program, floor);
    std::printf("load average after: %.1f\n", loadAverage());
    // The clerks have closed their connections by now; this last one goes before the server stops.
    // The temporary folder is removed later, when main returns.
    qv::closeConnection(qv::kConnAccountSet);
    qvbench::g_cluster->stop();
    // Exit code 2 means that at least one document or clerk failed in either run; 1 is kept for a
    // failed set-up.
    return program.failed + floor.failed > 0 ? 2 : 0;
}

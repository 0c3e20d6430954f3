// Sales at the counter on an account set with 10 000 goods in stock, 300
// members and 100 000 POS sales, points earned by the amount rule ("11110;1"):
// (a) a paid member sale of 20 lines (`--lines=…` for other counts) with two
// payment rows (会员卡 and 现金) saved, posted and approved through the save
// routine (savePosSale), its round trips as a counter; (b) the same rows
// written by minimal hand-written SQL in one transaction, the floor, in the
// same run and alone; (c) eight tills saving at once on their own
// connections over 200 shared goods: sales per second, the program's and
// the floor's. (d) The sale window: a barcode typed into its barcode box and
// Enter to the posted line with new totals, over 100 000 further goods with
// extra barcodes and stock rows in the shop's warehouse, and a goods-number
// search with one match; (e) the floor: the same goods and stock rows read by
// one hand-written statement (the two exact barcode lookups and the stock row
// by its key), in the same run. Medians in the counters (median_ms).
#include "bench_support.h"

#include "pos/pos_kinds.h"
#include "pos/pos_save.h"
#include "pos/sp_posxs.h"
#include "shell/localdb.h"
#include "shell/sp_pos_identity.h"

#include <QKeyEvent>

#include <QRandomGenerator>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

using qvbench::db;

const QString kDatabase = QStringLiteral("qv_bench_pos");
constexpr int kMembers = 300;
constexpr double kPrice = 5;     // every goods item sells at 5
constexpr double kCardPaid = 10; // taken from the member's stored value

// 10 000 goods with stock in warehouse 01, 300 members with stored value
// (allowed to overdraw, so that no run is refused), the earning rule, 100 000
// sales of one line and one cash payment each.
const QString kSeed = QStringLiteral(
    "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
    "insert into sp_spb (spbh, spmc, spdwmc, spjj, spcbj, spsj, sppfj, spbj, spzdbj)"
    " select 'SP' || lpad(g::text, 5, '0'), '商品' || g, '个', 3, 3, 5, 5, 5, 5 from generate_series(1, 10000) g;"
    "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj)"
    " select '01', 'SP' || lpad(g::text, 5, '0'), 100000000, 3 from generate_series(1, 10000) g;"
    "insert into sp_wldwb (wldwbh, wldwmc, pos_y, hykh, hydj)"
    " select 'H' || lpad(g::text, 4, '0'), '会员' || g, 'Y', 'K' || lpad(g::text, 4, '0'), '金卡'"
    " from generate_series(1, 300) g;"
    "insert into sp_wldw_hysyjeb (wldwbh, hysyje) select 'H' || lpad(g::text, 4, '0'), 1000000000"
    " from generate_series(1, 300) g;"
    "insert into sp_wldw_jfb (wldwbh, kyjf) select 'H' || lpad(g::text, 4, '0'), 0 from generate_series(1, 300) g;"
    "delete from sp_szb where gjz = 'jf';"
    // chr(59): the seed is split at semicolons
    "insert into sp_szb (gjz, sz, mc) values ('jf', 1, '11110' || chr(59) || '1');"
    "insert into sp_posb (djbh, kdrq, czrq, wldwbh, wldwmc, hykh, syybh, syyxm, czybh, czyxm, sfsh, sfzf, je,"
    " ys_je, sdbh, sdmc, ckbh, ckmc, posjh, bcrq, bcmc, posdh)"
    " select 'XP' || to_char(date '2026-01-01' + g / 400, 'YYMMDD') || lpad((g % 400)::text, 4, '0'),"
    "  date '2026-01-01' + g / 400, date '2026-01-01' + g / 400,"
    "  case when g % 3 = 0 then 'H' || lpad((g % 300 + 1)::text, 4, '0') end, null, null, '00000', '系统管理员',"
    "  '00000', '系统管理员', 'Y', 'N', 5, 5, 'S1', '一店', '01', '主仓库', lpad((g % 8 + 1)::text, 2, '0'),"
    "  date '2026-01-01' + g / 400, '早班', lpad(g::text, 6, '0')"
    " from generate_series(1, 100000) g;"
    "insert into sp_posjlb (djbh, spbh, spmc, spdwmc, sl, dj, je)"
    " select 'XP' || to_char(date '2026-01-01' + g / 400, 'YYMMDD') || lpad((g % 400)::text, 4, '0'),"
    "  'SP' || lpad((g % 10000 + 1)::text, 5, '0'), '商品' || (g % 10000 + 1), '个', 1, 5, 5"
    " from generate_series(1, 100000) g;"
    "insert into sp_posskb (djbh, sklb, je, ys, sje)"
    " select 'XP' || to_char(date '2026-01-01' + g / 400, 'YYMMDD') || lpad((g % 400)::text, 4, '0'),"
    "  '现金', 5, 5, 5 from generate_series(1, 100000) g;"
    "analyze");

QString memberOf(int i)
{
    return QString::number(i % kMembers + 1).rightJustified(4, QLatin1Char('0'));
}

/// A paid sale of `goods` (one of each at kPrice) by member `member`: 会员卡
/// kCardPaid, the rest in cash with 100 tendered over it.
qv::pos::PosSale memberSale(const QStringList &goods, const QString &member)
{
    qv::pos::PosSale s;
    s.submitKey = qv::pos::newSubmitKey();
    const double total = kPrice * double(goods.size());
    s.header = {
        {"wldwbh", "H" + member}, {"wldwmc", "会员"}, {"hykh", "K" + member}, {"hydj", "金卡"},   {"zk", 1},
        {"sdbh", "S1"},           {"sdmc", "一店"},   {"ckbh", "01"},         {"ckmc", "主仓库"}, {"posjh", "01"},
        {"bcrq", "2026-12-01"},   {"bcmc", "早班"},   {"posdh", "000001"},    {"je", total}};
    for (const QString &g : goods)
        s.lines.append({{"spbh", g},
                        {"spmc", "商品"},
                        {"spdwmc", "个"},
                        {"sl", 1},
                        {"dj", kPrice},
                        {"zk", QVariant()},
                        {"je", kPrice},
                        {"xslb", 0},
                        {"jf", 0}});
    const double cash = total - kCardPaid;
    s.payments = {{QStringLiteral("会员卡"), kCardPaid, 0, kCardPaid, kCardPaid, 0},
                  {QStringLiteral("现金"), cash, 0, cash, cash + 100, 100}};
    return s;
}

/// (b) the floor: what (a) leaves behind, written by hand in one
/// transaction: number, header, lines, payment rows, stock with its history
/// and the lines' cost, the stored value and the points earned with their
/// history rows, the member's transaction count, the approval marks.
void floorSale(QSqlDatabase c, const QStringList &goods, const QString &member)
{
    const QString wldwbh = "H" + member;
    const double total = kPrice * double(goods.size());
    const double earned = std::trunc((total - 0) / 10); // "11110;1": a point for each whole 10
    qv::Transaction tx(c);
    const QString djbh = qv::pos::saleKind().drawNumber(c);
    qv::exec(c,
             QStringLiteral(
                 "insert into sp_posb (djbh, kdrq, wldwbh, wldwmc, hykh, hydj, zk, syybh, syyxm, czybh, czyxm,"
                 " czrq, sfsh, sfzf, je, jm_je, ys_je, sdbh, sdmc, ckbh, ckmc, posjh, bcrq, bcmc, posdh, submit_key)"
                 " values (:d, current_date, :w, '会员', :k, '金卡', 1, '00000', '系统管理员', '00000',"
                 " '系统管理员', clock_timestamp(), 'N', 'N', cast(:je as numeric), 0, cast(:je as numeric), 'S1', "
                 "'一店', '01', '主仓库', '01',"
                 " '2026-12-01', '早班', '000001', :key)"),
             {{"d", djbh}, {"w", wldwbh}, {"k", "K" + member}, {"je", total}, {"key", qv::pos::newSubmitKey()}});
    qv::exec(c,
             QStringLiteral("insert into sp_posjlb (djbh, spbh, spmc, spdwmc, sl, dj, je)"
                            " select :d, g, '商品', '个', 1, cast(:p as numeric), cast(:p as numeric) from "
                            "unnest(string_to_array(:g, ',')) as g"),
             {{"d", djbh}, {"p", kPrice}, {"g", goods.join(QLatin1Char(','))}});
    qv::exec(c,
             QStringLiteral(
                 "insert into sp_posskb (djbh, sklb, je, ys, sje, zlje)"
                 " values (:d, '会员卡', cast(:card as numeric), cast(:card as numeric), cast(:card as numeric), 0), "
                 "(:d, '现金', cast(:cash as numeric), cast(:cash as numeric), cast(:cash as numeric) + 100, 100)"),
             {{"d", djbh}, {"card", kCardPaid}, {"cash", total - kCardPaid}});
    qv::exec(c,
             QStringLiteral("update sp_spkcb as k set kcsl = k.kcsl - l.sl, cksl = k.cksl + l.sl"
                            " from sp_posjlb as l where l.djbh = :d and k.ckbh = '01' and k.spbh = l.spbh"),
             {{"d", djbh}});
    qv::exec(c,
             QStringLiteral(
                 "insert into sp_spkclslsb (ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, hkcsl, rksl, cksl,"
                 " ykcdj, hkcdj)"
                 " select '01', '主仓库', 'POS销售', :d, current_date, '审核', l.spbh, k.kcsl + l.sl, k.kcsl,"
                 " 0, l.sl, k.kcdj, k.kcdj"
                 " from sp_posjlb as l join sp_spkcb as k on k.ckbh = '01' and k.spbh = l.spbh where l.djbh = :d"),
             {{"d", djbh}});
    qv::exec(c,
             QStringLiteral("update sp_posjlb as l set cbj = k.kcdj, gz_kcsl = l.sl, gz_ykcdj = k.kcdj,"
                            " gz_hkcdj = k.kcdj, gz_hkcsl = k.kcsl from sp_spkcb as k"
                            " where l.djbh = :d and k.ckbh = '01' and k.spbh = l.spbh"),
             {{"d", djbh}});
    qv::exec(
        c,
        QStringLiteral(
            "with j as (update sp_wldw_jfb set kyjf = kyjf + cast(:e as numeric), jycs = jycs + 1 where wldwbh = :w"
            "  returning kyjf)"
            " insert into sp_wldw_jflslsb (wldwbh, czrq, djlx, djbh, kdrq, cz, yjf, bcjf, hjf)"
            " select :w, clock_timestamp(), 'POS销售', :d, current_date, '审核', j.kyjf - cast(:e as numeric), cast(:e "
            "as numeric), j.kyjf from j"),
        {{"d", djbh}, {"w", wldwbh}, {"e", earned}});
    qv::exec(c,
             QStringLiteral("with h as (update sp_wldw_hysyjeb set hysyje = hysyje - cast(:card as numeric) where "
                            "wldwbh = :w returning hysyje)"
                            " insert into sp_wldw_hyczyxflsb (wldwbh, czrq, djlx, djbh, kdrq, cz, y, bc, h)"
                            " select :w, clock_timestamp(), 'POS销售', :d, current_date, '审核', h.hysyje + cast(:card "
                            "as numeric), -cast(:card as numeric),"
                            " h.hysyje from h"),
             {{"d", djbh}, {"w", wldwbh}, {"card", kCardPaid}});
    qv::exec(
        c,
        QStringLiteral(
            "update sp_posb set sfsh = 'Y', shrbh = '00000', shrxm = '系统管理员',"
            " shrq = clock_timestamp(), gz_syjf = 0, gz_hdjf = cast(:e as numeric), gz_hysyje = -cast(:card as numeric)"
            " where djbh = :d"),
        {{"d", djbh}, {"e", earned}, {"card", kCardPaid}});
    tx.commit();
}

/// The goods of the i-th sale of `lines` lines (spread over the register).
QStringList goodsOf(int iteration, int lines)
{
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << qvbench::goodsOf(iteration, i);
    return out;
}

// (a) with (b) measured in the same run: milliseconds of each per sale, the
// ratio and the round trips of a save.
void BM_PosSale(benchmark::State &state)
{
    const int lines = int(state.range(0));
    static int iteration = 0;
    static int floorIteration = 200000;
    qvbench::RoundTrips trips;
    quint64 saveTrips = 0;
    double programMs = 0, floorMs = 0;
    int done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qv::pos::PosSale sale = memberSale(goodsOf(iteration, lines), memberOf(iteration));
        state.ResumeTiming();
        trips.lap();
        QElapsedTimer t;
        t.start();
        try {
            qv::pos::savePosSale(db(), qv::currentLogin(), sale);
        } catch (const qv::Refusal &r) {
            state.SkipWithError(qPrintable(QStringLiteral("the sale was refused: ") + r.text));
            break;
        }
        programMs += double(t.nsecsElapsed()) / 1e6;
        saveTrips = trips.lap();
        state.PauseTiming();
        const int f = floorIteration++;
        const QStringList goods = goodsOf(f, lines);
        floorMs += qvbench::timedFloor([&] { floorSale(db(), goods, memberOf(f)); });
        state.ResumeTiming();
        ++iteration;
        ++done;
    }
    state.counters["trips_save"] = double(saveTrips);
    if (done > 0 && floorMs > 0) {
        state.counters["floor"] = floorMs / done;
        state.counters["ratio"] = programMs / floorMs;
    }
}

// (b) alone.
void BM_PosSaleSql(benchmark::State &state)
{
    static int iteration = 400000;
    for (auto _ : state) {
        floorSale(db(), goodsOf(iteration, int(state.range(0))), memberOf(iteration));
        ++iteration;
    }
}

// (c) eight tills at once, each on its own connection, saving sales of five
// lines drawn from 200 shared goods; `floor` runs the hand-written rows
// instead of the save routine.
void BM_PosTills(benchmark::State &state, bool floor)
{
    constexpr int kTills = 8, kSales = 25, kLines = 5, kShared = 200;
    const qv::ConnParams params = qvbench::g_cluster->params(kDatabase);
    static int round = 0;
    (void)qv::pos::saleKind(); // built once, before the tills share it
    std::atomic<int> saved{0}, failed{0};
    double seconds = 0;
    for (auto _ : state) {
        ++round;
        std::vector<std::thread> tills;
        QElapsedTimer wall;
        wall.start();
        for (int till = 0; till < kTills; ++till) {
            tills.emplace_back([&, till] {
                const QString name = QStringLiteral("till%1_%2").arg(till).arg(round);
                QRandomGenerator random(quint32(round * 7919 + till));
                try {
                    QSqlDatabase c = qv::openPg(name, params);
                    for (int i = 0; i < kSales; ++i) {
                        QStringList goods;
                        while (goods.size() < kLines) {
                            const QString g = qvbench::goodsOf(0, int(random.bounded(kShared)));
                            if (!goods.contains(g))
                                goods << g;
                        }
                        const QString member = memberOf(int(random.bounded(kMembers)));
                        try {
                            if (floor)
                                floorSale(c, goods, member);
                            else
                                qv::pos::savePosSale(c, qv::currentLogin(), memberSale(goods, member));
                            ++saved;
                        } catch (const std::exception &e) {
                            std::fprintf(stderr, "till %d: %s\n", till, e.what());
                            ++failed;
                        }
                    }
                } catch (const qv::DbError &e) {
                    std::fprintf(stderr, "till %d: %s\n", till, qPrintable(e.message));
                    ++failed;
                }
                qv::closeConnection(name);
            });
        }
        for (std::thread &t : tills)
            t.join();
        seconds += double(wall.nsecsElapsed()) / 1e9;
    }
    state.counters["sales_per_s"] = seconds > 0 ? double(saved) / seconds : 0;
    state.counters["failed"] = double(failed);
}

// --- the sale window's entry ----------------------------------------------------------

constexpr int kScanGoods = 100000;

/// 100 000 goods "SC000001" … with main barcodes "690000001" …, every second
/// one also an extra barcode "EX000002" …, all with stock in warehouse 01;
/// this computer as POS 01 of shop S1 with an open shift (local database in
/// `folder`). Once per run.
bool prepareScan()
{
    static bool done = false;
    static QTemporaryDir local;
    if (done)
        return true;
    try {
        qv::execScript(db(), QStringLiteral(
            "insert into sp_spb (spbh, spmc, spdwmc, sptxm, spsj, sppfj, spcbj)"
            " select 'SC' || lpad(g::text, 6, '0'), '扫描商品' || g, '个', '69' || lpad(g::text, 7, '0'), 5, 4, 3"
            " from generate_series(1, 100000) g"));
        qv::execScript(db(), QStringLiteral(
            "insert into sp_sp_sptxmb (spbh, sptxm) select 'SC' || lpad(g::text, 6, '0'), 'EX' || lpad(g::text, 6, '0')"
            " from generate_series(2, 100000, 2) g"));
        qv::execScript(db(), QStringLiteral(
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) select '01', 'SC' || lpad(g::text, 6, '0'), 1000, 3"
            " from generate_series(1, 100000) g"));
        qv::execScript(db(), QStringLiteral("insert into sp_poskbb (sdbh, sdmc, posjh, bcrq, bcmc, kssj, jssj)"
                                            " values ('S1', '一店', '01', '2030-01-01', '早班', '08:00', '20:00')"));
        qv::execScript(db(), QStringLiteral("analyze"));
        qv::openSqlite(qv::kConnLocalPos, local.path() + QStringLiteral("/sp_data.pdb"));
        qv::applyLocalScripts(qv::conn(qv::kConnLocalPos), QStringLiteral(QV_SOURCE_DIR "/db/local"));
        qv::exec(qv::conn(qv::kConnLocalPos),
                 "insert into sp_pos_szb (bs, nr01, nr02, nr03, nr04, nr05, nr06, nr07, nr08, nr09, nr10)"
                 " values ('sdxx', 'S1', '一店', '01', '主仓库', '早班', '08:00:00', '20:00:00', '', '', ''),"
                 " ('posjh', '01', '', '', '', '', '', '', '', '', '')");
    } catch (const qv::DbError &e) {
        std::fprintf(stderr, "cannot prepare the scan goods: %s\n", qPrintable(e.message));
        return false;
    }
    done = true;
    return true;
}

double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// A code of the i-th scan: main and extra barcodes by turns (byBarcode), or
/// a whole goods number (one match of the contains-search).
QString scanCode(int i, bool byBarcode)
{
    const int g = int((qint64(i) * 7919) % kScanGoods) + 1;
    if (!byBarcode)
        return QStringLiteral("SC%1").arg(g, 6, 10, QLatin1Char('0'));
    if (g % 2 == 0 && i % 2 == 0)
        return QStringLiteral("EX%1").arg(g, 6, 10, QLatin1Char('0'));
    return QStringLiteral("69%1").arg(g, 7, 10, QLatin1Char('0'));
}

void BM_PosScan(benchmark::State &state, bool byBarcode)
{
    if (!prepareScan()) {
        state.SkipWithError("no scan goods");
        return;
    }
    load_pos_settings();
    Tsp_posxs_frm w;
    if (!w.isOpened()) {
        state.SkipWithError("the sale window did not open");
        return;
    }
    w.show();
    QApplication::processEvents();
    QLineEdit *box = byBarcode ? w.Edit202 : w.Edit201;
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        box->setText(scanCode(i++, byBarcode));
        const int before = w.ClientDataSet1.recordCount();
        QElapsedTimer t;
        t.start();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        const double elapsed = double(t.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1000);
        ms.push_back(elapsed);
        if (w.ClientDataSet1.recordCount() != before + 1) {
            state.SkipWithError("no line was added");
            break;
        }
    }
    state.counters["median_ms"] = medianOf(ms);
    state.counters["lines"] = w.ClientDataSet1.recordCount();
}

void BM_PosScanSql(benchmark::State &state)
{
    if (!prepareScan()) {
        state.SkipWithError("no scan goods");
        return;
    }
    QSqlQuery q(db());
    q.prepare(QStringLiteral(
        "select s.spbh, s.spmc, s.spsj, s.spzk, s.spbdz, s.spty, coalesce(k.kcsl, 0) from sp_spb s"
        " left join sp_spkcb k on k.ckbh = '01' and k.spbh = s.spbh"
        " where s.spbh in (select spbh from sp_spb where sptxm = :c union all select spbh from sp_sp_sptxmb where sptxm = :c)"));
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        q.bindValue(QStringLiteral(":c"), scanCode(i++, true));
        QElapsedTimer t;
        t.start();
        if (!q.exec() || !q.next()) {
            state.SkipWithError("the floor found nothing");
            break;
        }
        benchmark::DoNotOptimize(q.value(0));
        q.finish();
        const double elapsed = double(t.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1000);
        ms.push_back(elapsed);
    }
    state.counters["median_ms"] = medianOf(ms);
}

} // namespace

int main(int argc, char **argv)
{
    for (const int n : qvbench::lineCounts(argc, argv)) {
        benchmark::RegisterBenchmark("BM_PosSale", BM_PosSale)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_PosSaleSql", BM_PosSaleSql)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_PosTills", BM_PosTills, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_PosTillsSql", BM_PosTills, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_PosScanBarcode", BM_PosScan, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300)
        ->UseManualTime();
    benchmark::RegisterBenchmark("BM_PosScanGoodsNumber", BM_PosScan, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(100)
        ->UseManualTime();
    benchmark::RegisterBenchmark("BM_PosScanSql", BM_PosScanSql)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300)
        ->UseManualTime();
    // the check of the run: a sale of three lines through the save routine and
    // by the floor, from the same rows
    return qvbench::runAccountSetBenchmarks(argc, argv, kDatabase, kSeed, [] {
        const QStringList goods = goodsOf(900000, 3);
        return qvbench::sameRows(
            QStringLiteral("POS sale"),
            [&] {
                try {
                    qv::pos::savePosSale(db(), qv::currentLogin(), memberSale(goods, memberOf(7)));
                    return true;
                } catch (const qv::Refusal &r) {
                    std::fprintf(stderr, "the sale was refused: %s\n", qPrintable(r.text));
                    return false;
                }
            },
            [&] { floorSale(db(), goods, memberOf(7)); });
    });
}

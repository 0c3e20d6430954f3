// Purchase receipts on an account set with 10 000 goods and 100 000 receipts
// (one line each): (a) a receipt of 1, 20 or 200 lines (`--lines=1,20,200`)
// entered, saved and approved through the program's own edit window, list
// window and approval, with the list on 最近 and on 全部; (b) the same row
// changes written by hand in one transaction, the floor for (a); (c) opening
// the receipt list (newest 100) and 全部. (a) reports the round trips of a
// save and of an approval, the milliseconds of each phase and of the floor
// per document, and its ratio to the floor measured in the same run.
#include "bench_support.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_state.h"
#include "documents/doc_window_answers.h"
#include "platform/dataset/dataset.h"
#include "platform/db/prepared.h"
#include "purchase/purchase_kinds.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/sp_cgjhgladd.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace {

using qvbench::db;
using qvbench::g_operator;

const QString kDatabase = QStringLiteral("qv_bench_purchase");

// 10 000 goods (half of them in stock), supplier S1, 100 000 receipts of one
// line each; the stock cost by moving average.
const QString kSeed = QStringLiteral(
    "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
    "insert into sp_wldwb (wldwbh, wldwmc) values ('S1', '供应商一');"
    "insert into sp_spb (spbh, spmc, spdwmc, spjj, spcbj)"
    " select 'SP' || lpad(g::text, 5, '0'), '商品' || g, '个', (g % 300) / 10.0 + 1, (g % 300) / 10.0 + 1"
    " from generate_series(1, 10000) g;"
    // every second goods item in stock at another cost: a receipt of it moves the average
    "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj)"
    " select '01', 'SP' || lpad(g::text, 5, '0'), 100, (g % 300) / 10.0 + 1.5 from generate_series(2, 10000, 2) g;"
    "insert into sp_cgjhb (djbh, kdrq, czrq, ckbh, ckmc, wldwbh, wldwmc, ze, sfsh, sfzf)"
    " select 'CJ' || to_char(date '2026-01-01' + g / 400, 'YYMMDD') || lpad((g % 400)::text, 4, '0'),"
    "  date '2026-01-01' + g / 400, date '2026-01-01' + g / 400, '01', '主仓库', 'S1', '供应商一', g % 97,"
    "  'N', 'N'"
    " from generate_series(1, 100000) g;"
    "insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je)"
    " select 'CJ' || to_char(date '2026-01-01' + g / 400, 'YYMMDD') || lpad((g % 400)::text, 4, '0'),"
    "  'SP' || lpad((g % 10000 + 1)::text, 5, '0'), '商品' || (g % 10000 + 1), '个', 1, g % 97, 1, g % 97"
    " from generate_series(1, 100000) g;"
    "insert into sp_kdszb (gjz, mc, sz) values ('cgjhgl_sl', '默认数量', '1');"
    // stock cost by moving average
    "delete from sp_szb where gjz = 'spcbjsfs';"
    "insert into sp_szb (gjz, mc, sz) values ('spcbjsfs', '移动平均法', 0);"
    "analyze;");

void floorDocument(const QStringList &goods);

// (a) the program's path through the receipt windows.
const qvbench::SaveApprove<Tsp_cgjhgl_frm, Tsp_cgjhgladd_frm> kReceipt{
    QStringLiteral("receipt"),
    [](Tsp_cgjhgladd_frm &w) {
        w.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("S1"));
        w.Edit3Exit();
        w.findChild<QComboBox *>(QStringLiteral("ComboBox120"))->setEditText(QStringLiteral("主仓库"));
    },
    {},
    [](Tsp_cgjhgl_frm &list) {
        return qv::docs::runDocStep(qv::purchase::receiptKind(), qv::docs::DocStep::Approve, list.headerQuery(), &list);
    },
    {}, floorDocument};

// (b) the floor: the rows (a) leaves behind, written by hand in one
// transaction: number, header, lines, stock, history, approval flags.
void floorDocument(const QStringList &goods)
{
    QSqlDatabase c = db();
    qv::Transaction tx(c);
    const QString djbh = qv::purchase::receiptKind().drawNumber(c);
    qv::exec(c, QStringLiteral(
                    "insert into sp_cgjhb (djbh, kdrq, czrq, ckbh, ckmc, wldwbh, wldwmc, ze, czybh, czyxm,"
                    " sfsh, sfzf, sfone, sftwo, yje, sfcw, bbmc, bz, cz, dz, jbrbh, jbrxm, jzfs, lxr_bm, lxr_lxdh,"
                    " lxr_shouji, shouji, wldwdh, yb, zffs, zhmc)"
                    " values (:d, current_date, clock_timestamp(), '01', '主仓库', 'S1', '供应商一', 0, '00000',"
                    " '系统管理员', 'N', 'N', 'N', 'N', 0, 'N', '', '', '', '', '', '', '', '', '', '', '', '', '', '',"
                    " '')"),
             {{"d", djbh}});
    qv::exec(c,
             QStringLiteral(
                 "insert into sp_cgjhjlb (djbh, spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, sl, dj, zk, je)"
                 " select :d, s.spbh, s.spmc, s.spgg, s.sptxm, s.spdwmc, s.spflbh, s.spflmc, 1, s.spjj, 1, s.spjj"
                 " from sp_spb as s where s.spbh = any(string_to_array(:g, ',')::citext[])"),
             {{"d", djbh}, {"g", goods.join(QLatin1Char(','))}});
    qv::exec(c, QStringLiteral("update sp_cgjhb set ze = (select sum(je) from sp_cgjhjlb where djbh = :d)"
                               " where djbh = :d"),
             {{"d", djbh}});
    // stock in one statement: the rows before (o), the rows received into with
    // their moving-average cost (n), one history row per line with the
    // quantity and cost before and after, and the same figures on the lines
    qv::exec(c, QStringLiteral(
                    "with l as (select spbh, sl, trim_scale(round(je / sl, 6)) as price from sp_cgjhjlb where djbh = :d),"
                    " o as (select k.spbh, k.kcsl, k.kcdj from sp_spkcb as k join l on k.ckbh = '01' and k.spbh = l.spbh),"
                    " n as (insert into sp_spkcb as k (ckbh, spbh, kcsl, kcdj, rksl)"
                    "  select '01', l.spbh, l.sl, l.price, l.sl from l"
                    "  on conflict (ckbh, spbh) do update set kcsl = k.kcsl + excluded.kcsl,"
                    "   rksl = k.rksl + excluded.rksl,"
                    "   kcdj = case when k.kcsl <= 0 then excluded.kcdj else trim_scale(round("
                    "    (k.kcsl * k.kcdj + excluded.kcsl * excluded.kcdj) / (k.kcsl + excluded.kcsl), 6)) end"
                    "  returning k.spbh, k.kcsl, k.kcdj),"
                    " h as (insert into sp_spkclslsb (ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, hkcsl, rksl, cksl,"
                    "  ykcdj, hkcdj)"
                    "  select '01', '主仓库', '采购进货', :d, current_date, '审核', l.spbh, coalesce(o.kcsl, 0), n.kcsl,"
                    "   l.sl, 0, coalesce(o.kcdj, 0), n.kcdj"
                    "  from l join n on n.spbh = l.spbh left join o on o.spbh = l.spbh)"
                    " update sp_cgjhjlb as x set gz_kcsl = x.sl, gz_ykcdj = coalesce(o.kcdj, 0), gz_hkcdj = n.kcdj,"
                    "  gz_hkcsl = n.kcsl"
                    " from n left join o on o.spbh = n.spbh where x.djbh = :d and x.spbh = n.spbh"),
             {{"d", djbh}});
    qv::exec(c, QStringLiteral("update sp_cgjhb set sfsh = 'Y', shrbh = '00000', shrxm = '系统管理员',"
                               " shrq = clock_timestamp() where djbh = :d"),
             {{"d", djbh}});
    tx.commit();
}

// (c) opening the receipt list: the newest 100 headers with the lines of the
// first, painted; then 全部 over 100 000 headers.
void BM_OpenList(benchmark::State &state)
{
    for (auto _ : state) {
        auto list = std::make_unique<Tsp_cgjhgl_frm>();
        list->resize(1400, 900);
        list->show();
        list->SpeedButton66Click();
        const QPixmap shot = list->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
}
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_ListAll(benchmark::State &state)
{
    auto list = std::make_unique<Tsp_cgjhgl_frm>();
    list->resize(1400, 900);
    list->show();
    for (auto _ : state) {
        list->SpeedButton1Click();
        const QPixmap shot = list->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
}
BENCHMARK(BM_ListAll)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qvbench::registerSaveApprove(kReceipt, qvbench::lineCounts(argc, argv));
    return qvbench::runAccountSetBenchmarks(argc, argv, kDatabase, kSeed,
                                            [] { return qvbench::sameRowsSaveApprove(kReceipt); });
}

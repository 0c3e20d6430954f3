// The goods picker over 100 000 goods: opening it (latest goods, category
// tree, layouts, first paint), a contains-search on the goods number and on
// the name, and a barcode lookup that also searches the extra barcodes.
#include "bench_support.h"
#include "goods/sp_spselect.h"
#include "platform/db/localcluster.h"
#include "platform/db/scripts.h"
#include "platform/grid/datagrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<qv::LocalCluster> g_cluster;
const QString kDatabase = QStringLiteral("qv_bench_goods_picker");

bool setUpDatabase(const QString &folder)
{
    g_cluster = qvbench::startDatabase(folder, kDatabase);
    if (!g_cluster)
        return false;
    try {
        QSqlDatabase db = qv::openPg(qv::kConnAccountSet, g_cluster->params(kDatabase));
        qv::applyScripts(db, QStringLiteral(QV_SOURCE_DIR "/db"));
        qv::execScript(db, QStringLiteral(
            "insert into sp_flb (flbh, flmc) select lpad(g::text, 8, '0'), '分类' || g from generate_series(1, 50) g;"
            "insert into sp_spb (spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, spjj, spsj)"
            " select 'SP' || lpad(g::text, 6, '0'), (array['可乐','雪碧','矿泉水','饼干','牛奶'])[g % 5 + 1] || g,"
            "  g % 7 || '00ml', '69' || lpad(g::text, 11, '0'), '个', lpad((g % 50 + 1)::text, 8, '0'),"
            "  '分类' || (g % 50 + 1), (g % 300) / 10.0, (g % 300) / 8.0"
            " from generate_series(1, 100000) g;"
            "insert into sp_sp_sptxmb (spbh, sptxm)"
            " select 'SP' || lpad(g::text, 6, '0'), '77' || lpad(g::text, 11, '0') from generate_series(1, 100000, 5) g;"
            "analyze;"));
    } catch (const qv::DbError &e) {
        std::fprintf(stderr, "cannot prepare the database: %s\n", qPrintable(e.message));
        return false;
    }
    return true;
}

/// Runs a search typed into the picker's panel and paints the list.
void search(benchmark::State &state, const QString &spbh, const QString &spmc, const QString &barcode, int expected)
{
    Tsp_spselect_frm picker;
    picker.resize(1200, 800);
    picker.show();
    for (auto _ : state) {
        picker.Edit1->setText(spbh);
        picker.Edit2->setText(spmc);
        picker.Edit3->setText(barcode);
        picker.SpeedButton20Click();
        const QPixmap shot = picker.DBGridEh1->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
    if (expected >= 0 && picker.ADOQuery1.recordCount() != expected)
        state.SkipWithError("unexpected number of goods found");
}

void BM_OpenPicker(benchmark::State &state)
{
    for (auto _ : state) {
        auto picker = std::make_unique<Tsp_spselect_frm>();
        picker->resize(1200, 800);
        picker->show();
        const QPixmap shot = picker->DBGridEh1->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
        state.PauseTiming();
        picker.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPicker)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// "04711" is in the numbers SP004711 and SP047110 … SP047119
void BM_ContainsSearchNumber(benchmark::State &state)
{
    search(state, QStringLiteral("04711"), {}, {}, 11);
}
BENCHMARK(BM_ContainsSearchNumber)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// names "可乐4711…": every fifth goods is a 可乐, 4711 narrows it
void BM_ContainsSearchName(benchmark::State &state)
{
    search(state, {}, QStringLiteral("乐4711"), {}, -1);
}
BENCHMARK(BM_ContainsSearchName)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// a whole extra barcode, as a scanner types it
void BM_BarcodeLookup(benchmark::State &state)
{
    search(state, {}, {}, QStringLiteral("7700000047106"), 1);
}
BENCHMARK(BM_BarcodeLookup)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// a broad name search: a fifth of the register matches
void BM_BroadSearchName(benchmark::State &state)
{
    search(state, {}, QStringLiteral("可乐"), {}, 20000);
}
BENCHMARK(BM_BroadSearchName)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return qvbench::runOnScratchDatabase(argc, argv, setUpDatabase, [] {
        qv::closeConnection(qv::kConnAccountSet);
        if (g_cluster)
            g_cluster->stop();
    });
}

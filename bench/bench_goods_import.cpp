// The goods import (商品信息 → 导入) with automatic goods numbers: (a) a
// workbook of 20 000 goods rows (the 22 columns of the template) through the
// program's own path (the import dialog's 确定: the checks and look-ups of
// each row, its number drawn, the row written and shown in the list's
// rows, all in one transaction); (b) its floor in the same run: the same
// workbook read and the same rows inserted by one statement, their numbers
// made by the statement and the counter written once. Once per run both
// are checked to store the same goods.
//
// Besides the time, (a) reports the time of its first and of its last
// thousand rows and their ratio (`last_over_first`): a row's cost that grows
// with the rows already written shows there (a counter written once a row
// took the ratio past 10 at 20 000 rows).
#include "bench_support.h"

#include "goods/goods_import_titles.h"
#include "goods/sp_spdr.h"
#include "platform/dataset/dataset.h"
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "shell/cur_sz.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>

namespace {

using qvbench::db;
using qvbench::g_operator;

const QString kDatabase = QStringLiteral("qv_bench_goods_import");

const QString kSeed = QStringLiteral("insert into sp_dwb (dwmc) values ('个');"
                                     "insert into sp_flb (flbh, flmc) values ('00000001', '饮料');"
                                     "analyze;");

QString g_folder;

/// The workbook of `rows` goods: name, category, unit, prices, barcode.
QString workbook(int rows)
{
    const QString path = QStringLiteral("%1/goods-%2.xls").arg(g_folder).arg(rows);
    if (QFile::exists(path))
        return path;
    qv::XlsWriter w(path);
    const QStringList titles = qv::goodsImportTitles();
    for (int c = 0; c < titles.size(); ++c)
        w.writeString(0, c, titles[c]);
    const auto col = [&titles](const char *t) { return int(titles.indexOf(QString::fromUtf8(t))); };
    for (int r = 1; r <= rows; ++r) {
        w.writeString(r, col("商品名称"), QStringLiteral("商品%1").arg(r));
        w.writeString(r, col("分类名称"), QStringLiteral("饮料"));
        w.writeString(r, col("库存单位"), QStringLiteral("个"));
        w.writeString(r, col("进价"), QString::number((r % 300) / 10.0 + 1));
        w.writeString(r, col("零售价"), QString::number((r % 300) / 10.0 + 2));
        w.writeString(r, col("条码"), QStringLiteral("69%1").arg(r, 11, 10, QLatin1Char('0')));
    }
    if (!w.save())
        std::fprintf(stderr, "cannot write the workbook: %s\n", qPrintable(w.error()));
    return path;
}

/// An empty goods register and series, as a shop starting its catalogue.
void clearGoods()
{
    qv::execScript(db(), QStringLiteral("delete from sp_spb"));
    qv::execScript(db(), QStringLiteral("delete from sp_lsh where dh = 'SPBH'"));
    qv::execScript(db(), QStringLiteral("vacuum analyze sp_spb"));
    qv::execScript(db(), QStringLiteral("vacuum analyze sp_lsh"));
}

/// (a) 确定 of the goods import on `book` into the list's rows; the time of
/// each row written, from the start.
std::vector<qint64> importThroughTheDialog(const QString &book)
{
    qv::Dataset list;
    list.open(db(), QStringLiteral("select * from sp_spb order by id desc"));
    std::vector<qint64> at;
    QElapsedTimer clock;
    Tsp_spdr_frm dlg;
    dlg.ADOQuery_gd_temp = &list;
    dlg.Edit20->setText(book);
    dlg.afterRow = [&at, &clock](int) { at.push_back(clock.nsecsElapsed()); };
    clock.start();
    dlg.SpeedButton1Click();
    return at;
}

/// (b) the floor: the workbook read and its rows inserted by one statement.
void importByOneStatement(const QString &book)
{
    QString error;
    const qv::Workbook wb = qv::Workbook::open(book, &error);
    const qv::Sheet sheet = wb.sheet(0, &error);
    const QStringList titles = qv::goodsImportTitles();
    const auto col = [&titles](const char *t) { return int(titles.indexOf(QString::fromUtf8(t))); };
    QStringList names, categories, units, jj, sj, barcodes;
    for (int r = 1; r < sheet.rowCount(); ++r) {
        names << sheet.cellText(r, col("商品名称"));
        categories << sheet.cellText(r, col("分类名称"));
        units << sheet.cellText(r, col("库存单位"));
        jj << sheet.cellText(r, col("进价"));
        sj << sheet.cellText(r, col("零售价"));
        barcodes << sheet.cellText(r, col("条码"));
    }
    const auto array = [](const QStringList &v) { return QStringLiteral("{%1}").arg(v.join(QLatin1Char(','))); };
    qv::Transaction tx(db());
    qv::exec(db(),
             QStringLiteral(
                 "insert into sp_spb (spbh, spmc, spflbh, spflmc, spdwmc, spjj, spsj, sptxm, spty, cj_rbh, cj_rxm, cj_rq,"
                 " xg_rbh, xg_rxm, xg_rq)"
                 " select :prefix || lpad(s.n::text, :width, '0'), s.mc, f.flbh, s.fl, s.dw, s.jj::numeric, s.sj::numeric,"
                 "  s.tm, 'N', :czybh, :czyxm, now(), :czybh, :czyxm, now()"
                 " from unnest(cast(:mc as text[]), cast(:fl as text[]), cast(:dw as text[]), cast(:jj as text[]),"
                 "             cast(:sj as text[]), cast(:tm as text[])) with ordinality as s(mc, fl, dw, jj, sj, tm, n)"
                 " left join sp_flb f on f.flmc = s.fl"),
             {{"prefix", cur_sz.sp_qz}, {"width", cur_sz.sp_lshws}, {"czybh", cur_user.czybh},
              {"czyxm", cur_user.czyxm}, {"mc", array(names)}, {"fl", array(categories)}, {"dw", array(units)},
              {"jj", array(jj)}, {"sj", array(sj)}, {"tm", array(barcodes)}});
    qv::exec(db(),
             QStringLiteral("insert into sp_lsh (dh, lsh, zhdh, mc) values ('SPBH', :n, :zhdh, '商品编号')"
                            " on conflict (dh) do update set lsh = excluded.lsh, zhdh = excluded.zhdh"),
             {{"n", QString::number(names.size())},
              {"zhdh", cur_sz.sp_qz + QString::number(names.size()).rightJustified(cur_sz.sp_lshws, QLatin1Char('0'))}});
    tx.commit();
}

void BM_GoodsImport(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString book = workbook(rows);
    const int part = std::min(1000, rows / 2);
    double first = 0, last = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearGoods();
        g_operator->lastInfo.clear();
        state.ResumeTiming();
        const std::vector<qint64> at = importThroughTheDialog(book);
        state.PauseTiming();
        if (int(at.size()) != rows || !g_operator->lastInfo.startsWith(QStringLiteral("数据导入成功!"))) {
            state.SkipWithError(qPrintable(QStringLiteral("the import did not take every row: ") + g_operator->lastInfo));
            break;
        }
        first += double(at[part] - at[0]) / 1e6;
        last += double(at[rows - 1] - at[rows - 1 - part]) / 1e6;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["first_part_ms"] = first / n;
    state.counters["last_part_ms"] = last / n;
    state.counters["last_over_first"] = first > 0 ? last / first : 0;
}

void BM_GoodsImportFloor(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString book = workbook(rows);
    for (auto _ : state) {
        state.PauseTiming();
        clearGoods();
        state.ResumeTiming();
        importByOneStatement(book);
    }
    state.counters["rows"] = rows;
}

/// The goods as compared: number, name, category, unit, prices, barcode.
QStringList storedGoods()
{
    QStringList out;
    QSqlQuery q = qv::exec(db(), QStringLiteral("select spbh, spmc, spflbh, spflmc, spdwmc, spjj::text, spsj::text, sptxm"
                                                " from sp_spb order by spbh"));
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < 8; ++i)
            v << q.value(i).toString();
        out << v.join(QLatin1Char('|'));
    }
    out << qv::scalar(db(), QStringLiteral("select lsh || '|' || zhdh from sp_lsh where dh = 'SPBH'")).toString();
    return out;
}

/// Both paths store the same goods and leave the same counter (checked once on 100 rows).
bool sameGoods()
{
    const QString book = workbook(100);
    clearGoods();
    importThroughTheDialog(book);
    const QStringList a = storedGoods();
    clearGoods();
    importByOneStatement(book);
    const QStringList b = storedGoods();
    if (a.size() == 101 && a == b)
        return true;
    std::fprintf(stderr, "the import and its floor differ (%lld / %lld rows): %s\n", qlonglong(a.size()),
                 qlonglong(b.size()), qPrintable(g_operator->lastInfo));
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            std::fprintf(stderr, "first difference: %s / %s\n", qPrintable(a[i]), qPrintable(b[i]));
            break;
        }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    for (const int n : qvbench::lineCounts(argc, argv, {20000})) {
        benchmark::RegisterBenchmark("goods_import/program", BM_GoodsImport)->Arg(n)->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("goods_import/floor", BM_GoodsImportFloor)->Arg(n)->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    QTemporaryDir books(QStringLiteral("/tmp/qvbench-books-XXXXXX"));
    g_folder = books.path();
    return qvbench::runAccountSetBenchmarks(argc, argv, kDatabase, kSeed, [] {
        // automatic goods numbers: prefix SP, six digits
        cur_sz.spbh = 1;
        cur_sz.sp_qz = QStringLiteral("SP");
        cur_sz.sp_lshws = 6;
        return sameGoods();
    });
}

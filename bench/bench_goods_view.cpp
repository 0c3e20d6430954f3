// The goods view beside the lines following a row change, with nineteen large
// pictures stored for each goods (blob storage): the default picture and the
// picture page on screen are read and shown. Its floor reads and decodes the
// same seven pictures by one hand-written select; the third figure reads the
// whole picture row twice (as the view once did) for comparison.
#include "bench_support.h"
#include "goods/sp_sp01.h"
#include "shell/cur_sz.h"
#include "shell/sp_goods_picture.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTabWidget>

namespace {

const QString kGoods[2] = {QStringLiteral("G1"), QStringLiteral("G2")};

/// A photograph-sized picture that does not compress (noise), about 0.9 MB.
QByteArray largePicture(quint32 seed)
{
    QImage img(1024, 768, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 75);
    return out;
}

bool storePictures()
{
    try {
        QStringList columns, values;
        for (int slot = 1; slot <= 19; ++slot) {
            columns << QStringLiteral("t%1").arg(slot, 2, 10, QLatin1Char('0'));
            values << QStringLiteral(":t%1").arg(slot);
        }
        for (int g = 0; g < 2; ++g) {
            QVariantMap params{{QStringLiteral("spbh"), kGoods[g]}};
            for (int slot = 1; slot <= 19; ++slot)
                params.insert(QStringLiteral("t%1").arg(slot), largePicture(quint32(g * 100 + slot)));
            qv::exec(qvbench::db(),
                     QStringLiteral("insert into sp_sp_gqtb (spbh, %1) values (:spbh, %2)")
                         .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                     params);
        }
        qv::execScript(qvbench::db(), QStringLiteral("analyze sp_sp_gqtb"));
    } catch (const qv::DbError &e) {
        std::fprintf(stderr, "cannot store the pictures: %s\n", qPrintable(e.message));
        return false;
    }
    return true;
}

/// Reads `sql` for each goods in turn and decodes the pictures it brings.
void readAndDecode(benchmark::State &state, const QString &sql, int decoded)
{
    int g = 0;
    for (auto _ : state) {
        QSqlQuery q = qv::exec(qvbench::db(), sql, {{"spbh", kGoods[g]}});
        if (!q.next()) {
            state.SkipWithError("no picture row");
            return;
        }
        for (int c = 0; c < decoded; ++c) {
            const QImage img = QImage::fromData(q.value(c).toByteArray(), "JPEG");
            benchmark::DoNotOptimize(img.width());
        }
        g = 1 - g;
    }
}

// (a) the view: 高清图 with its first page on screen, the goods changing
void BM_GoodsViewRowChange(benchmark::State &state)
{
    cur_sz.sptp = 1;
    cur_sz.wz = 0;
    cur_sz.spxjl = 1;
    cur_sz.spxjl_gqt = 1;
    Tsp_sp01_frm view;
    view.resize(315, 600);
    view.show();
    view.PageControl1->setCurrentWidget(view.TabSheet2);
    int g = 0;
    for (auto _ : state) {
        view.setGoods(kGoods[g]);
        benchmark::DoNotOptimize(view.slotImage(7)->isEmpty());
        g = 1 - g;
    }
    if (view.slotImage(1)->isEmpty() || view.slotImage(7)->isEmpty())
        state.SkipWithError("the pictures were not shown");
}
BENCHMARK(BM_GoodsViewRowChange)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// (b) the floor: the seven pictures shown, one select, decoded
void BM_GoodsViewFloor(benchmark::State &state)
{
    readAndDecode(state,
                  QStringLiteral("select t01, t02, t03, t04, t05, t06, t07 from sp_sp_gqtb where spbh = :spbh"), 7);
}
BENCHMARK(BM_GoodsViewFloor)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// the whole picture row, read twice (default picture, then the page), seven decoded
void BM_GoodsViewWholeRows(benchmark::State &state)
{
    int g = 0;
    for (auto _ : state) {
        for (int read = 0; read < 2; ++read) {
            QSqlQuery q =
                qv::exec(qvbench::db(), QStringLiteral("select * from sp_sp_gqtb where spbh = :spbh"), {{"spbh", kGoods[g]}});
            if (!q.next()) {
                state.SkipWithError("no picture row");
                return;
            }
            for (int slot = read == 0 ? 1 : 2; slot <= (read == 0 ? 1 : 7); ++slot) {
                const QImage img = QImage::fromData(
                    q.value(QStringLiteral("t%1").arg(slot, 2, 10, QLatin1Char('0'))).toByteArray(), "JPEG");
                benchmark::DoNotOptimize(img.width());
            }
        }
        g = 1 - g;
    }
}
BENCHMARK(BM_GoodsViewWholeRows)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return qvbench::runAccountSetBenchmarks(
        argc, argv, QStringLiteral("qv_bench_goods_view"),
        QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '相机', '台'), ('G2', '镜头', '个')"),
        storePictures);
}

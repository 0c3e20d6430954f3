// Reading a goods catalogue through the workbook reader (qv::Workbook, the
// reader of every import): the 22 columns of the goods template,
//   (a) 200 000 rows as .xlsx written by the program's own export writer
//       (qv::XlsxWriter),
//   (b) the same workbook saved again by LibreOffice (soffice --headless
//       --convert-to xlsx; left out, with a line on stderr, when soffice is
//       missing),
//   (c) a full .xls sheet (65 535 rows under the titles) written by the
//       program's own .xls writer (qv::XlsWriter),
// each opened and its first sheet read, every cell's text taken once. Beside
// each, its floor in the same run: the same file unpacked (the sheet part
// inflated with zlib, its cells counted) or walked (the .xls records counted)
// by minimal code. Counters: peak_MB, the growth of the process's peak
// resident memory (VmHWM) over the read, and cells.
//
// The files are made once per run in a scratch folder (making them takes a
// minute or two; LibreOffice the longest).
//
// Beside them, every crafted workbook of the reader's tests
// (tests/support/crafted_workbooks.h), each opened and its first sheet read
// as the tests do: BM_Crafted/<n> with the workbook's name as its label, its
// thread CPU (the benchmark's CPU column), the peak growth (peak_MB) and the
// answer (refused 1 or read 0); its floor BM_CraftedFloor/<n>, the same file's
// bytes read once. The tests bound these only by seconds and the table's
// peaks; the exact figures are these.
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "platform/excel/xlsx_writer.h"
#include "support/crafted_workbooks.h"
#include "support/peak_memory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const QStringList kTitles{"商品编号", "商品名称", "商品规格", "分类名称", "库存单位", "成本价", "进价", "报价",
                          "最低报价", "批发价", "零售价", "折扣(0到1)", "不打折", "不积分", "条码", "商品描述",
                          "备注", "库存上限", "库存下限", "合理库存量", "默认供应商编号", "默认供应商名称"};

QString g_folder;
QString g_export;      // (a)
QString g_libreOffice; // (b), empty when soffice is missing
QString g_xls;         // (c)

// One goods row as a shop's catalogue has it: codes, names and barcodes of
// their own, categories, units and suppliers from short lists, prices.
template <class Writer>
void writeGoodsRow(Writer &w, int row)
{
    const int g = row;
    const double cost = (g % 997) / 10.0 + 1;
    w.writeString(row, 0, QStringLiteral("SP%1").arg(g, 6, 10, QChar(u'0')));
    w.writeString(row, 1, QStringLiteral("商品%1号").arg(g));
    w.writeString(row, 2, QStringLiteral("%1ml×%2").arg(100 + g % 900).arg(1 + g % 24));
    w.writeString(row, 3, QStringLiteral("分类%1").arg(g % 40));
    w.writeString(row, 4, QStringList{"个", "箱", "瓶", "包", "千克"}.at(g % 5));
    w.writeNumber(row, 5, cost);
    w.writeNumber(row, 6, cost);
    w.writeNumber(row, 7, cost * 1.3);
    w.writeNumber(row, 8, cost * 1.1);
    w.writeNumber(row, 9, cost * 1.2);
    w.writeNumber(row, 10, cost * 1.5);
    w.writeNumber(row, 11, 1);
    w.writeString(row, 12, g % 7 ? QStringLiteral("N") : QStringLiteral("Y"));
    w.writeString(row, 13, QStringLiteral("N"));
    w.writeString(row, 14, QStringLiteral("69%1").arg(g, 11, 10, QChar(u'0')));
    w.writeString(row, 15, QStringLiteral("第%1号商品的描述").arg(g));
    if (g % 3 == 0)
        w.writeString(row, 16, QStringLiteral("备注%1").arg(g % 100));
    w.writeNumber(row, 17, 1000);
    w.writeNumber(row, 18, 10);
    w.writeNumber(row, 19, 100);
    w.writeString(row, 20, QStringLiteral("G%1").arg(g % 50, 3, 10, QChar(u'0')));
    w.writeString(row, 21, QStringLiteral("供应商%1").arg(g % 50));
}

template <class Writer>
bool writeCatalogue(const QString &path, int rows)
{
    Writer w(path);
    for (int c = 0; c < kTitles.size(); ++c)
        w.writeString(0, c, kTitles[c]);
    for (int r = 1; r <= rows; ++r)
        writeGoodsRow(w, r);
    if (!w.save()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(w.error()));
        return false;
    }
    return true;
}

// Runs `read` (returning the cells it met) once an iteration, timing it alone
// and keeping the highest peak growth.
void measure(benchmark::State &state, const std::function<qint64()> &read)
{
    double peakMb = 0;
    qint64 cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qvtest::PeakMemory peak;
        peak.reset();
        state.ResumeTiming();
        cells = read();
        state.PauseTiming();
        peakMb = std::max(peakMb, peak.growthMb());
        state.ResumeTiming();
        if (cells <= 0) {
            state.SkipWithError("nothing read");
            return;
        }
    }
    state.counters["peak_MB"] = peakMb;
    state.counters["cells"] = double(cells);
}

// Through the reader: every cell's text taken once.
qint64 readWorkbook(const QString &path)
{
    QString error;
    const qv::Workbook book = qv::Workbook::open(path, &error);
    const qv::Sheet sheet = book.sheet(0, &error);
    if (sheet.isNull()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
        return -1;
    }
    qint64 cells = 0;
    for (int r = sheet.nextUsedRow(0); r < sheet.rowCount(); r = sheet.nextUsedRow(r + 1))
        for (const int c : sheet.usedColumns(r))
            cells += sheet.cellText(r, c).isEmpty() ? 0 : 1;
    return cells;
}

// The floor of an .xlsx: the file read, its first worksheet part inflated by
// zlib and its cells counted ("<c " and "<c>").
qint64 floorXlsx(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray z = f.readAll();
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(z.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(z.constData() + at); };
    const qsizetype eocd = z.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0)
        return -1;
    qsizetype at = u32(eocd + 16);
    for (quint32 i = 0, n = u16(eocd + 10); i < n; ++i) {
        const quint32 method = u16(at + 10), packed = u32(at + 20), size = u32(at + 24);
        const quint16 nameLength = u16(at + 28);
        const QByteArray name = z.mid(at + 46, nameLength);
        const qsizetype local = u32(at + 42);
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
        if (name != "xl/worksheets/sheet1.xml")
            continue;
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        QByteArray xml;
        if (method == 0) {
            xml = z.mid(data, packed);
        } else {
            xml.resize(size);
            z_stream s{};
            inflateInit2(&s, -MAX_WBITS);
            s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(z.constData() + data));
            s.avail_in = packed;
            s.next_out = reinterpret_cast<Bytef *>(xml.data());
            s.avail_out = size;
            inflate(&s, Z_FINISH);
            inflateEnd(&s);
        }
        return xml.count("<c ") + xml.count("<c>");
    }
    return -1;
}

// The floor of an .xls: the file read and its records walked from the first
// BOF, the cell records counted (the stream's sectors taken in file order,
// as the program's writer lays them out).
qint64 floorXls(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    const qsizetype start = data.indexOf(QByteArray("\x09\x08\x10\x00\x00\x06\x05\x00", 8));
    if (start < 0)
        return -1;
    qint64 cells = 0;
    for (qsizetype pos = start; pos + 4 <= data.size();) {
        const quint16 type = qFromLittleEndian<quint16>(data.constData() + pos);
        const quint16 len = qFromLittleEndian<quint16>(data.constData() + pos + 2);
        if (type == 0x00FD || type == 0x0203 || type == 0x027E || type == 0x0204)
            ++cells;
        else if (type == 0x00BD && len >= 6)
            cells += (len - 6) / 6;
        pos += 4 + len;
    }
    return cells;
}

void BM_XlsxExport200k(benchmark::State &state) { measure(state, [] { return readWorkbook(g_export); }); }
void BM_XlsxExport200kFloor(benchmark::State &state) { measure(state, [] { return floorXlsx(g_export); }); }
void BM_XlsxLibreOffice200k(benchmark::State &state)
{
    if (g_libreOffice.isEmpty()) {
        state.SkipWithError("soffice is missing");
        for (auto _ : state) {
        }
        return;
    }
    measure(state, [] { return readWorkbook(g_libreOffice); });
}
void BM_XlsxLibreOffice200kFloor(benchmark::State &state)
{
    if (g_libreOffice.isEmpty()) {
        state.SkipWithError("soffice is missing");
        for (auto _ : state) {
        }
        return;
    }
    measure(state, [] { return floorXlsx(g_libreOffice); });
}
void BM_XlsFullSheet(benchmark::State &state) { measure(state, [] { return readWorkbook(g_xls); }); }
void BM_XlsFullSheetFloor(benchmark::State &state) { measure(state, [] { return floorXls(g_xls); }); }

BENCHMARK(BM_XlsxExport200k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_XlsxExport200kFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_XlsxLibreOffice200k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_XlsxLibreOffice200kFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_XlsFullSheet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_XlsFullSheetFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One crafted workbook: written before the first iteration, read in each,
// removed after the last.
void crafted(benchmark::State &state, const qvtest::CraftedWorkbook &c, bool floor)
{
    const QString path = g_folder + QStringLiteral("/crafted.xls");
    c.write(path);
    state.SetLabel(c.name);
    double peakMb = 0;
    bool refused = false;
    for (auto _ : state) {
        state.PauseTiming();
        qvtest::PeakMemory peak;
        peak.reset();
        state.ResumeTiming();
        if (floor) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(f.readAll().size());
        } else {
            QString error;
            const qv::Workbook book = qv::Workbook::open(path, &error);
            const qv::Sheet sheet = book.isOpen() ? book.sheet(0, &error) : qv::Sheet();
            benchmark::DoNotOptimize(sheet.rowCount());
            refused = sheet.isNull();
        }
        state.PauseTiming();
        peakMb = std::max(peakMb, peak.growthMb());
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMb;
    if (!floor)
        state.counters["refused"] = refused ? 1 : 0;
    QFile::remove(path);
}

void registerCrafted()
{
    static const std::vector<qvtest::CraftedWorkbook> all = qvtest::craftedWorkbooks();
    for (size_t i = 0; i < all.size(); ++i) {
        const qvtest::CraftedWorkbook &c = all[i];
        for (const bool floor : {false, true})
            benchmark::RegisterBenchmark(((floor ? "BM_CraftedFloor/" : "BM_Crafted/") + std::to_string(i)).c_str(),
                                         [&c, floor](benchmark::State &state) { crafted(state, c, floor); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    }
}

// The LibreOffice copy of the export, in a profile of its own; empty when
// soffice is missing or fails.
QString libreOfficeCopy(const QString &source)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::fprintf(stderr, "soffice is missing: the LibreOffice workbook is left out\n");
        return {};
    }
    const QString out = g_folder + QStringLiteral("/libreoffice");
    QDir().mkpath(out);
    QProcess p;
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + g_folder + QStringLiteral("/profile"),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                      QStringLiteral("--outdir"), out, source});
    const QString result = out + QLatin1Char('/') + QFileInfo(source).fileName();
    if (!p.waitForFinished(20 * 60 * 1000) || !QFile::exists(result)) {
        std::fprintf(stderr, "soffice did not convert the workbook: %s\n", p.readAllStandardError().constData());
        return {};
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir folder(QStringLiteral("/tmp/qvbench-XXXXXX"));
    if (!folder.isValid())
        return 1;
    g_folder = folder.path();
    g_export = g_folder + QStringLiteral("/goods-200000.xlsx");
    g_xls = g_folder + QStringLiteral("/goods-65535.xls");
    if (!writeCatalogue<qv::XlsxWriter>(g_export, 200000) || !writeCatalogue<qv::XlsWriter>(g_xls, 65535))
        return 1;
    g_libreOffice = libreOfficeCopy(g_export);
    registerCrafted();
    for (const QString &f : {g_export, g_libreOffice, g_xls})
        if (!f.isEmpty())
            std::fprintf(stderr, "%s: %.1f MB\n", qPrintable(f), double(QFileInfo(f).size()) / (1 << 20));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

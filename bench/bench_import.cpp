// The line import of a purchase receipt (采购进货 → 导入) on an account set
// with 10 000 goods: (a) a workbook of 10 000 rows, one per goods, read into
// a new receipt's lines through the program's own path, the edit window shown
// as the operator sees it (the edit window's 导入, the import dialog's 确定: a
// look-up and the pricing of each row, the checks, the line appended to the
// grid's dataset, the progress window and the grid repainting as the rows
// come); (b) its floor in the same run: the same workbook read, the same goods
// read by one select and the same values appended to the lines of a new
// receipt, shown the same way, by minimal code (its grid told once, at the end).
// With QT_QPA_PLATFORM=xcb under an X server the windows are real ones.
// Once per run both are checked to leave the same lines. The ratio (a)/(b)
// is what counts; a row's cost that grows with the lines already held shows
// as (a) growing faster than the rows (`--lines=1000,10000`).
//
// In the same run, the stocktake's scanner file (盘点枪 → 从盘点枪导入) of
// 50 000 records (`--scanner=50000`; goods number and count, the 10 000 goods
// in turn, each in stock in warehouse 01): (c) as a text file and (d) as a
// workbook, read into a new stocktake's lines through the edit window's menu
// (the progress window, the grid shown as it follows the lines), against
// (e) their floor: the same records read from the text file, their goods and
// stock rows read by one select and the same lines appended to the grid's
// data in one pass. Each reports its milliseconds a line, its ratio to the
// document line import's a line (a) in the same run, the rate of its last
// 5 000 lines against its first 5 000 (`late/early`, from the lines the
// grid holds at each showing of the progress), the memory held a line after
// the run (the heap's bytes in use after it less before it, `KB/line`) and
// the resident peak over the size before the run (`peakMB`).
#include "bench_support.h"

#include "documents/doc_import.h"
#include "documents/doc_lines.h"
#include "platform/core/format.h"
#include "platform/dataset/dataset.h"
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/sp_cgjhgladd.h"
#include "goods/stocktake_figures.h"
#include "shell/cur_sz.h"
#include "stock/sp_sppdgladd.h"
#include "stock/stocktake.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QAction>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>

#include <malloc.h>
#include <memory>

namespace {

using qvbench::db;
using qvbench::g_operator;

const QString kDatabase = QStringLiteral("qv_bench_import");

// 10 000 goods, supplier S1, warehouse 01.
const QString kSeed = QStringLiteral(
    "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
    "insert into sp_wldwb (wldwbh, wldwmc) values ('S1', '供应商一');"
    "insert into sp_spb (spbh, spmc, spdwmc, spjj, spcbj, sptxm)"
    " select 'SP' || lpad(g::text, 5, '0'), '商品' || g, '个', (g % 300) / 10.0 + 1, (g % 300) / 10.0 + 1,"
    "  '69' || lpad(g::text, 11, '0')"
    " from generate_series(1, 10000) g;"
    // the scanner's goods are in stock in 01
    "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl)"
    " select '01', spbh, 5, spcbj, 1, spcbj, 4 from sp_spb;"
    // the scanner file: goods number in column 1, count in column 2, no header
    "insert into sp_kdszb (gjz, mc, sz) values ('sppdgladd_cpdqdrsz_wjmc', '', 'scan'),"
    " ('sppdgladd_cpdqdrsz_wjgs', '', '文本文件(*.txt)'), ('sppdgladd_cpdqdrsz_lfgf', '', '逗号(,)'),"
    " ('sppdgladd_cpdqdrsz_drdyhwlmc', '', 'N'),"
    " ('sppdgladd_cpdqdrsz_wgl0001', 'spbh', '商品编号/1'), ('sppdgladd_cpdqdrsz_wgl0002', 'pdsl', '盘点数量/2');"
    "analyze;");

/// The workbook of `rows` rows: goods number, quantity and price.
QString g_folder;
/// The document line import's milliseconds a line, from its last iteration.
double g_docMsPerLine = 0;
QString workbook(int rows)
{
    const QString path = QStringLiteral("%1/lines-%2.xls").arg(g_folder).arg(rows);
    if (QFile::exists(path))
        return path;
    qv::XlsWriter w(path);
    const QStringList titles = qv::docs::DocImportDialog::columnTitles();
    for (int c = 0; c < titles.size(); ++c)
        w.writeString(0, c, titles[c]);
    for (int r = 1; r <= rows; ++r) {
        w.writeString(r, 0, QStringLiteral("SP%1").arg(r, 5, 10, QLatin1Char('0')));
        w.writeString(r, 3, QString::number(r % 7 + 1));
        w.writeString(r, 4, QString::number((r % 50) / 10.0 + 2));
    }
    if (!w.save())
        std::fprintf(stderr, "cannot write the workbook: %s\n", qPrintable(w.error()));
    return path;
}

/// A new receipt in mode add over the receipt list, shown, with its
/// supplier and warehouse.
std::unique_ptr<Tsp_cgjhgladd_frm> newReceipt()
{
    static Tsp_cgjhgl_frm *list = [] {
        auto *l = new Tsp_cgjhgl_frm;
        l->SpeedButton66Click();
        return l;
    }();
    auto w = std::make_unique<Tsp_cgjhgladd_frm>(QStringLiteral("add"));
    w->ADOQuery_gd_temp = list->headerQuery();
    w->list = list;
    if (!w->FormShow())
        std::fprintf(stderr, "the receipt window did not open: %s\n", qPrintable(g_operator->lastInfo));
    w->findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("S1"));
    w->Edit3Exit();
    w->findChild<QComboBox *>(QStringLiteral("ComboBox120"))->setEditText(QStringLiteral("主仓库"));
    w->show(); // the figure is the operator's: the grid paints as the rows come
    QCoreApplication::processEvents();
    return w;
}

/// (a) 导入 of `book` into `w`'s lines: goods by number, prices from the sheet.
void importThroughTheWindow(Tsp_cgjhgladd_frm &w, const QString &book)
{
    g_operator->onModal = [&book](QDialog *d) {
        if (auto *dlg = qobject_cast<qv::docs::DocImportDialog *>(d)) {
            dlg->RadioButton1->setChecked(true);
            dlg->CheckBox2->setChecked(true);
            if (dlg->CheckBox3)
                dlg->CheckBox3->setChecked(true);
            dlg->Edit20->setText(book);
            dlg->SpeedButton1Click();
        }
        return int(QDialog::Rejected);
    };
    w.lines()->SpeedButton34Click();
    g_operator->onModal = nullptr;
    QCoreApplication::processEvents(); // the grid painted with the last rows
}

/// (b) the floor: the sheet read, its goods read by one select, the same
/// values appended to `lines`.
void importByHand(qv::Dataset *lines, const QString &book)
{
    QString error;
    const qv::Workbook wb = qv::Workbook::open(book, &error);
    const qv::Sheet sheet = wb.sheet(0, &error);
    QStringList numbers;
    for (int r = 1; r < sheet.rowCount(); ++r)
        numbers << sheet.cellText(r, 0);
    QSqlQuery q = qv::exec(db(), QStringLiteral("select spbh, spmc, sptxm, spgg, spdwmc, spflbh, spflmc from sp_spb"
                                                " where spbh = any(cast(:n as text[]))"),
                           {{"n", QStringLiteral("{%1}").arg(numbers.join(QLatin1Char(',')))}});
    // a shown grid is told of the rows once, when they are all in
    lines->disableControls();
    const auto tell = qScopeGuard([lines] {
        lines->enableControls();
        QCoreApplication::processEvents();
    });
    QHash<QString, QStringList> goods;
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < 7; ++i)
            v << q.value(i).toString();
        goods.insert(v[0], v);
    }
    for (int r = 1; r < sheet.rowCount(); ++r) {
        const QStringList &g = goods[sheet.cellText(r, 0)];
        const double sl = qv::roundByMask(qv::parseNumber(sheet.cellText(r, 3)), cur_sz.sl);
        const double dj = qv::roundByMask(qv::parseNumber(sheet.cellText(r, 4)), cur_sz.dj);
        lines->append();
        const char *fields[] = {"spbh", "spmc", "sptxm", "spgg", "spdwmc", "spflbh", "spflmc"};
        for (int i = 0; i < 7; ++i)
            lines->setValue(QString::fromLatin1(fields[i]), g[i]);
        lines->setValue(QStringLiteral("sl"), qv::formatFloat(cur_sz.sl, sl));
        lines->setValue(QStringLiteral("dj"), qv::formatFloat(cur_sz.dj, dj));
        lines->setValue(QStringLiteral("zk"), QStringLiteral("1"));
        lines->setValue(QStringLiteral("je"), qv::formatFloat(cur_sz.je, qv::roundByMask(sl * dj, cur_sz.je)));
        lines->post();
    }
}

/// The lines as compared: goods, quantity, price, amount.
QStringList lineValues(qv::Dataset *lines)
{
    QStringList out;
    for (int i = 0; i < lines->recordCount(); ++i) {
        lines->moveTo(i);
        out << QStringList{lines->str(QStringLiteral("spbh")), lines->text(QStringLiteral("sl")),
                           lines->text(QStringLiteral("dj")), lines->text(QStringLiteral("je"))}
                   .join(QLatin1Char('|'));
    }
    return out;
}

void BM_ImportLines(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString book = workbook(rows);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = newReceipt();
        g_operator->lastInfo.clear();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        importThroughTheWindow(*w, book);
        g_docMsPerLine = double(clock.nsecsElapsed()) / 1e6 / rows;
        state.PauseTiming();
        if (w->lines()->lines()->recordCount() != rows) {
            state.SkipWithError(qPrintable(QStringLiteral("the import did not take every row: ") + g_operator->lastInfo));
            break;
        }
        w.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_ImportLinesFloor(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString book = workbook(rows);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = newReceipt();
        state.ResumeTiming();
        importByHand(w->lines()->lines(), book);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

/// Both paths leave the same lines (checked once on 100 rows).
bool sameLines()
{
    const QString book = workbook(100);
    auto a = newReceipt();
    importThroughTheWindow(*a, book);
    auto b = newReceipt();
    importByHand(b->lines()->lines(), book);
    const QStringList va = lineValues(a->lines()->lines()), vb = lineValues(b->lines()->lines());
    if (va.size() == 100 && va == vb)
        return true;
    std::fprintf(stderr, "the import and its floor differ (%lld / %lld lines): %s\n", qlonglong(va.size()),
                 qlonglong(vb.size()), qPrintable(g_operator->lastInfo));
    for (int i = 0; i < std::min(va.size(), vb.size()); ++i)
        if (va[i] != vb[i]) {
            std::fprintf(stderr, "first difference: %s / %s\n", qPrintable(va[i]), qPrintable(vb[i]));
            break;
        }
    return false;
}


// --- the scanner file ----------------------------------------------------------------

/// The scanner's records: the goods in turn, counts 1 to 9.
QString scannerCode(int i) { return QStringLiteral("SP%1").arg(i % 10000 + 1, 5, 10, QLatin1Char('0')); }
int scannerCount(int i) { return i % 9 + 1; }

/// The scanner file of `records` records in the settings' folder, as text
/// ("scan.txt") or as a workbook ("scan.xls").
void writeScannerFile(int records, bool workbook)
{
    const QString path = g_folder + (workbook ? QStringLiteral("/scan.xls") : QStringLiteral("/scan.txt"));
    static QHash<QString, int> written;
    if (written.value(path) == records)
        return;
    if (workbook) {
        qv::XlsWriter w(path);
        for (int i = 0; i < records; ++i) {
            w.writeString(i, 0, scannerCode(i));
            w.writeNumber(i, 1, scannerCount(i));
        }
        if (!w.save())
            std::fprintf(stderr, "cannot write the workbook: %s\n", qPrintable(w.error()));
    } else {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            std::fprintf(stderr, "cannot write the scanner file\n");
        QByteArray text;
        for (int i = 0; i < records; ++i)
            text += scannerCode(i).toLatin1() + ',' + QByteArray::number(scannerCount(i)) + "\r\n";
        f.write(text);
    }
    written.insert(path, records);
}

void useScannerFormat(bool workbook)
{
    qv::exec(db(), QStringLiteral("update sp_kdszb set sz = :f where gjz = 'sppdgladd_cpdqdrsz_wjgs'"),
             {{"f", workbook ? QStringLiteral("Microsoft Excel(*.xls)") : QStringLiteral("文本文件(*.txt)")}});
}

/// A new stocktake of goods added by hand in 01 (no lines), shown.
std::unique_ptr<Tsp_sppdgladd_frm> newStocktake()
{
    auto w = std::make_unique<Tsp_sppdgladd_frm>(QStringLiteral("add"));
    w->lx = QStringLiteral("add");
    if (!w->FormShow() || !qv::stock::startStocktakeOn(w.get(), {QStringLiteral("01"), qv::stock::kByGoods, {}},
                                                       QStringLiteral("主仓库"), {}))
        std::fprintf(stderr, "the stocktake window did not open: %s\n", qPrintable(g_operator->lastInfo));
    w->show();
    QCoreApplication::processEvents();
    return w;
}

/// The bytes the program holds allocated (the heap's and its mapped blocks).
double heldKb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1024;
}

/// The resident peak in kB (VmHWM); restartPeak() sets it to the resident size now.
qint64 peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
qint64 residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
void restartPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

/// The lines a grid holds over time while a run lasts, sampled whenever the
/// run lets events through.
struct LinesClock {
    QList<std::pair<qint64, int>> samples; ///< (ns since start, lines)
    /// The ns at which the lines first reached `n` (linear between samples).
    double at(int n) const
    {
        for (int i = 1; i < samples.size(); ++i)
            if (samples[i].second >= n) {
                const auto [t0, n0] = samples[i - 1];
                const auto [t1, n1] = samples[i];
                return n1 == n0 ? double(t1) : t0 + double(t1 - t0) * (n - n0) / (n1 - n0);
            }
        return samples.isEmpty() ? 0 : double(samples.last().first);
    }
    /// The time of the last `span` lines of `total` over that of the first `span`.
    double lateOverEarly(int total, int span) const
    {
        const double early = at(span) - at(1), late = at(total) - at(total - span);
        return early > 0 ? late / early : 0;
    }
};

/// (c), (d) 从盘点枪导入 of the scanner file into `w`'s lines, the grid sampled.
void scanThroughTheWindow(Tsp_sppdgladd_frm &w, LinesClock *clock)
{
    qv::Dataset *lines = w.lines()->lines();
    QElapsedTimer t;
    t.start();
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] { clock->samples.append({t.nsecsElapsed(), lines->recordCount()}); });
    sample.start(0);
    w.findChild<QAction *>(QStringLiteral("N1"))->trigger(); // 从盘点枪导入
    sample.stop();
    clock->samples.append({t.nsecsElapsed(), lines->recordCount()});
}

/// (e) the floor: the text file's records read, their goods and stock rows
/// read by one select, the same lines appended to `lines` in one pass.
void scanByHand(qv::Dataset *lines)
{
    QFile f(g_folder + QStringLiteral("/scan.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return;
    QList<std::pair<QString, double>> records;
    QStringList codes;
    while (!f.atEnd()) {
        const QList<QByteArray> fields = f.readLine().trimmed().split(',');
        if (fields.size() < 2)
            continue;
        records.append({QString::fromLatin1(fields[0]), fields[1].toDouble()});
        codes << records.last().first;
    }
    codes.removeDuplicates();
    QSqlQuery q = qv::exec(db(), QStringLiteral("select g.spbh, g.spmc, g.spgg, g.spdwmc, g.spflbh, g.spflmc, g.sptxm,"
                                                " k.kcsl, k.qcsl, k.qcdj, k.rksl, k.cksl, k.kcdj"
                                                " from sp_spb as g left join sp_spkcb as k on k.ckbh = '01' and k.spbh = g.spbh"
                                                " where g.spbh = any(cast(:n as citext[]))"),
                           {{"n", QStringLiteral("{%1}").arg(codes.join(QLatin1Char(',')))}});
    QHash<QString, QVariantList> goods;
    while (q.next()) {
        QVariantList v;
        for (int i = 0; i < 13; ++i)
            v << q.value(i);
        goods.insert(v[0].toString(), v);
    }
    lines->disableControls();
    const auto tell = qScopeGuard([lines] {
        lines->enableControls();
        QCoreApplication::processEvents();
    });
    const char *names[] = {"spbh", "spmc", "spgg", "spdwmc", "spflbh", "spflmc", "sptxm"};
    for (const auto &[code, count] : std::as_const(records)) {
        const QVariantList &g = goods[code];
        qv::goods::StocktakeFigures in;
        in.kcsl = g[7].toDouble();
        in.qcsl = g[8].toDouble();
        in.qcdj = g[9].toDouble();
        in.rksl = g[10].toDouble();
        in.cksl = g[11].toDouble();
        in.kcdj = g[12].toDouble();
        in.dj = in.kcdj;
        in.pdsl = qv::roundByMask(count, cur_sz.sl);
        const qv::goods::StocktakeFigures x = qv::goods::stocktakeFigures(in);
        lines->append();
        for (int i = 0; i < 7; ++i)
            lines->setValue(QString::fromLatin1(names[i]), g[i]);
        lines->setValue(QStringLiteral("bz"), QString());
        const std::pair<const char *, double> figures[] = {
            {"kcsl", x.kcsl}, {"pdsl", x.pdsl}, {"dj", x.dj},     {"qcsl", x.qcsl}, {"qcdj", x.qcdj},
            {"rksl", x.rksl}, {"cksl", x.cksl}, {"kcdj", x.kcdj}, {"sysl", x.sysl}, {"kcje", x.kcje},
            {"pdje", x.pdje}, {"syje", x.syje}, {"qcje", x.qcje}, {"rkje", x.rkje}, {"ckje", x.ckje}};
        for (const auto &[name, v] : figures)
            lines->setValue(QString::fromLatin1(name), v);
        lines->post();
    }
}

/// The stocktake lines as compared: goods, barcode, count, book, difference, price, amounts.
QStringList stocktakeValues(qv::Dataset *lines)
{
    QStringList out;
    for (int i = 0; i < lines->recordCount(); ++i) {
        lines->moveTo(i);
        QStringList v;
        for (const char *f : {"spbh", "spmc", "sptxm", "pdsl", "kcsl", "sysl", "dj", "kcje", "pdje", "syje", "qcje",
                              "rkje", "ckje"})
            v << lines->text(QString::fromLatin1(f));
        out << v.join(QLatin1Char('|'));
    }
    return out;
}

void BM_Scanner(benchmark::State &state, bool workbook)
{
    const int records = int(state.range(0));
    writeScannerFile(records, workbook);
    useScannerFormat(workbook);
    LinesClock clock;
    double ms = 0, kb = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = newStocktake();
        g_operator->lastInfo.clear();
        clock = {};
        const double before = heldKb();
        restartPeak();
        const qint64 resident = residentKb();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        scanThroughTheWindow(*w, &clock);
        ms = double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        kb = heldKb() - before;
        peak = double(peakKb() - resident);
        if (w->lines()->lines()->recordCount() != records) {
            state.SkipWithError(qPrintable(QStringLiteral("the scanner run did not take every record: ")
                                           + g_operator->lastInfo));
            break;
        }
        w.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = records;
    state.counters["ms/line"] = ms / records;
    state.counters["x_doc"] = g_docMsPerLine > 0 ? ms / records / g_docMsPerLine : 0;
    state.counters["late/early"] = clock.lateOverEarly(records, std::min(5000, records / 2));
    state.counters["KB/line"] = kb / records;
    state.counters["peakMB"] = peak / 1024;
}

void BM_ScannerFloor(benchmark::State &state)
{
    const int records = int(state.range(0));
    writeScannerFile(records, false);
    double ms = 0, kb = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = newStocktake();
        const double before = heldKb();
        restartPeak();
        const qint64 resident = residentKb();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        scanByHand(w->lines()->lines());
        ms = double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        kb = heldKb() - before;
        peak = double(peakKb() - resident);
        w.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = records;
    state.counters["ms/line"] = ms / records;
    state.counters["KB/line"] = kb / records;
    state.counters["peakMB"] = peak / 1024;
}

/// The scanner settings' folder, and both scanner paths leave the floor's lines (checked once on 100 records).
bool sameScannedLines()
{
    qv::exec(db(), QStringLiteral("insert into sp_kdszb (gjz, mc, sz) values ('sppdgladd_cpdqdrsz_wjlj', '', :d)"),
             {{"d", g_folder}});
    writeScannerFile(100, false);
    auto floor = newStocktake();
    scanByHand(floor->lines()->lines());
    const QStringList expected = stocktakeValues(floor->lines()->lines());
    for (const bool workbook : {false, true}) {
        writeScannerFile(100, workbook);
        useScannerFormat(workbook);
        auto w = newStocktake();
        LinesClock clock;
        scanThroughTheWindow(*w, &clock);
        const QStringList got = stocktakeValues(w->lines()->lines());
        if (expected.size() != 100 || got != expected) {
            std::fprintf(stderr, "the scanner %s run and its floor differ (%lld / %lld lines): %s\n",
                         workbook ? "workbook" : "text", qlonglong(got.size()), qlonglong(expected.size()),
                         qPrintable(g_operator->lastInfo));
            for (int i = 0; i < std::min(got.size(), expected.size()); ++i)
                if (got[i] != expected[i]) {
                    std::fprintf(stderr, "first difference: %s / %s\n", qPrintable(got[i]), qPrintable(expected[i]));
                    break;
                }
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    for (const int n : qvbench::lineCounts(argc, argv, {10000})) {
        benchmark::RegisterBenchmark("import/program", BM_ImportLines)->Arg(n)->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark("import/floor", BM_ImportLinesFloor)->Arg(n)->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    // the scanner's records after the document import, so its figure a line is there to compare with
    std::vector<int> scans;
    {
        std::vector<int> fallback{50000};
        const QByteArray flag("--scanner=");
        for (int i = 1; i < argc; ++i)
            if (QByteArray(argv[i]).startsWith(flag)) {
                fallback.clear();
                for (const QByteArray &n : QByteArray(argv[i]).mid(flag.size()).split(','))
                    if (n.toInt() > 0)
                        fallback.push_back(n.toInt());
                for (int j = i; j + 1 < argc; ++j)
                    argv[j] = argv[j + 1];
                --argc;
                break;
            }
        scans = fallback;
    }
    for (const int n : scans) {
        benchmark::RegisterBenchmark("scanner/text", BM_Scanner, false)->Arg(n)->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("scanner/workbook", BM_Scanner, true)->Arg(n)->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("scanner/floor", BM_ScannerFloor)->Arg(n)->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    QTemporaryDir books(QStringLiteral("/tmp/qvbench-books-XXXXXX"));
    g_folder = books.path();
    return qvbench::runAccountSetBenchmarks(argc, argv, kDatabase, kSeed,
                                            [] { return sameLines() && sameScannedLines(); });
}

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
#include "bench_support.h"

#include "documents/doc_import.h"
#include "documents/doc_lines.h"
#include "platform/core/format.h"
#include "platform/dataset/dataset.h"
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/sp_cgjhgladd.h"
#include "shell/cur_sz.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>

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
    "analyze;");

/// The workbook of `rows` rows: goods number, quantity and price.
QString g_folder;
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
        importThroughTheWindow(*w, book);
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

} // namespace

int main(int argc, char **argv)
{
    for (const int n : qvbench::lineCounts(argc, argv, {10000})) {
        benchmark::RegisterBenchmark("import/program", BM_ImportLines)->Arg(n)->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark("import/floor", BM_ImportLinesFloor)->Arg(n)->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    QTemporaryDir books(QStringLiteral("/tmp/qvbench-books-XXXXXX"));
    g_folder = books.path();
    return qvbench::runAccountSetBenchmarks(argc, argv, kDatabase, kSeed, sameLines);
}

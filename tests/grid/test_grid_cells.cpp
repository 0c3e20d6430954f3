// Rules every grid keeps, checked over real windows. A read-only grid's
// cell text can be selected and copied: a click opens a read-only editor on
// the cell (a document list and its lines grid, a picker, a report window).
// An edit button stands in its column's cell of every row: one click on the
// button of a row that is not current makes that row current and runs the
// column's action (a document's goods-number ellipsis, the goods window's
// attribute list and calendar), and the buttons leave the screen with the
// row's typing. A title dragged sideways moves its column, the frozen ones
// staying frozen, and 网格列 and the saved layout take the new order. The
// current row is marked as a whole as each window declares it. Typing into a
// pick-list cell replaces its value; the goods view beside a document's lines
// follows the line the cursor moves to.
#include "goods/goods_fixture.h"
#include "support/ui.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_list_window.h"
#include "partners/sp_wldw.h"
#include "platform/grid/datagrid.h"
#include "documents/doc_settlement_picker.h"
#include "finance/voucher_pickers.h"
#include "goods/sp_sp.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spselect.h"
#include "login/login_state.h"
#include "promotions/sp_zpgladd.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/sp_cgjhgladd.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_xslsz.h"
#include "reports/report_registry.h"
#include "reports/report_window.h"
#include "registers/sp_rklb.h"
#include "stock/partner_stock.h"
#include "stock/stock_moves.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

void qv_register_purchase_windows();

namespace {

using qv::DataGrid;
using qv::DataGridColumn;

class GridFrameRules : public GoodsFixture {
public:
    /// The recorder, for the windows a case opens.
    qv::MessageRecorder &recorder() { return rec(); }

protected:
    void SetUp() override
    {
        GoodsFixture::SetUp();
        cur_user = {QStringLiteral("00000"), QStringLiteral("管理员"), QString()};
        cur_sz.spxjl = 0; // no goods view beside the grids
        cur_sz.je = QStringLiteral("0.00");
        // the attribute columns of this test's database (none), as its login would load them
        qv::login::load_special_attributes(db(), nullptr);
        qv::execScript(db(), QStringLiteral(
            "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj, spbj, spzdbj, sppfj, spsj, spbdz, spty) values"
            " ('G1', '橙汁饮料', '个', 2, 2, 2, 2, 2, 2, 'N', 'N'), ('G2', '苏打饼干', '个', 3, 3, 3, 3, 3, 3, 'N', 'N');"
            "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze, czyxm, czrq) values"
            " ('CJ0001', current_date, '01', '主仓库', 'G01', '供应商甲', 370, '管理员', now()),"
            " ('CJ0002', current_date, '01', '主仓库', 'G01', '供应商甲', 370, '管理员', now());"
            "insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) values"
            " ('CJ0001', 'G1', '橙汁饮料', '个', 100, 2, 200), ('CJ0001', 'G2', '苏打饼干', '个', 50, 3.4, 170),"
            " ('CJ0002', 'G1', '橙汁饮料', '个', 100, 2, 200), ('CJ0002', 'G2', '苏打饼干', '个', 50, 3.4, 170);"));
        qv_register_purchase_windows();
    }
    void TearDown() override
    {
        rec().onModal = nullptr;
        GoodsFixture::TearDown();
    }

    static std::unique_ptr<QWidget> shown(std::unique_ptr<QWidget> w)
    {
        w->resize(1200, 700);
        w->show();
        qvtest::pump();
        return w;
    }

    /// Runs `script` in the edit window 添加 of the purchase list opens.
    void inPurchaseEditWindow(const std::function<void(qv::docs::DocEditWindow &)> &script)
    {
        auto list = shown(std::make_unique<Tsp_cgjhgl_frm>());
        bool ran = false;
        rec().onModal = [&](QDialog *d) {
            auto *w = qobject_cast<qv::docs::DocEditWindow *>(d);
            if (!w || ran)
                return 0;
            ran = true;
            w->resize(1200, 700);
            w->show();
            qvtest::pump();
            script(*w);
            return 0;
        };
        static_cast<qv::docs::DocListWindow *>(list.get())->SpeedButton2Click();
        rec().onModal = nullptr;
        EXPECT_TRUE(ran) << rec().texts().join('|').toStdString();
    }
};

// --- a read-only grid's cell text --------------------------------------------------

/// The purchase receipt list, shown: `grid` its documents (DBGridEh1) or lines (DBGridEh2).
template <int N>
std::unique_ptr<QWidget> purchaseListGrid(GridFrameRules &, DataGrid *&grid)
{
    auto w = std::make_unique<Tsp_cgjhgl_frm>();
    grid = w->findChild<DataGrid *>(QStringLiteral("DBGridEh%1").arg(N));
    return w;
}

/// The declared report `name` over every row, shown; `grid` its grid.
std::unique_ptr<QWidget> purchaseReportWindow(const char *name, DataGrid *&grid)
{
    qv::reports::ReportDecl decl;
    for (const qv::reports::ReportDecl &d : qv::reports::declaredReports())
        if (d.name == QLatin1String(name))
            decl = d;
    auto w = std::make_unique<qv::reports::ReportWindow>(decl);
    w->reopen(decl.statement(QString())); // every row
    grid = w->DBGridEh1;
    return w;
}

struct ReadOnlyGridCase {
    const char *name;
    /// Opens the window shown; `grid` is the read-only grid to click in.
    std::function<std::unique_ptr<QWidget>(GridFrameRules &, DataGrid *&grid)> open;
    const char *field; ///< the column clicked
};

const ReadOnlyGridCase kReadOnlyGrids[] = {
    {"采购进货管理: the documents",
     purchaseListGrid<1>,
     "djbh"},
    {"采购进货管理: the lines",
     purchaseListGrid<2>,
     "spmc"},
    {"往来单位选择",
     [](GridFrameRules &, DataGrid *&grid) {
         auto w = std::make_unique<Tsp_wldwselect_frm>();
         grid = w->findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
         return std::unique_ptr<QWidget>(std::move(w));
     },
     "wldwmc"},
    {"采购进货明细表",
     [](GridFrameRules &, DataGrid *&grid) { return purchaseReportWindow("sp_cgjhmx_frm", grid); },
     "spmc"},
};

TEST_F(GridFrameRules, AClickOnAReadOnlyCellOpensAReadOnlyEditorWhoseTextIsCopied)
{
    for (const ReadOnlyGridCase &c : kReadOnlyGrids) {
        SCOPED_TRACE(c.name);
        DataGrid *grid = nullptr;
        std::unique_ptr<QWidget> w = shown(c.open(*this, grid));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->isReadOnly());
        qv::Dataset *ds = grid->dataset();
        ASSERT_GE(ds->recordCount(), 2) << rec().texts().join('|').toStdString();
        ASSERT_NE(grid->columnByField(QString::fromLatin1(c.field)), nullptr);
        const int col = grid->columnByField(QString::fromLatin1(c.field))->index();
        const int row = ds->currentRow() == 0 ? 1 : 0; // a row not current yet
        const QString text = grid->cellText(row, col);
        ASSERT_GE(text.size(), 3);
        const QString before = ds->textAt(row, ds->fieldIndex(QString::fromLatin1(c.field)));

        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->gridModel()->index(row, col)).center());
        ASSERT_EQ(ds->currentRow(), row);
        QLineEdit *editor = grid->cellTextEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isReadOnly());
        EXPECT_EQ(editor->text(), text);
        // part of it selected and copied
        editor->setSelection(1, 2);
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text.mid(1, 2));
        // typing and pasting change nothing
        QTest::keyClicks(editor, QStringLiteral("~~"));
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->text(), text);
        EXPECT_EQ(grid->cellTextEditor(), editor);
        EXPECT_EQ(ds->textAt(row, ds->fieldIndex(QString::fromLatin1(c.field))), before);
        EXPECT_FALSE(ds->isEditing());
        // committing the grid's editor (a save button does) changes nothing either
        EXPECT_TRUE(grid->commitEditor());
        EXPECT_EQ(ds->textAt(row, ds->fieldIndex(QString::fromLatin1(c.field))), before);
        // a row change closes it
        QTest::keyClick(editor, row == 0 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_NE(ds->currentRow(), row);
        EXPECT_EQ(grid->cellTextEditor(), nullptr);
        EXPECT_EQ(grid->currentIndex().column(), col); // the row moves, the column stays
        // Ctrl+C on a cell without an editor copies that cell
        grid->setCurrentIndex(grid->gridModel()->index(ds->currentRow(), col));
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), grid->cellText(ds->currentRow(), col));
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    }
}

// Entering the window's other grid switches the first one's editor off.
TEST_F(GridFrameRules, EnteringTheOtherGridClosesTheReadOnlyEditor)
{
    std::unique_ptr<QWidget> w = shown(std::make_unique<Tsp_cgjhgl_frm>());
    auto *documents = w->findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
    auto *lines = w->findChild<DataGrid *>(QStringLiteral("DBGridEh2"));
    ASSERT_NE(documents, nullptr);
    ASSERT_NE(lines, nullptr);
    auto click = [](DataGrid *grid) {
        const QModelIndex cell = grid->gridModel()->index(grid->dataset()->currentRow(), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    };
    click(documents);
    ASSERT_NE(documents->cellTextEditor(), nullptr);
    click(lines);
    EXPECT_NE(lines->cellTextEditor(), nullptr);
    EXPECT_EQ(documents->cellTextEditor(), nullptr);
}

// --- edit buttons in every row --------------------------------------------------------

/// The button of `field` in `row` (which is not current): one click on it.
void clickButton(DataGrid *grid, int row, const char *field)
{
    ASSERT_NE(grid->dataset()->currentRow(), row);
    const QModelIndex cell = grid->gridModel()->index(row, grid->columnByField(QString::fromLatin1(field))->index());
    const QRect button = grid->editButtonRect(cell);
    ASSERT_FALSE(button.isEmpty()) << "a row that is not current shows its button";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    EXPECT_EQ(grid->dataset()->currentRow(), row);
}

TEST_F(GridFrameRules, OneClickOnTheEditButtonOfAnotherRowRunsItsAction)
{
    // the goods edit window's attributes: a pick list and a calendar
    define(QStringLiteral("zd0001"), QStringLiteral("产地"), QStringLiteral("文字(100以内)"), kTssxGoods,
           QStringLiteral("N"), QStringLiteral("上海\n北京"));
    define(QStringLiteral("zd0002"), QStringLiteral("上市日期"), QStringLiteral("日期"), kTssxGoods);
    define(QStringLiteral("zd0003"), QStringLiteral("批号"), QStringLiteral("文字(100以内)"), kTssxGoods,
           QStringLiteral("N"), QStringLiteral("A1\nB2"));
    qv::execScript(db(), QStringLiteral("alter table sp_spb add column zd0001 citext, add column zd0002 timestamp(3),"
                                        " add column zd0003 citext"));
    login();

    struct Case {
        const char *name;
        std::function<void(const std::function<void(DataGrid *)> &)> inWindow;
        const char *field;
        int from, to;
        std::function<void(DataGrid *)> ran; ///< checks the action ran, and ends it
    };
    const Case cases[] = {
        {"商品资料: a common-values list",
         [this](const std::function<void(DataGrid *)> &body) {
             open(QStringLiteral("add"));
             win->Ribsetpage->setCurrentWidget(win->TabSheet1);
             qvtest::pump();
             body(win->DBGridEh44);
         },
         "zdnr", 1, 0,
         [](DataGrid *grid) {
             auto *combo = qobject_cast<QComboBox *>(grid->openEditor());
             ASSERT_NE(combo, nullptr);
             EXPECT_TRUE(combo->view()->isVisible());
             EXPECT_EQ(GoodsFixture::comboItems(combo),
                       (QStringList{QString(), QStringLiteral("上海"), QStringLiteral("北京")}));
             combo->hidePopup();
         }},
        {"商品资料: a date's calendar",
         [this](const std::function<void(DataGrid *)> &body) {
             open(QStringLiteral("add"));
             win->Ribsetpage->setCurrentWidget(win->TabSheet1);
             qvtest::pump();
             body(win->DBGridEh44);
         },
         "zdnr", 2, 1,
         [](DataGrid *grid) {
             QCalendarWidget *cal = grid->calendar();
             ASSERT_NE(cal, nullptr);
             EXPECT_TRUE(cal->isVisible());
             cal->close();
         }},
        {"添加采购进货: the goods number's picker",
         [this](const std::function<void(DataGrid *)> &body) {
             inPurchaseEditWindow([&](qv::docs::DocEditWindow &w) {
                 for (const qv::docs::HeaderField &f : w.config().fields)
                     if (f.kind == qv::docs::FieldKind::Register && !f.codeColumn.isEmpty()) {
                         w.setHeaderValue(f.column, QStringLiteral("主仓库")); // the warehouse
                         break;
                     }
                 for (const char *code : {"G1", "G2"}) {
                     w.lines()->codeBox()->setText(QString::fromLatin1(code));
                     w.lines()->SpeedButton7Click();
                 }
                 ASSERT_EQ(w.lines()->lines()->recordCount(), 2) << rec().texts().join('|').toStdString();
                 body(w.lines()->grid());
             });
         },
         "spbh", 1, 0,
         [this](DataGrid *grid) {
             // what the double click on the cell opens
             const QStringList shown = rec().modalClasses;
             ASSERT_FALSE(shown.isEmpty());
             rec().modalClasses.clear();
             emit grid->doubleClickedRow(0);
             EXPECT_EQ(rec().modalClasses, QStringList{shown.last()});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.inWindow([&](DataGrid *grid) {
            ASSERT_NE(grid, nullptr);
            grid->dataset()->moveTo(c.from);
            rec().modalClasses.clear();
            clickButton(grid, c.to, c.field);
            c.ran(grid);
        });
    }
}

// --- columns moved by dragging their titles ------------------------------------------

/// The fields of the grid's columns in display order (`shownOnly`: the shown ones).
QStringList columnFields(const DataGrid *grid, bool shownOnly = true)
{
    QStringList out;
    for (int i = 0; i < grid->columnCount(); ++i)
        if (!shownOnly || grid->column(i)->isVisible())
            out << grid->column(i)->fieldName();
    return out;
}

/// Presses the left button on the title of column `from`, moves to the title
/// of column `onto` (past its middle) and releases there, as a hand drags it.
void dragTitle(DataGrid *grid, int from, int onto)
{
    QHeaderView *h = grid->horizontalHeader();
    QWidget *vp = h->viewport();
    const int y = h->height() - 4; // the lower title of a two-level one
    const QPoint start(h->sectionViewportPosition(from) + h->sectionSize(from) / 2, y);
    const int left = h->sectionViewportPosition(onto), width = h->sectionSize(onto);
    const QPoint end(onto > from ? left + 3 * width / 4 : left + width / 4, y);
    auto send = [vp](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, at, vp->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (start + end) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    qvtest::pump(1);
}

/// A click on the title of column `col`.
void clickTitle(DataGrid *grid, int col)
{
    QHeaderView *h = grid->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() - 4));
}

/// `fields` with the entry at `from` moved to `to`.
QStringList moved(QStringList fields, int from, int to)
{
    fields.move(from, to);
    return fields;
}

struct MovableGridCase {
    const char *name;
    const char *layoutKey; ///< the key its layout is saved under
    /// Opens the window shown; `grid` is the grid whose titles are dragged.
    std::function<std::unique_ptr<QWidget>(GridFrameRules &, DataGrid *&grid)> open;
};

/// A new edit window of class `Window` (mode "add") with the lines G1 and G2
/// added through its line bar; `grid` is its lines grid.
template <class Window>
std::unique_ptr<QWidget> editWindowWithTwoLines(GridFrameRules &f, DataGrid *&grid)
{
    auto w = qvtest::addWindow<Window>(f.recorder());
    for (const char *code : {"G1", "G2"}) {
        w->lines()->codeBox()->setText(QString::fromLatin1(code));
        w->lines()->SpeedButton7Click();
    }
    grid = w->lines()->grid();
    return std::unique_ptr<QWidget>(std::move(w));
}

const MovableGridCase kMovableGrids[] = {
    {"采购进货管理: the documents", "sp_cgjhgl_frm",
     purchaseListGrid<1>},
    {"采购进货管理: the lines", "sp_cgjhgl_frmmx",
     purchaseListGrid<2>},
    {"采购进货明细表", "sp_cgjhmx_frm",
     [](GridFrameRules &, DataGrid *&grid) { return purchaseReportWindow("sp_cgjhmx_frm", grid); }},
    {"添加采购进货: the lines being typed", "sp_cgjhgl_frmmx",
     editWindowWithTwoLines<Tsp_cgjhgladd_frm>},
};

TEST_F(GridFrameRules, ADraggedTitleMovesItsColumnOutsideTheFrozenOnesAndTheLayoutKeepsIt)
{
    for (const MovableGridCase &c : kMovableGrids) {
        SCOPED_TRACE(c.name);
        DataGrid *grid = nullptr;
        std::unique_ptr<QWidget> w = shown(c.open(*this, grid));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->frozenColumns(), 2);
        const QStringList start = columnFields(grid);
        ASSERT_GE(start.size(), 6);
        QSignalSpy moves(grid, &DataGrid::columnMoved);
        auto at = [grid](int shown) { return grid->visibleColumns().at(shown)->index(); };

        // a click on a title sorts (where titles sort) and moves nothing
        DataGridColumn *third = grid->visibleColumns().at(2);
        clickTitle(grid, at(2));
        EXPECT_EQ(columnFields(grid), start);
        if (third->titleButton()) {
            EXPECT_EQ(grid->sortMarkedColumns(), QList<DataGridColumn *>{third});
        }

        // the third column dragged onto the fifth lands there; the cell
        // being worked in keeps its column
        ASSERT_GE(grid->dataset()->recordCount(), 2) << rec().texts().join('|').toStdString();
        grid->setCurrentColumn(at(3));
        ASSERT_EQ(grid->currentColumnIndex(), at(3));
        const QString current = grid->column(grid->currentColumnIndex())->fieldName();
        dragTitle(grid, at(2), at(4));
        QStringList want = moved(start, 2, 4);
        EXPECT_EQ(columnFields(grid), want);
        EXPECT_EQ(grid->column(grid->currentColumnIndex())->fieldName(), current);
        for (int i = 0; i < grid->columnCount(); ++i) // the titles stand in the columns' order
            ASSERT_EQ(grid->horizontalHeader()->visualIndex(i), i);
        EXPECT_EQ(grid->model()->headerData(at(4), Qt::Horizontal).toString(), third->flatTitle());
        // dropped onto a frozen title, a column lands after the frozen ones
        dragTitle(grid, at(5), at(0));
        want = moved(want, 5, 2);
        EXPECT_EQ(columnFields(grid), want);
        // a frozen column dragged away stays among the frozen ones
        dragTitle(grid, at(0), at(5));
        want = moved(want, 0, 1);
        EXPECT_EQ(columnFields(grid), want);
        EXPECT_EQ(grid->frozenColumns(), 2);
        EXPECT_EQ(moves.count(), 3);

        // 网格列 lists the new order; its 確定 stores it as the grid shows it
        const QStringList all = columnFields(grid, false);
        const QString layout = grid_layout_text(grid);
        QStringList listed;
        rec().onModal = [&](QDialog *d) {
            auto *dlg = qobject_cast<Tsp_xslsz_frm *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->FormShow();
            for (int r = 0; r < dlg->ClientDataSet1->recordCount(); ++r)
                listed << dlg->ClientDataSet1->valueAt(r, dlg->ClientDataSet1->fieldIndex(QStringLiteral("zdbh"))).toString();
            dlg->SpeedButton_okClick();
            return int(QDialog::Accepted);
        };
        show_grid_columns(grid, QString::fromLatin1(c.layoutKey), QStringLiteral("网格列"));
        rec().onModal = nullptr;
        EXPECT_EQ(listed, all);
        EXPECT_EQ(columnFields(grid), want);
        QSqlQuery q = qv::exec(db(), QStringLiteral("select nr from sp_jmwgxslb where jmbh = :k"),
                               {{"k", QString::fromLatin1(c.layoutKey)}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), layout);
        // the window opened again shows its columns in that order
        w.reset();
        qvtest::pump();
        DataGrid *again = nullptr;
        w = shown(c.open(*this, again));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(columnFields(again), want);
        w.reset();
        qv::exec(db(), QStringLiteral("delete from sp_jmwgxslb"), {});
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    }
}

// --- the current row marked as a whole --------------------------------------------------

/// How a grid marks its current row.
struct RowMark {
    bool select = false;    ///< whole-row selection
    bool highlight = false; ///< the row's cells tinted
    bool onClick = false;   ///< a click selects the row until the cursor moves
};

struct MarkedRowCase {
    const char *name;
    std::function<std::unique_ptr<QWidget>(GridFrameRules &, DataGrid *&grid)> open;
    RowMark mark;
};

/// A new edit window of the stock-with-partner kind `code` (mode "add") with
/// the lines G1 and G2; `grid` is its lines grid.
std::function<std::unique_ptr<QWidget>(GridFrameRules &, DataGrid *&)> partnerStockWindowWithTwoLines(const char *code)
{
    return [code](GridFrameRules &f, DataGrid *&grid) -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<qv::docs::DocEditWindow>(
            qv::stock::stockMoveEditConfig(*qv::stock::partnerStockMove(QString::fromLatin1(code))),
            QStringLiteral("add"));
        w->lx = QStringLiteral("add");
        EXPECT_TRUE(w->FormShow()) << f.recorder().texts().join('|').toStdString();
        for (const char *goods : {"G1", "G2"}) {
            w->lines()->codeBox()->setText(QString::fromLatin1(goods));
            w->lines()->SpeedButton7Click();
        }
        grid = w->lines()->grid();
        return w;
    };
}

/// A voucher's document picker (`config`) on its first tab, every document listed.
std::unique_ptr<QWidget> settlementPicker(const qv::docs::SettlementPickerConfig &config, DataGrid *&grid)
{
    auto p = std::make_unique<qv::docs::SettlementPicker>(config, qv::docs::SettlementPickTarget{});
    p->openLists();
    p->reopenHeaders(0, p->headerStatement(0, QString(), false));
    grid = p->headerGrid(0);
    return std::unique_ptr<QWidget>(std::move(p));
}

/// The goods window `Window` (the list or the picker), shown with every goods; `grid` its goods grid.
template <class Window> std::unique_ptr<QWidget> goodsWindow(GridFrameRules &, DataGrid *&grid)
{
    auto w = std::make_unique<Window>();
    grid = w->DBGridEh1;
    return std::unique_ptr<QWidget>(std::move(w));
}

const MarkedRowCase kMarkedRows[] = {
    // the document lists and the registers whose grids say "row highlight"
    {"采购进货管理: the documents", purchaseListGrid<1>, {.highlight = true}},
    {"采购进货管理: the lines", purchaseListGrid<2>, {.highlight = true}},
    {"商品信息: the goods list", goodsWindow<Tsp_sp_frm>, {.highlight = true}},
    // a picker that says nothing of it keeps whole-row selection
    {"商品信息: the goods picker", goodsWindow<Tsp_spselect_frm>, {.select = true}},
    {"采购进货明细表",
     [](GridFrameRules &, DataGrid *&grid) { return purchaseReportWindow("sp_cgjhmx_frm", grid); },
     {.highlight = true, .onClick = true}},
    {"供应商交易分析表",
     [](GridFrameRules &, DataGrid *&grid) {
         // a second supplier's receipt: a row of its own
         qv::execScript(qv::conn(qv::kConnAccountSet), QStringLiteral(
             "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze, czyxm, czrq) values"
             " ('CJ0003', current_date, '01', '主仓库', 'X01', '停用单位', 200, '管理员', now());"
             "insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) values"
             " ('CJ0003', 'G1', '橙汁饮料', '个', 100, 2, 200)"));
         return purchaseReportWindow("sp_gysjyfxb_frm", grid);
     },
     {.highlight = true}},
    // the document pickers of the vouchers highlight their rows, none selects them whole
    {"采购单据 (the payment voucher's document picker)",
     [](GridFrameRules &, DataGrid *&grid) { return settlementPicker(qv::finance::purchaseDocumentPicker(), grid); },
     {.highlight = true}},
    {"销售单据 (the receipt voucher's document picker)",
     [](GridFrameRules &, DataGrid *&grid) {
         qv::execScript(qv::conn(qv::kConnAccountSet), QStringLiteral(
             "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze, czyxm, czrq) values"
             " ('XC0001', current_date, '01', '主仓库', 'K01', '客户乙', 10, '管理员', now()),"
             " ('XC0002', current_date, '01', '主仓库', 'K01', '客户乙', 20, '管理员', now())"));
         return settlementPicker(qv::finance::salesDocumentPicker(), grid);
     },
     {.highlight = true}},
    // the flat registers' lists and pickers, the category pickers among them
    {"入库类别 (the other receipt's category picker)",
     [](GridFrameRules &, DataGrid *&grid) {
         qv::execScript(qv::conn(qv::kConnAccountSet),
                        QStringLiteral("insert into sp_rklbb (rklb) values ('采购入库'), ('盘盈入库')"));
         auto p = std::make_unique<Tsp_rklbselect_frm>();
         p->frame()->SpeedButton1Click(); // 全部
         grid = p->frame()->DBGridEh1;
         return std::unique_ptr<QWidget>(std::move(p));
     },
     {.highlight = true}},
    {"添加赠品: the lines being typed",
     editWindowWithTwoLines<Tsp_zpgladd_frm>,
     {.highlight = true}},
    {"添加借出单: the lines being typed", partnerStockWindowWithTwoLines("jcd"), {.highlight = true}},
    {"添加借入归还单: the lines being typed", partnerStockWindowWithTwoLines("jrghd"), {.highlight = true}},
    // the gift and outside-processing lines leave the row unmarked
    {"添加赠送单: the lines being typed", partnerStockWindowWithTwoLines("zsd"), {}},
};

TEST_F(GridFrameRules, TheCurrentRowIsMarkedAsAWholeAsTheWindowDeclares)
{
    for (const MarkedRowCase &c : kMarkedRows) {
        SCOPED_TRACE(c.name);
        DataGrid *grid = nullptr;
        std::unique_ptr<QWidget> w = shown(c.open(*this, grid));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->rowSelect(), c.mark.select);
        EXPECT_EQ(grid->rowHighlight(), c.mark.highlight);
        EXPECT_EQ(grid->rowSelectOnClick(), c.mark.onClick);
        qv::Dataset *ds = grid->dataset();
        ASSERT_GE(ds->recordCount(), 2) << rec().texts().join('|').toStdString();
        QItemSelectionModel *sel = grid->selectionModel();
        const QList<DataGridColumn *> shownColumns = grid->visibleColumns();
        ASSERT_FALSE(shownColumns.isEmpty());
        // the third column, or the last of a narrower grid (a register of names)
        const qsizetype place = qMin<qsizetype>(2, shownColumns.size() - 1);
        const int col = shownColumns.at(place)->index();
        // the marks the grid shows on `row`, the current one
        auto checkMarks = [&](int row, bool clicked) {
            SCOPED_TRACE(row);
            ASSERT_EQ(ds->currentRow(), row);
            const QModelIndex cell = grid->currentIndex();
            ASSERT_EQ(cell.row(), row);
            EXPECT_TRUE(sel->isSelected(cell)); // the cell worked in stands out
            int selected = 0; // the row's shown cells selected
            for (DataGridColumn *dc : shownColumns)
                selected += sel->isSelected(grid->gridModel()->index(row, dc->index())) ? 1 : 0;
            EXPECT_EQ(selected, c.mark.select || clicked ? int(shownColumns.size()) : 1);
            for (int r = 0; r < 2; ++r)
                for (DataGridColumn *dc : shownColumns) {
                    const QModelIndex i = grid->gridModel()->index(r, dc->index());
                    const bool tinted = i.data(Qt::BackgroundRole) == QVariant(grid->rowHighlightColor());
                    EXPECT_EQ(tinted, c.mark.highlight && r == row) << dc->fieldName().toStdString();
                    if (r != row) {
                        EXPECT_FALSE(sel->isSelected(i));
                    }
                }
        };
        grid->setFocus();
        grid->setCurrentIndex(grid->gridModel()->index(0, col));
        checkMarks(0, false);
        // a click on a cell of the other row
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->gridModel()->index(1, col)).center());
        checkMarks(1, c.mark.onClick);
        // the read-only cell editor opens under every mark
        if (grid->isReadOnly()) {
            ASSERT_NE(grid->cellTextEditor(), nullptr);
            EXPECT_EQ(grid->cellTextEditor()->text(), grid->cellText(1, col));
        }
        // a move sideways keeps the clicked row marked; the cursor leaving it ends that
        if (place + 1 < shownColumns.size()) {
            QTest::keyClick(grid, Qt::Key_Right);
            ASSERT_EQ(grid->currentIndex().column(), shownColumns.at(place + 1)->index());
            checkMarks(1, c.mark.onClick);
        }
        QTest::keyClick(grid, Qt::Key_Up);
        checkMarks(0, false);
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    }
}

// Where the marks are declared: the current row of every report window is
// highlighted, and a click marks the whole row in the purchase reports only.
TEST_F(GridFrameRules, TheClickMarksTheRowInThePurchaseReportsOnly)
{
    const QSet<QString> purchase{
        "sp_cgddhz_frm",   "sp_cgddmx_frm",   "sp_cgddrbb_frm",    "sp_cgddybb_frm",    "sp_cgddzxmx_frm",
        "sp_cghhhz_frm",   "sp_cghhmx_frm",   "sp_cgjhhz_frm",     "sp_cgjhmx_frm",     "sp_cgjhrbb_frm",
        "sp_cgjhybb_frm",  "sp_cgjhzxmx_frm", "sp_cgjthhhz_frm",   "sp_cgjthhmx_frm",   "sp_cgjthhrbb_frm",
        "sp_cgjthhybb_frm", "sp_cgsqhz_frm",  "sp_cgsqmx_frm",     "sp_cgsqzxmx_frm",   "sp_cgthhz_frm",
        "sp_cgthmx_frm",   "sp_spcgjgfxb_frm", "sp_spcgjhfxb_frm", "sp_splscgjgb_frm"};
    QSet<QString> marking, declared;
    for (const qv::reports::ReportDecl &d : qv::reports::declaredReports()) {
        declared << d.name;
        if (d.rowSelectOnClick)
            marking << d.name;
    }
    EXPECT_TRUE(declared.contains(purchase));
    QStringList got(marking.cbegin(), marking.cend()), want(purchase.cbegin(), purchase.cend());
    got.sort();
    want.sort();
    EXPECT_EQ(got, want);
}

// --- typing into the lines of a document ------------------------------------------------

class DocumentLinesTyping : public GridFrameRules {
protected:
    /// A new 采购进货 window, shown, with the lines G1 and G2, the second current.
    std::unique_ptr<Tsp_cgjhgladd_frm> receiptWithTwoLines()
    {
        auto w = qvtest::addWindow<Tsp_cgjhgladd_frm>(rec());
        w->resize(1200, 700);
        w->show();
        qvtest::pump();
        for (const char *code : {"G1", "G2"}) {
            w->lines()->codeBox()->setText(QString::fromLatin1(code));
            w->lines()->SpeedButton7Click();
        }
        EXPECT_EQ(w->lines()->lines()->recordCount(), 2) << rec().texts().join('|').toStdString();
        return w;
    }
    /// The key of `text` as the keyboard delivers it to `target`.
    static void type(QWidget *target, const QString &text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
        }
    }
};

// A key typed on a cell opens its editor with the typed text in place of the
// value, in a pick-list column as in any other.
TEST_F(DocumentLinesTyping, TypingReplacesTheValueOfAPickListCellAsOfAnyOther)
{
    auto w = receiptWithTwoLines();
    DataGrid *grid = w->lines()->grid();
    qv::Dataset *ds = grid->dataset();
    const struct {
        const char *field;
        const char *typed;
        const char *stored; ///< as the cell shows it then
    } cases[] = {{"spdwmc", "箱", "箱"}, {"sl", "7", "7.00"}, {"bz", "急", "急"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        ds->moveTo(0);
        grid->setFocus();
        grid->setCurrentColumn(grid->columnByField(QString::fromLatin1(c.field))->index());
        ASSERT_FALSE(grid->cellText(0, grid->currentColumnIndex()).isEmpty() && QLatin1String(c.field) != "bz");
        type(grid, QString::fromUtf8(c.typed));
        QWidget *editor = grid->openEditor();
        ASSERT_NE(editor, nullptr);
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.typed));
            combo->hidePopup();
        } else {
            EXPECT_EQ(qobject_cast<QLineEdit *>(editor)->text(), QString::fromUtf8(c.typed));
        }
        EXPECT_TRUE(grid->commitEditor());
        EXPECT_TRUE(w->lines()->commitPendingEdit());
        EXPECT_EQ(ds->text(QString::fromLatin1(c.field)), QString::fromUtf8(c.stored));
    }
}

// The goods view beside the lines shows the goods of the line the cursor
// stands on, also when it leaves a line just typed into by ↑.
TEST_F(DocumentLinesTyping, TheGoodsViewFollowsTheCursorOffALineJustTyped)
{
    cur_sz.spxjl = 1;
    auto w = receiptWithTwoLines();
    DataGrid *grid = w->lines()->grid();
    auto *view = w->findChild<Tsp_sp01_frm *>(QStringLiteral("sp_sp01_frm1"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(grid->dataset()->currentRow(), 1);
    grid->setFocus();
    grid->setCurrentColumn(grid->columnByField(QStringLiteral("sl"))->index());
    for (const Qt::Key leave : {Qt::Key_Up, Qt::Key_Down}) {
        SCOPED_TRACE(leave == Qt::Key_Up ? "up" : "down");
        const int from = grid->dataset()->currentRow();
        type(grid, QStringLiteral("6"));
        ASSERT_NE(grid->openEditor(), nullptr);
        QTest::keyClick(grid->openEditor(), leave);
        qvtest::pump();
        ASSERT_NE(grid->dataset()->currentRow(), from) << rec().texts().join('|').toStdString();
        EXPECT_EQ(view->Edit1->text(), grid->dataset()->str(QStringLiteral("spbh")));
        EXPECT_EQ(grid->dataset()->valueAt(from, grid->dataset()->fieldIndex(QStringLiteral("sl"))).toDouble(), 6);
    }
}

// After 保存 the lines take no typing: the edit buttons leave the screen at
// once, not at the next repaint.
TEST_F(DocumentLinesTyping, SavingTakesTheEditButtonsOffTheScreen)
{
    auto w = receiptWithTwoLines();
    for (const qv::docs::HeaderField &f : w->config().fields)
        if (f.kind == qv::docs::FieldKind::Register && !f.codeColumn.isEmpty()) {
            w->setHeaderValue(f.column, QStringLiteral("主仓库")); // the warehouse
            break;
        }
    DataGrid *grid = w->lines()->grid();
    grid->dataset()->moveTo(0);
    const QModelIndex other = grid->gridModel()->index(1, grid->columnByField(QStringLiteral("spbh"))->index());
    const QRect button = grid->editButtonRect(other);
    ASSERT_FALSE(button.isEmpty());
    // what the screen shows of the button's place: the window's backing store
    auto onScreen = [&] {
        const QPoint at = grid->viewport()->mapTo(w.get(), button.topLeft());
        return w->screen()->grabWindow(w->winId(), at.x(), at.y(), button.width(), button.height()).toImage();
    };
    qvtest::pump();
    const QImage before = onScreen();
    w->SpeedButton2Click();
    qvtest::pump();
    ASSERT_TRUE(grid->isReadOnly()) << rec().texts().join('|').toStdString();
    EXPECT_TRUE(grid->editButtonRect(other).isEmpty());
    const QImage after = onScreen();
    EXPECT_NE(after, before);
    // the place shows what a fresh painting of the cell shows
    EXPECT_EQ(after.convertToFormat(QImage::Format_RGB32),
              grid->viewport()->grab(button).toImage().convertToFormat(QImage::Format_RGB32));
}

} // namespace

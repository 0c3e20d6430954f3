// Two rules every grid keeps, checked over real windows. A read-only grid's
// cell text can be selected and copied: a click opens a read-only editor on
// the cell (a document list and its lines grid, a picker, a report window).
// An edit button stands in its column's cell of every row: one click on the
// button of a row that is not current makes that row current and runs the
// column's action (a document's goods-number ellipsis, the goods window's
// attribute list and calendar).
#include "goods/goods_fixture.h"
#include "support/ui.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_list_window.h"
#include "partners/sp_wldw.h"
#include "platform/grid/datagrid.h"
#include "purchase/sp_cgjhgl.h"
#include "reports/report_registry.h"
#include "reports/report_window.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

void qv_register_purchase_windows();

namespace {

using qv::DataGrid;

class GridFrameRules : public GoodsFixture {
protected:
    void SetUp() override
    {
        GoodsFixture::SetUp();
        cur_user = {QStringLiteral("00000"), QStringLiteral("管理员"), QString()};
        cur_sz.spxjl = 0; // no goods view beside the grids
        cur_sz.je = QStringLiteral("0.00");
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

struct ReadOnlyGridCase {
    const char *name;
    /// Opens the window shown; `grid` is the read-only grid to click in.
    std::function<std::unique_ptr<QWidget>(GridFrameRules &, DataGrid *&grid)> open;
    const char *field; ///< the column clicked
};

const ReadOnlyGridCase kReadOnlyGrids[] = {
    {"采购进货管理: the documents",
     [](GridFrameRules &, DataGrid *&grid) {
         auto w = std::make_unique<Tsp_cgjhgl_frm>();
         grid = w->findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
         return std::unique_ptr<QWidget>(std::move(w));
     },
     "djbh"},
    {"采购进货管理: the lines",
     [](GridFrameRules &, DataGrid *&grid) {
         auto w = std::make_unique<Tsp_cgjhgl_frm>();
         grid = w->findChild<DataGrid *>(QStringLiteral("DBGridEh2"));
         return std::unique_ptr<QWidget>(std::move(w));
     },
     "spmc"},
    {"往来单位选择",
     [](GridFrameRules &, DataGrid *&grid) {
         auto w = std::make_unique<Tsp_wldwselect_frm>();
         grid = w->findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
         return std::unique_ptr<QWidget>(std::move(w));
     },
     "wldwmc"},
    {"采购进货明细表",
     [](GridFrameRules &, DataGrid *&grid) {
         qv::reports::ReportDecl decl;
         for (const qv::reports::ReportDecl &d : qv::reports::declaredReports())
             if (d.name == QLatin1String("sp_cgjhmx_frm"))
                 decl = d;
         auto w = std::make_unique<qv::reports::ReportWindow>(decl);
         w->reopen(decl.statement(QString())); // every line
         grid = w->DBGridEh1;
         return std::unique_ptr<QWidget>(std::move(w));
     },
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

} // namespace

// Windows that save from a button while a cell of their grid is being typed:
// the text typed (or picked from the cell's list), its editor still open, is
// what the click on the save button stores.
#include "goods/barcode_fixture.h"

#include "platform/grid/datagrid.h"
#include "pos/pos_shifts.h"
#include "pos/sp_posjbadd.h"
#include "shell/sp_xslsz.h"
#include "stock/sp_sppdgladd_cpdqdrsz.h"
#include "stock/stocktake_scanner.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

/// The cell a case types into and the button it clicks.
struct OpenEditorTarget {
    // The window returned may be a fixture window or one held by owned; the test waits for it to
    // be exposed and makes it active before typing.
    QWidget *window = nullptr;
    // Null when an opener failed and returned an empty target; the tests assert on it first and
    // print the messages recorded so far.
    qv::DataGrid *grid = nullptr;
    int row = 0;
    // Dataset field whose grid column holds the cell; typeInto looks the column up by this name.
    QString field;
    QAbstractButton *save = nullptr;
};

// Declared ahead because OpenEditorCase holds a pointer to one of its member functions, while the
// fixture itself needs OpenEditorCase complete as its parameter type.
class OpenEditorSave;

struct OpenEditorCase {
    const char *name;
    // Called on the running fixture after SetUp, so it can rely on the login and the three
    // attributes defined there.
    OpenEditorTarget (OpenEditorSave::*open)();
    const char *typed;  // "▼" and an item: picked from the cell's list through its button
    // Replies to the questions the save asks; handed over only after the typing, so that the
    // opening and the editing run without them.
    QList<bool> answers;
    // Exactly what the click may show, in order; an empty list means the save has to stay silent.
    QStringList messages;
    const char *query;  // the value stored
    const char *stored;
};

// GoogleTest finds this by argument type and prints the case name; otherwise a failure would dump
// the raw bytes of the struct.
void PrintTo(const OpenEditorCase &c, std::ostream *os) { *os << c.name; }

class OpenEditorSave : public BarcodeFixture, public ::testing::WithParamInterface<OpenEditorCase> {
public:
    void SetUp() override
    {
        BarcodeFixture::SetUp();
        cur_sz.je = QStringLiteral("0.00");
        // The order of these definitions matters: the cases address the attributes by grid row,
        // colour in row 0, date in row 1, weight in row 2.
        define(QStringLiteral("zd0001"), QStringLiteral("颜色"), QStringLiteral("文字(100以内)"), kTssxGoods,
               QStringLiteral("Y"), QStringLiteral("红色\n绿色"));
        define(QStringLiteral("zd0002"), QStringLiteral("保质期"), QStringLiteral("日期"), kTssxGoods);
        define(QStringLiteral("zd0003"), QStringLiteral("重量"), QStringLiteral("数字"), kTssxGoods);
        // Each attribute value is stored in a column of sp_spb named after its definition, so the
        // columns must exist before a save. Goods already present get 红色, so SP0002 opens for
        // update with a colour stored.
        qv::execScript(db(), QStringLiteral("alter table sp_spb add column zd0001 citext, add column zd0002 timestamp(3),"
                                            " add column zd0003 numeric;"
                                            "update sp_spb set zd0001 = '红色';"));
        login();
    }
    void TearDown() override
    {
        // The window goes while the datasets it points to are still alive. Members are destroyed
        // in reverse order of declaration, so left to the destructor, shifts and hostRows would
        // die before owned.
        owned.reset();
        BarcodeFixture::TearDown();
    }

    // --- the windows, each opened and shown as the operator finds it --------------------------

    /// 商品信息 添加 (the attribute tab), 颜色 already chosen.
    OpenEditorTarget goodsAdd()
    {
        open(QStringLiteral("add"));
        fillHeader(QStringLiteral("新品"));
        // The colour is set and posted through the dataset, not typed, so the date in row 1 is the
        // one cell whose editor is open at the click.
        win->ClientDataSet44->moveTo(0);
        win->ClientDataSet44->edit();
        win->ClientDataSet44->setValue(QStringLiteral("zdnr"), QStringLiteral("红色"));
        win->ClientDataSet44->post();
        return goodsTarget(1);
    }
    /// 商品信息 添加 with 颜色 still empty.
    OpenEditorTarget goodsAddNoColour()
    {
        open(QStringLiteral("add"));
        fillHeader(QStringLiteral("新品"));
        // Row 0 is the colour, the attribute defined with a list of items, which the case picks by
        // the cell's button.
        return goodsTarget(0);
    }
    /// 商品信息 修改 of SP0002.
    OpenEditorTarget goodsUpdate()
    {
        open(QStringLiteral("update"), goodsRows(QStringLiteral("SP0002")));
        return goodsTarget(2);
    }
    // All attributes share the value column zdnr, one attribute to a row, so the row alone decides
    // which column of sp_spb the typed text ends up in.
    OpenEditorTarget goodsTarget(int row)
    {
        // The grid's page is brought to the front, since a grid on a hidden page can take neither
        // the focus nor the clicks.
        win->Ribsetpage->setCurrentWidget(win->TabSheet1);
        return {win, win->DBGridEh44, row, QStringLiteral("zdnr"), win->SpeedButton1};
    }

    /// 交班 of a shift that took 115 in cash.
    OpenEditorTarget handover()
    {
        // Trims the payment kinds and creates the shop and shift that the opened shift and the
        // sale below refer to.
        qv::execScript(db(), QStringLiteral(
            "delete from sp_pos_sklbb where sklb not in ('现金', '更多收款');"
            "insert into sp_sdxxb (sdbh, sdmc, sdty) values ('S1', '一店', 'N');"
            "insert into sp_bcmcb (bcmc, kssj, jssj) values ('早班', '08:00', '14:00');"));
        qv::pos::openShift(db(), {"S1", "一店", "01", QDate(2025, 2, 10), "早班", "", "", "5"},
                           qv::pos::ShiftScope::AllPos);
        // The sale carries the same shop, till, date and shift name as the shift opened above,
        // which is what ties its 115 in cash to that shift.
        qv::execScript(db(), QStringLiteral(
            "insert into sp_posb (djbh, sdbh, posjh, bcrq, bcmc, sfsh) values ('XP1', 'S1', '01', '2025-02-10', '早班', 'Y');"
            "insert into sp_posskb (djbh, sklb, je, ys) values ('XP1', '现金', 115, 115);"));
        // Newest first, so the shift just opened is the row the dataset starts on. The window
        // keeps a pointer to this member, which therefore has to outlive it.
        shifts.open(db(), QStringLiteral("select * from sp_poskbb order by id desc"));
        auto *w = new Tsp_posjbadd_frm;
        owned.reset(w);
        w->ADOQuery_gd_temp = &shifts;
        // A refusal ends in an empty target, and the test then stops with the messages the window
        // gave.
        if (!w->FormShow())
            return {};
        w->show();
        // The row of the cash line is looked up instead of assumed, as it depends on the order in
        // which the window lists the payment kinds.
        w->ClientDataSet1.locate(QStringLiteral("sklb"), {QStringLiteral("现金")});
        // The field is left empty here; handoverCount and handoverReason fill it in, sharing the
        // rest of the setup.
        return {w, w->DBGridEh1, w->ClientDataSet1.currentRow(), QString(), w->SpeedButton1};
    }
    // Types the counted amount; the case enters 100 against the 115 taken, so a stored 100 can
    // only come from the cell.
    OpenEditorTarget handoverCount()
    {
        OpenEditorTarget t = handover();
        t.field = QStringLiteral("ss");
        return t;
    }
    // Types the reason text on the same cash line, with the counted amount left as the window
    // filled it.
    OpenEditorTarget handoverReason()
    {
        OpenEditorTarget t = handover();
        t.field = QStringLiteral("cyyy");
        return t;
    }

    /// 网格列 over a window's grid of two columns.
    OpenEditorTarget gridColumns()
    {
        hostRows.addField(QStringLiteral("spmc"), qv::FieldType::String);
        hostRows.addField(QStringLiteral("sl"), qv::FieldType::Float);
        hostRows.createDataset();
        auto *host = new QWidget;
        // Owning the host is enough: the grid and the dialog are its children and are deleted with
        // it.
        owned.reset(host);
        hostGrid = new qv::DataGrid(host);
        hostGrid->setDataset(&hostRows);
        hostGrid->addColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 100);
        hostGrid->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60);
        auto *dlg = new Tsp_xslsz_frm(host);
        // The host is never shown, and a plain child of a hidden parent stays hidden too; the
        // window flag lets the dialog appear by itself.
        dlg->setWindowFlag(Qt::Window);
        dlg->DBGridEh33 = hostGrid;
        dlg->jmbh = QStringLiteral("sp_test_frm");
        dlg->jmmc = QStringLiteral("测试");
        dlg->show();
        // Row 0 stands for the first column of the host grid, spmc, whose width starts at 100.
        return {dlg, dlg->DBGridEh1, 0, QStringLiteral("zdkd"), dlg->SpeedButton_ok};
    }

    /// 条码信息 添加 with a line of SP0001 whose barcode is typed.
    OpenEditorTarget barcodes()
    {
        openEdit(QStringLiteral("add"));
        edit->show();
        qv::Dataset &ds = edit->ClientDataSet1;
        // The line is posted with its goods number first, so the barcode is the only thing still
        // uncommitted when the save button is clicked.
        ds.append();
        ds.setValue(QStringLiteral("spbh"), QStringLiteral("SP0001"));
        if (!edit->postLine())
            return {};
        return {edit, edit->DBGridEh1, 0, QStringLiteral("sptxm"), edit->SpeedButton1};
    }

    /// 从盘点枪导入设置: the file's column of 盘点数量 typed.
    OpenEditorTarget scannerImport()
    {
        auto *w = new Tsp_sppdgladd_cpdqdrsz_frm;
        owned.reset(w);
        if (!w->loaded())
            return {};
        w->Edit20->setText(QStringLiteral("scan"));
        w->ComboBox1->setCurrentText(qv::stock::kScannerText);
        w->Edit181->setText(m_home);
        w->ComboBox2->setCurrentText(QStringLiteral("|"));
        qv::Dataset *ds = w->ClientDataSet1;
        // The goods number is given file column 1 and posted, so the typed 2 for pdsl is the only
        // pending change in the grid.
        ds->locate(QStringLiteral("lbh"), {QStringLiteral("spbh")});
        ds->edit();
        ds->setValue(QStringLiteral("wjddjl"), 1);
        ds->post();
        // Moves to the line of pdsl, so that currentRow below yields the row to type into.
        ds->locate(QStringLiteral("lbh"), {QStringLiteral("pdsl")});
        w->show();
        // The button is fetched by object name; a null result is caught by the test's check of
        // save.
        return {w, w->DBGridEh1, ds->currentRow(), QStringLiteral("wjddjl"),
                w->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))};
    }

    /// Types `typed` into the target's cell, or picks it from the cell's
    /// list, and leaves the editor open.
    void typeInto(const OpenEditorTarget &t, const QString &typed)
    {
        // The ASSERT macros need a function returning void, and a failed one leaves only this
        // helper: the calling test goes on with the failure recorded.
        const QModelIndex cell = t.grid->gridModel()->index(t.row, t.grid->columnByField(t.field)->index());
        t.grid->setFocus();
        t.grid->setCurrentIndex(cell);
        // A grid may refuse to move, for instance when the row being left cannot be posted; typing
        // would then land in the wrong cell.
        ASSERT_EQ(t.grid->currentIndex(), cell);
        if (typed.startsWith(QStringLiteral("▼"))) {
            // The rectangle is in viewport coordinates, hence the click on the viewport; an empty
            // one means the cell offers no button.
            const QRect button = t.grid->editButtonRect(cell);
            ASSERT_FALSE(button.isEmpty());
            QTest::mouseClick(t.grid->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
            // The one click on the button has to both open the editor and drop its list down.
            auto *combo = qobject_cast<QComboBox *>(t.grid->openEditor());
            ASSERT_NE(combo, nullptr);
            ASSERT_TRUE(combo->view()->isVisible());
            // mid(1) drops the marker, so "▼绿色" looks for 绿色; findText gives -1 when the list
            // lacks the item.
            const int item = combo->findText(typed.mid(1));
            ASSERT_GE(item, 0);
            QAbstractItemView *list = combo->view();
            // The item is clicked as a user would do it, not set through the combo, so the grid's
            // own handling of a pick is exercised as well.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualRect(list->model()->index(item, 0)).center());
            EXPECT_FALSE(list->isVisible());
            EXPECT_EQ(combo->currentText(), typed.mid(1));
        } else {
            t.grid->edit(cell);
            QWidget *editor = t.grid->openEditor();
            QLineEdit *line = qobject_cast<QLineEdit *>(editor);
            // A cell with a list is edited through a combo box, whose inner line edit takes the
            // text; it is null for a combo that is not editable, which the next check catches.
            if (auto *combo = qobject_cast<QComboBox *>(editor))
                line = combo->lineEdit();
            ASSERT_NE(line, nullptr);
            // With the old value selected the typed text replaces it; otherwise 123 would be added
            // to the existing 100.
            line->selectAll();
            // QTest types ASCII only: a Chinese text comes as an input method commits it
            if (std::all_of(typed.begin(), typed.end(), [](QChar ch) { return ch.unicode() < 128; }))
                QTest::keyClicks(line, typed);
            else
                line->insert(typed);
            // a list that drops down by itself is closed again, the typed text kept
            QCoreApplication::processEvents();
            // An open popup would take the click meant for the save button.
            if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->view()->isVisible())
                combo->hidePopup();
            EXPECT_EQ(line->text(), typed);
        }
        // If the editor had closed, the value would already be committed and the click on the
        // button would prove nothing.
        EXPECT_NE(t.grid->openEditor(), nullptr) << "the editor stays open";
    }

    // Stays null in the goods and barcode cases, whose windows belong to the base fixture.
    std::unique_ptr<QWidget> owned; ///< a window the case opens itself
    // Rows behind the handover window, which only points to them.
    qv::Dataset shifts;
    qv::Dataset hostRows;
    // Not owned here: the host widget held by owned deletes it.
    qv::DataGrid *hostGrid = nullptr;
};

TEST_P(OpenEditorSave, TheClickStoresWhatTheCellShows)
{
    const OpenEditorCase &c = GetParam();
    const OpenEditorTarget t = (this->*c.open)();
    ASSERT_NE(t.grid, nullptr) << rec().texts().join('|').toStdString();
    ASSERT_NE(t.save, nullptr);
    // Focus and mouse events are dependable only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.window));
    QApplication::setActiveWindow(t.window);
    // Drops what opening the window recorded, so that the comparison below covers the typing and
    // the click alone.
    rec().clear();
    typeInto(t, QString::fromUtf8(c.typed));
    rec().answers = c.answers;
    // The click comes straight after the typing, without Enter, Tab or a change of cell that would
    // commit the text beforehand.
    QTest::mouseClick(t.save, Qt::LeftButton);
    EXPECT_EQ(rec().texts(), c.messages);
    // Read back from the database, not from the grid, so a value that is merely displayed does not
    // pass. Both sides are compared as text.
    EXPECT_EQ(qv::scalar(db(), QString::fromUtf8(c.query)).toString(), QString::fromUtf8(c.stored));
}

// Asked after a goods or barcode save; those cases answer false, so the window does not go on to
// another entry.
const QString kMoreGoods = QStringLiteral("还要添加数据吗?");

// Each case pairs a typed text with the query that finds it again. GridColumnWidth types 123 over
// the width of spmc and expects it padded inside the stored text, as spmc/001231; ScannerColumn
// types 2 and expects 盘点数量/2. The lambda at the end names the tests after the cases, so those
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, OpenEditorSave,
    ::testing::Values(
        OpenEditorCase{"GoodsDateAttribute", &OpenEditorSave::goodsAdd, "2025-01-01", {false}, {kMoreGoods},
                       "select to_char(zd0002, 'YYYY-MM-DD') from sp_spb where spmc = '新品'",
                       "2025-01-01"},
        OpenEditorCase{"GoodsListAttributePicked", &OpenEditorSave::goodsAddNoColour, "▼绿色", {false}, {kMoreGoods},
                       "select zd0001 from sp_spb where spmc = '新品'", "绿色"},
        OpenEditorCase{"GoodsNumberAttributeUpdated", &OpenEditorSave::goodsUpdate, "2.5", {}, {},
                       "select zd0003 from sp_spb where spbh = 'SP0002'", "2.5"},
        OpenEditorCase{"HandoverCountedAmount", &OpenEditorSave::handoverCount, "100", {}, {qv::pos::kHandedOver},
                       "select ss from sp_poskbmxb where sklb = '现金'", "100"},
        OpenEditorCase{"HandoverReason", &OpenEditorSave::handoverReason, "少收", {}, {qv::pos::kHandedOver},
                       "select cyyy from sp_poskbmxb where sklb = '现金'", "少收"},
        OpenEditorCase{"GridColumnWidth", &OpenEditorSave::gridColumns, "123", {}, {},
                       "select split_part(nr, ';', 2) from sp_jmwgxslb where jmbh = 'sp_test_frm'", "spmc/001231"},
        OpenEditorCase{"Barcode", &OpenEditorSave::barcodes, "B77", {false}, {kMoreGoods},
                       "select sptxm from sp_sp_sptxmb where spbh = 'SP0001'", "B77"},
        OpenEditorCase{"ScannerColumn", &OpenEditorSave::scannerImport, "2", {}, {QStringLiteral("数据保存成功!")},
                       "select sz from sp_kdszb where gjz like 'sppdgladd_cpdqdrsz_wgl%' and mc = 'pdsl'", "盘点数量/2"}),
    [](const ::testing::TestParamInfo<OpenEditorCase> &info) { return std::string(info.param.name); });

} // namespace

namespace {

/// A window that discards: a cell typed, its editor open, and the button
/// that closes without saving.
struct DiscardCase {
    const char *name;
    OpenEditorTarget (OpenEditorSave::*open)();
    // Object name of the button, looked up among the window's children.
    const char *discardButton;
    const char *typed;
    // When true, the test first tries to leave the row, sees the refusal, and only then clicks the
    // button.
    bool refusedFirst; ///< the typed text is refused as the row is left first
    const char *query; ///< what stays stored
    const char *stored;
};

void PrintTo(const DiscardCase &c, std::ostream *os) { *os << c.name; }

// Gives the plain test its own suite while reusing the windows and typeInto. Its cases run in a
// loop, so GetParam, which has no value here, must not be called.
class OpenEditorDiscard : public OpenEditorSave {};

/// Buttons that close without saving (退出, 取消) leave the open cell editor
/// uncommitted: nothing is told, nothing stored, the window closes; a text
/// refused once as the row was left is not refused a second time.
TEST_F(OpenEditorDiscard, ADiscardingButtonLeavesTheOpenEditorUncommitted)
{
    // The three widths cover a number that is too large, a text that is no number and a valid
    // value; even the valid 123 must not be stored. All cases share one database, so a row left by
    // one would also upset a later count on the same table.
    const DiscardCase cases[] = {
        {"GridColumnsRefusedWidth", &OpenEditorSave::gridColumns, "SpeedButton_cancel", "1000", true,
         "select count(*) from sp_jmwgxslb where jmbh = 'sp_test_frm'", "0"},
        {"GridColumnsNotANumber", &OpenEditorSave::gridColumns, "SpeedButton_cancel", "abc", false,
         "select count(*) from sp_jmwgxslb where jmbh = 'sp_test_frm'", "0"},
        {"GridColumnsWidth", &OpenEditorSave::gridColumns, "SpeedButton_cancel", "123", false,
         "select count(*) from sp_jmwgxslb where jmbh = 'sp_test_frm'", "0"},
        {"ScannerColumn", &OpenEditorSave::scannerImport, "SpeedButton2", "2", false,
         "select count(*) from sp_kdszb where gjz like 'sppdgladd_cpdqdrsz_wgl%' and mc = 'pdsl'", "0"},
    };
    for (const DiscardCase &c : cases) {
        // Adds the case name to failures inside the loop, which GoogleTest otherwise reports only
        // by line.
        SCOPED_TRACE(c.name);
        const OpenEditorTarget t = (this->*c.open)();
        ASSERT_NE(t.grid, nullptr) << rec().texts().join('|').toStdString();
        auto *discard = t.window->findChild<QAbstractButton *>(QString::fromLatin1(c.discardButton));
        ASSERT_NE(discard, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t.window));
        QApplication::setActiveWindow(t.window);
        rec().clear();
        typeInto(t, QString::fromUtf8(c.typed));
        if (c.refusedFirst) {
            // leaving the row posts it: refused, the row and its editor stay
            const QModelIndex other = t.grid->gridModel()->index(t.row + 1, t.grid->currentIndex().column());
            // Row 1 exists because the host grid has two columns. Moving there makes the grid post
            // row 0, where 1000 exceeds the limit of 999, so the current row must still be row 0
            // afterwards.
            t.grid->setCurrentIndex(other);
            qvtest::pump();
            EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("发生如下异常：\n列宽度不能大于999!")});
            EXPECT_EQ(t.grid->currentIndex().row(), t.row);
            // The first refusal is expected and removed here, so the empty list checked below
            // shows that the button did not bring it up again.
            rec().clear();
        }
        QTest::mouseClick(discard, Qt::LeftButton);
        // Lets pending events run, so a late message or a delayed close is seen by the checks.
        qvtest::pump();
        EXPECT_EQ(rec().texts(), QStringList()) << "nothing told";
        EXPECT_FALSE(t.window->isVisible()) << "closed";
        EXPECT_EQ(qv::scalar(db(), QString::fromUtf8(c.query)).toString(), QString::fromUtf8(c.stored));
        // The window is destroyed before the next case opens: gridColumns sets up hostRows again
        // before it replaces owned, and the old grid must no longer be attached by then.
        owned.reset();
    }
}

} // namespace

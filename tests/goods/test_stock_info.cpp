// The stock information window: totals over all warehouses per goods and
// per-warehouse attribute value, the per-warehouse tab with its trees, the
// query dialogs, the quantity filter, the colours by the stock limits and
// the rights.
#include "test_stock_fixture.h"

#include "goods/goods_line_picker.h"
#include "goods/sp_spkc.h"
#include "goods/stock_query_dialog.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>

// Adds the window under test and a way to answer its modal dialogs. Each test that needs the
// window creates it itself, so that user and rights can be set before the constructor runs.
class StockInfo : public StockFixture {
protected:
    void TearDown() override
    {
        // The window goes while the database and the globals of the base fixture still stand. In a
        // test that opened none, deleting the null pointer does nothing.
        delete win;
        StockFixture::TearDown();
    }
    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }
    /// Runs the dialog `open` shows with `fill` applied, then 确定.
    void query(const std::function<void()> &open, const std::function<void(qv::goods::StockQueryDialog *)> &fill)
    {
        // The hook is installed before open() because it has to answer while the dialog is being
        // shown, and it is cleared afterwards so that a later dialog does not get this fill.
        rec().onModal = [fill](QDialog *d) {
            auto *f = qobject_cast<qv::goods::StockQueryDialog *>(d);
            if (!f) {
                // ADD_FAILURE is used because the ASSERT macros return without a value and cannot
                // stand in a lambda that returns int.
                ADD_FAILURE() << "not a stock query dialog";
                return 0;
            }
            fill(f);
            f->SpeedButton1Click();
            return 0;
        };
        open();
        rec().onModal = nullptr;
    }
    Tsp_spkc_frm *win = nullptr;
};

TEST_F(StockInfo, TotalsPerGoodsAndAttributeAndPerWarehouse)
{
    win = new Tsp_spkc_frm;
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join(QLatin1Char('|')).toStdString();
    // Opened at creation: one row per goods and colour, summed over the warehouses.
    EXPECT_EQ(sorted(listing(win->ADOQuery1, "sumkcsl")),
              QStringList({"SP0001/红=6", "SP0001/蓝=3", "SP0002=11", "SP0003=1", "SP0004=0"}));
    // The second tab's query stays closed until its tab is shown. It then lists one row per stock
    // row: 4 in 总仓 and 3 in 分仓 make 7.
    EXPECT_FALSE(win->ADOQuery4.isOpen());
    win->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(win->ADOQuery4.recordCount(), 7);

    // The warehouse tree narrows the second tab; the category root selects every category.
    const QModelIndex warehouses = win->treeModel3.index(0, 0);
    ASSERT_EQ(win->treeModel3.rowCount(warehouses), 2);
    // The node is found by its text, so the order of the warehouses in the tree does not matter.
    for (int i = 0; i < 2; ++i)
        if (win->treeModel3.index(i, 0, warehouses).data().toString() == QStringLiteral("总仓"))
            win->TreeView3->setCurrentIndex(win->treeModel3.index(i, 0, warehouses));
    // The double click on the category tree also takes in the warehouse selected in TreeView3,
    // which is why selecting that node needs no event of its own.
    win->TreeView2DblClick();
    EXPECT_EQ(sorted(listing(win->ADOQuery4, "sumkcsl", true)),
              QStringList({"总仓:SP0001/红=4", "总仓:SP0001/蓝=3", "总仓:SP0002=4", "总仓:SP0004=0"}));
    win->TreeView3->setCurrentIndex(warehouses);
    win->TreeView2DblClick();
    EXPECT_EQ(win->ADOQuery4.recordCount(), 7);

    // Query dialogs: warehouse lists, an extra barcode, a malformed list.
    query([this] { win->SpeedButton2Click(); },
          [](qv::goods::StockQueryDialog *f) { f->ComboBox120->setCurrentText(QStringLiteral("/分仓/")); });
    // A name between slashes keeps only that warehouse, so the totals shrink to the stock of 分仓:
    // 2, 7 and 1.
    EXPECT_EQ(sorted(listing(win->ADOQuery1, "sumkcsl")), QStringList({"SP0001/红=2", "SP0002=7", "SP0003=1"}));
    query([this] { win->SpeedButton2Click(); },
          [](qv::goods::StockQueryDialog *f) {
              f->ComboBox120->setCurrentText(QString());
              f->Edit32->setText(QStringLiteral("0099"));
          });
    // "0099" is part of 770099, which is stored only in sp_sp_sptxmb. With the warehouse box
    // emptied the total covers both warehouses again: 4 + 7 = 11.
    EXPECT_EQ(listing(win->ADOQuery1, "sumkcsl"), QStringList({"SP0002=11"}));
    query([this] { win->SpeedButton12Click(); },
          [](qv::goods::StockQueryDialog *f) { f->ComboBox120->setCurrentText(QStringLiteral("\\总仓\\")); });
    // Backslashes around a name exclude that warehouse, leaving the three rows of 分仓.
    EXPECT_EQ(sorted(listing(win->ADOQuery4, "sumkcsl", true)),
              QStringList({"分仓:SP0001/红=2", "分仓:SP0002=7", "分仓:SP0003=1"}));
    query([this] { win->SpeedButton12Click(); },
          [](qv::goods::StockQueryDialog *f) { f->ComboBox120->setCurrentText(QStringLiteral("\\总仓")); });
    // Without its closing backslash the list is refused, and the three rows of the query before it
    // stay loaded.
    EXPECT_EQ(rec().texts(), QStringList({"仓库名称不规范!"}));
    EXPECT_EQ(win->ADOQuery4.recordCount(), 3);

    // The quantity filter works on the loaded rows; a reload switches it off.
    win->SpeedButton1Click();
    win->ComboBox1->setCurrentText(QStringLiteral("=0"));
    win->ComboBox1Change();
    EXPECT_EQ(listing(win->ADOQuery1, "sumkcsl"), QStringList({"SP0004=0"}));
    win->SpeedButton1Click();
    EXPECT_EQ(win->ADOQuery1.recordCount(), 5);
    // The box keeps its text although all five rows are back, so its text does not tell whether
    // the filter is active.
    EXPECT_EQ(win->ComboBox1->currentText(), QStringLiteral("=0"));
}

TEST_F(StockInfo, ColoursFollowTheStockLimitsAsShown)
{
    qv::Dataset rows;
    rows.addField(QStringLiteral("sumkcsl"), qv::FieldType::Float);
    rows.addField(QStringLiteral("spkcxx"), qv::FieldType::Float);
    rows.addField(QStringLiteral("spkcsx"), qv::FieldType::Float);
    rows.addField(QStringLiteral("spty"), qv::FieldType::String);
    rows.createDataset();
    struct Case {
        // The column limits is the colour expected when stock limits are applied, plain the one
        // when they are not.
        double qty, low, high;
        const char *spty, *format;
        QColor limits, plain;
    };
    // A default-constructed QColor is invalid and stands here for a row without a colour of its
    // own.
    const QColor none, green(Qt::darkGreen), blue(Qt::blue), red(Qt::red);
    const Case cases[] = {
        {9, 10, 0, "N", "0.00", green, none},
        {10, 10, 0, "N", "0.00", none, none},   // equal to the lower limit
        {15, 10, 0, "N", "0.00", none, none},   // an upper limit of 0 is none
        {15, 10, 12, "N", "0.00", blue, none},
        {9, 10, 12, "Y", "0.00", red, red},     // disabled goods win
        {9.6, 10, 0, "N", "0", none, none},     // shown as 10
        {9.6, 10, 0, "N", "0.00", green, none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.qty << " " << c.format);
        // The quantity is compared as this format shows it: 9.6 under "0" becomes 10 and is not
        // below the limit of 10, while under "0.00" it stays 9.6 and turns green.
        cur_sz.sl = QString::fromLatin1(c.format);
        rows.removeAll();
        rows.append();
        rows.setValue(QStringLiteral("sumkcsl"), c.qty);
        rows.setValue(QStringLiteral("spkcxx"), c.low);
        rows.setValue(QStringLiteral("spkcsx"), c.high);
        rows.setValue(QStringLiteral("spty"), QString::fromLatin1(c.spty));
        rows.post();
        EXPECT_EQ(qv::goods::stockRowColor(rows, 0, QStringLiteral("sumkcsl"), true), c.limits);
        EXPECT_EQ(qv::goods::stockRowColor(rows, 0, QStringLiteral("sumkcsl"), false), c.plain);
    }
}

TEST_F(StockInfo, RightsShowOnlyGrantedButtons)
{
    cur_user.czybh = QStringLiteral("00001");
    // Set before the window is created. Only the middle entry ends in _1.
    cur_user.czyqx = QStringLiteral("06c2f1z_0/06c2f2z_1/06c2f3z_0/");
    win = new Tsp_spkc_frm;
    // isHidden() tells whether the button itself was hidden; isVisible() would also be false for a
    // button whose window is not on screen.
    EXPECT_FALSE(win->SpeedButton1->isHidden());
    EXPECT_FALSE(win->SpeedButton12->isHidden());
    EXPECT_FALSE(win->SpeedButton3->isHidden()); // design is granted
    EXPECT_TRUE(win->N202->isVisible());
    EXPECT_FALSE(win->N201->isVisible());
    EXPECT_TRUE(win->SpeedButton4->isHidden());
    EXPECT_TRUE(win->SpeedButton_wgl2->isHidden());
    EXPECT_FALSE(win->SpeedButton_help->isHidden());
    EXPECT_FALSE(win->SpeedButton16->isHidden());
}

// The stock picker and the stock-alarm picker: the rows each lists, what
// each mode writes into the caller's lines, the stock price of price source
// "8", refusals, 连续选择 and the query dialogs.
#include "test_stock_fixture.h"

#include "goods/sp_kcbjselect.h"
#include "goods/sp_spkcselect.h"
#include "goods/stock_query_dialog.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeView>

class StockPickers : public StockFixture {
protected:
    void TearDown() override
    {
        delete sp_spkcselect_frm.data();
        delete sp_kcbjselect_frm.data();
        StockFixture::TearDown();
    }
    /// The stock picker as a caller in `mode` with warehouse `ck` opens it.
    Tsp_spkcselect_frm *stockPicker(int mode, const QString &ck)
    {
        target.warehouse = ck;
        target.mode = mode;
        Tsp_spkcselect_frm *p = spkcselectInstance();
        p->setTarget(callerTarget());
        p->FormShow();
        return p;
    }
    /// Puts the cursor on the stock row of warehouse, goods and colour.
    static bool standOn(qv::Dataset &rows, const QString &ckmc, const QString &spbh, const QString &colour = {})
    {
        for (int i = 0; i < rows.recordCount(); ++i) {
            rows.moveTo(i);
            if (rows.str(QStringLiteral("ckmc")) == ckmc && rows.str(QStringLiteral("spbh")) == spbh
                && rows.str(QStringLiteral("zd0001")) == colour)
                return true;
        }
        return false;
    }
};

TEST_F(StockPickers, StockPickerListsTheCallersWarehouseOrAll)
{
    Tsp_spkcselect_frm *p = stockPicker(1, QStringLiteral("总仓"));
    QStringList shown = listing(p->ADOQuery4, "kcsl", true);
    shown.sort();
    EXPECT_EQ(shown, QStringList({"总仓:SP0001/红=4", "总仓:SP0001/蓝=3", "总仓:SP0002=4", "总仓:SP0004=0"}));
    // A caller without a warehouse sees every stock row; each showing reads afresh.
    qv::execScript(db(), QStringLiteral("update sp_spkcb set kcsl = 6 where ckbh = '02' and spbh = 'SP0002'"));
    p = stockPicker(1, QString());
    EXPECT_EQ(p->ADOQuery4.recordCount(), 7);
    ASSERT_TRUE(standOn(p->ADOQuery4, QStringLiteral("分仓"), QStringLiteral("SP0002")));
    EXPECT_EQ(p->ADOQuery4.num(QStringLiteral("kcsl")), 6);
    // The category tree keeps the caller's warehouse and selects the node's subtree.
    p = stockPicker(1, QStringLiteral("分仓"));
    const QModelIndex root = p->treeModel.index(0, 0);
    ASSERT_TRUE(root.isValid());
    const QModelIndex drinks = p->treeModel.index(0, 0, root);
    ASSERT_TRUE(drinks.isValid());
    const QModelIndex fizzy = p->treeModel.index(0, 0, drinks);
    ASSERT_TRUE(fizzy.isValid());
    p->TreeView1->setCurrentIndex(fizzy);
    p->TreeView1DblClick();
    EXPECT_EQ(listing(p->ADOQuery4, "kcsl", true), QStringList({"分仓:SP0001/红=2"}));
    p->TreeView1->setCurrentIndex(root);
    p->TreeView1DblClick();
    EXPECT_EQ(p->ADOQuery4.recordCount(), 3);
}

TEST_F(StockPickers, EachModeWritesItsLineIntoTheCallersDataset)
{
    struct Case {
        int mode;
        const char *spbh, *colour, *rule, *headerZk, *sl;
        int linesAfter;
        const char *dj, *zk, *je;
    };
    const Case cases[] = {
        {1, "SP0001", "红", "3", "", "2", 1, "3.5", "0.9", "6.30"},   // the goods' own discount
        {1, "SP0001", "蓝", "4", "0.8", "2", 1, "3.5", "0.8", "5.60"}, // the header's discount first
        {1, "SP0004", "", "4", "0.9", "2", 1, "8", "1", "16.00"},      // never discounted
        {2, "SP0001", "红", "3", "", "2", 1, "3.5", "", "7.00"},       // no discount at all
        {2, "SP0002", "", "1", "", "2.004", 1, "3.333", "", "6.66"},   // 2.00 × 3.33
        {3, "SP0001", "红", "1", "", "2", 0, "", "", ""},              // a mode that writes nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.spbh << " " << c.colour);
        lines.removeAll();
        target.pricing.discountRule = QString::fromUtf8(c.rule);
        target.pricing.quantity = QString::fromUtf8(c.sl);
        header.setText(QString::fromUtf8(c.headerZk));
        Tsp_spkcselect_frm *p = stockPicker(c.mode, QStringLiteral("总仓"));
        ASSERT_TRUE(standOn(p->ADOQuery4, QStringLiteral("总仓"), QString::fromUtf8(c.spbh), QString::fromUtf8(c.colour)));
        p->SpeedButton55Click();
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(lines.recordCount(), c.linesAfter);
        if (c.linesAfter == 0)
            continue;
        EXPECT_EQ(lines.state(), qv::Dataset::Browse);
        EXPECT_EQ(at(0, "spbh"), QString::fromUtf8(c.spbh));
        EXPECT_EQ(at(0, "sl"), QString::fromUtf8(c.sl));
        EXPECT_EQ(at(0, "dj"), QString::fromUtf8(c.dj));
        EXPECT_EQ(at(0, "zk"), QString::fromUtf8(c.zk));
        EXPECT_EQ(at(0, "je"), QString::fromUtf8(c.je));
        EXPECT_EQ(at(0, "zd0001"), QString::fromUtf8(c.colour));
        EXPECT_EQ(at(0, "spdwmc"), QStringLiteral("个"));
        EXPECT_EQ(at(0, "kcsl"), QString()); // only a stocktake line carries the book quantity
    }
}

TEST_F(StockPickers, StocktakeLineTakesTheChosenStockRow)
{
    target.pricing.priceSource = QStringLiteral("6");
    Tsp_spkcselect_frm *p = stockPicker(4, QStringLiteral("总仓"));
    ASSERT_TRUE(standOn(p->ADOQuery4, QStringLiteral("总仓"), QStringLiteral("SP0001"), QStringLiteral("红")));
    p->SpeedButton55Click();
    ASSERT_EQ(lines.recordCount(), 1);
    const std::pair<const char *, const char *> expected[] = {
        {"dj", "3.5"},     {"kcsl", "4"},     {"pdsl", "4"},     {"sysl", "0"},      {"kcje", "14.00"},
        {"pdje", "14.00"}, {"syje", "0"},     {"qcje", "14.00"}, {"rkje", "17.50"},  {"ckje", "10.50"},
        {"zd0001", "红"},  {"sl", ""},        {"je", ""},
    };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(at(0, field), QString::fromUtf8(value)) << field;
}

// Price source "8" takes the stock cost of the caller's warehouse only: a
// caller without a warehouse, whose picker lists every warehouse's rows, gets
// no line priced from the row's warehouse (the cost lookup's refusal).
TEST_F(StockPickers, StockPriceComesFromTheCallersWarehouseOnly)
{
    target.pricing.priceSource = QStringLiteral("8");
    struct Case {
        const char *callerCk, *rowCk, *colour, *dj; ///< dj nullptr: no line
    };
    const Case cases[] = {
        {"总仓", "总仓", "红", "1.685714"}, // weighted over the goods' rows in 总仓
        {"", "分仓", "红", nullptr},        // no caller warehouse: refused, not 分仓's 2.4
        {"", "总仓", "蓝", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.callerCk) + "/" + c.rowCk);
        lines.removeAll();
        rec().clear();
        Tsp_spkcselect_frm *p = stockPicker(2, QString::fromUtf8(c.callerCk));
        ASSERT_TRUE(standOn(p->ADOQuery4, QString::fromUtf8(c.rowCk), QStringLiteral("SP0001"),
                            QString::fromUtf8(c.colour)));
        p->SpeedButton55Click();
        if (!c.dj) {
            EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("没有这个仓库:,取不到库存成本价!")});
            EXPECT_EQ(lines.recordCount(), 0);
            continue;
        }
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(lines.recordCount(), 1);
        EXPECT_EQ(at(0, "dj"), QString::fromUtf8(c.dj));
    }
}

TEST_F(StockPickers, RefusalsFailuresAndContinuousChoice)
{
    int closed = 0;
    Tsp_spkcselect_frm *p = stockPicker(1, QStringLiteral("无此仓"));
    QObject::connect(p, &QDialog::accepted, [&closed] { ++closed; });
    p->SpeedButton55Click();
    EXPECT_EQ(rec().texts(), QStringList({"没有选中数据!"}));
    rec().clear();

    p = stockPicker(1, QStringLiteral("分仓"));
    ASSERT_TRUE(standOn(p->ADOQuery4, QStringLiteral("分仓"), QStringLiteral("SP0003")));
    p->SpeedButton55Click();
    EXPECT_EQ(rec().texts().value(0), QStringLiteral("此商品信息已停用!"));
    EXPECT_EQ(lines.recordCount(), 0);

    // A quantity that is no number: the line goes, the picker stays open.
    target.pricing.quantity = QStringLiteral("abc");
    p->setTarget(callerTarget());
    ASSERT_TRUE(standOn(p->ADOQuery4, QStringLiteral("分仓"), QStringLiteral("SP0002")));
    p->SpeedButton55Click();
    EXPECT_EQ(rec().texts().value(1), QStringLiteral("添加商品信息时出现错误!"));
    EXPECT_EQ(lines.recordCount(), 0);
    EXPECT_EQ(lines.state(), qv::Dataset::Browse);

    // Ticked: lines accumulate and the picker stays; unticked: it closes after the line.
    target.pricing.quantity = QStringLiteral("1");
    p->setTarget(callerTarget());
    p->CheckBox1->setChecked(true);
    p->SpeedButton55Click();
    p->SpeedButton55Click();
    EXPECT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(closed, 0);
    p->CheckBox1->setChecked(false);
    p->CheckBox1Click();
    p->SpeedButton55Click();
    EXPECT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(qv::readIni(qv::dataFile(QStringLiteral("RedEZ.ini")), QStringLiteral("spkc"), QStringLiteral("bs")),
              QStringLiteral("0"));
    delete p;
    EXPECT_FALSE(spkcselectInstance()->CheckBox1->isChecked());
}

TEST_F(StockPickers, StockPickerQueryStartsWithTheCallersWarehouse)
{
    Tsp_spkcselect_frm *p = stockPicker(1, QStringLiteral("总仓"));
    QStringList seen;
    rec().onModal = [&](QDialog *d) {
        auto *f = qobject_cast<qv::goods::StockQueryDialog *>(d);
        if (!f) {
            ADD_FAILURE() << "not a stock query dialog";
            return 0;
        }
        EXPECT_EQ(f->ComboBox120->currentText(), QStringLiteral("总仓"));
        f->Edit32->setText(QStringLiteral("0099")); // an extra barcode of SP0002
        f->SpeedButton1Click();
        seen << listing(p->ADOQuery4, "kcsl", true);
        f->ComboBox120->setCurrentText(QStringLiteral("\\总仓\\"));
        f->SpeedButton1Click();
        seen << listing(p->ADOQuery4, "kcsl", true);
        f->ComboBox120->setCurrentText(QStringLiteral("总仓/"));
        f->SpeedButton1Click();
        return 0;
    };
    p->SpeedButton2Click();
    EXPECT_EQ(seen, QStringList({"总仓:SP0002=4", "分仓:SP0002=7"}));
    EXPECT_EQ(rec().texts(), QStringList({"仓库名称不规范!"}));
    EXPECT_EQ(p->ADOQuery4.recordCount(), 1); // the refused query left the rows alone
}

TEST_F(StockPickers, AlarmPickerListsGoodsBelowTheirLowerLimit)
{
    qv::execScript(db(), QStringLiteral(
        "insert into sp_spb (spbh, spmc, spdwmc, spflbh, spflmc, spkcxx, spsj) values"
        " ('SP0005', '无库存', '个', '00000001', '饮料', 5, 2), ('SP0006', '刚好', '个', '00000001', '饮料', 3, 2);"
        "insert into sp_spkcb (ckbh, spbh, kcsl) values ('01', 'SP0006', 3);"));
    target.mode = 1;
    target.warehouse.clear();
    Tsp_kcbjselect_frm *p = kcbjselectInstance();
    p->setTarget(callerTarget());
    p->FormShow();
    // 9 of 10 is listed, 11 of 10 is not, none of 5 is, 3 of 3 is not; the disabled goods is listed.
    EXPECT_EQ(listing(p->ADOQuery1, "sumkcsl"), QStringList({"SP0001=9", "SP0003=1", "SP0005=0"}));

    ASSERT_TRUE(p->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("SP0001")}));
    target.pricing.quantity = QStringLiteral("0");
    target.pricing.discountRule = QStringLiteral("3");
    p->setTarget(callerTarget());
    p->SpeedButton55Click();
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(at(0, "sl"), QStringLiteral("0")); // the caller's default, not the shortfall
    EXPECT_EQ(at(0, "dj"), QStringLiteral("3.5"));
    EXPECT_EQ(at(0, "zk"), QStringLiteral("0.9"));
    EXPECT_EQ(at(0, "je"), QStringLiteral("0.00"));
    ASSERT_TRUE(p->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("SP0003")}));
    p->SpeedButton55Click();
    EXPECT_EQ(rec().texts(), QStringList({"此商品信息已停用!"}));
    // Only mode 1 writes.
    target.mode = 2;
    p->setTarget(callerTarget());
    ASSERT_TRUE(p->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("SP0005")}));
    p->SpeedButton55Click();
    EXPECT_EQ(lines.recordCount(), 1);

    // Stock posted meanwhile: a later opening keeps the last list and its
    // row; 全部 reads the stock again.
    ASSERT_TRUE(p->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("SP0003")}));
    qv::execScript(db(), QStringLiteral("update sp_spkcb set kcsl = 8 where ckbh = '02' and spbh = 'SP0001'"));
    p->reject();
    p->FormShow();
    EXPECT_EQ(p->ADOQuery1.str(QStringLiteral("spbh")), QStringLiteral("SP0003")); // before listing moves the row
    EXPECT_EQ(listing(p->ADOQuery1, "sumkcsl"), QStringList({"SP0001=9", "SP0003=1", "SP0005=0"}));
    p->SpeedButton1Click();
    EXPECT_EQ(listing(p->ADOQuery1, "sumkcsl"), QStringList({"SP0003=1", "SP0005=0"}));

    rec().onModal = [&](QDialog *d) {
        auto *f = qobject_cast<qv::goods::StockQueryDialog *>(d);
        if (!f) {
            ADD_FAILURE() << "not a stock query dialog";
            return 0;
        }
        EXPECT_EQ(f->ComboBox120, nullptr);
        f->Edit22->setText(QStringLiteral("库存"));
        f->SpeedButton1Click();
        return 0;
    };
    p->SpeedButton2Click();
    EXPECT_EQ(listing(p->ADOQuery1, "sumkcsl"), QStringList({"SP0005=0"}));
    // The query's filter is kept too; the query dialog lasts one opening.
    ASSERT_NE(p->queryDialog(), nullptr);
    p->reject();
    EXPECT_EQ(p->queryDialog(), nullptr);
    p->FormShow();
    EXPECT_EQ(listing(p->ADOQuery1, "sumkcsl"), QStringList({"SP0005=0"}));
}

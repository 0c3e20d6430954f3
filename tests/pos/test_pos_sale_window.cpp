// The sale window on a real account set: opening and its refusals, rights,
// entry by barcode and goods number, the stock-info dialog, removing lines,
// the whole-order discount check, hot keys and closing; a sale paid through
// the window's payment-type button and hot key, the member card and a line
// edit under authorisation from its function buttons.
#include "pos_entry_script.h"
#include "pos_local_fixture.h"

#include "platform/core/password.h"
#include "platform/grid/datagrid.h"
#include "pos/pos_receipt.h"
#include "pos/pos_sale_dialogs.h"
#include "pos/sp_posxs.h"
#include "pos/sp_posxs_czydl.h"
#include "pos/sp_posxs_select.h"
#include "pos/sp_posxs_sk.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/localdb.h"
#include "shell/sp_report_services.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

class SaleWindowTest : public PosIdentityTest {
protected:
    void SetUp() override
    {
        PosIdentityTest::SetUp();
        qv::pos::registerSaleDialogs();
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.dj = QStringLiteral("0.##");
        cur_sz.jf_kyyzf_posb = QStringLiteral("N");
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓'), ('02', '二仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, sptxm, sppfj, spsj, spzk, spbdz, spty) values"
            " ('0120', '笔', '个', '690001', 8, 10, 0.8, 'N', 'N'),"
            " ('1200', '尺', '把', '690002', 4, 5, null, 'Y', 'N'),"
            " ('A12B', '本', '本', '690003', 2, 3, null, 'N', 'N'),"
            " ('X9', '旧', '个', '690009', 1, 1, null, 'N', 'Y');"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('0120', '777');"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', '0120', 40, 5), ('02', '1200', 9, 3);");
    }
    void setIdentity() { setCounterIdentity(); }
    void openShift() { openCounterShift(); }
    std::unique_ptr<Tsp_posxs_frm> ready()
    {
        setIdentity();
        openShift();
        return openWindow();
    }
    static void type(Tsp_posxs_frm &w, QLineEdit *box, const QString &text)
    {
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    static QString lineValue(Tsp_posxs_frm &w, int row, const char *field)
    {
        return w.ClientDataSet1.valueAt(row, w.ClientDataSet1.fieldIndex(QString::fromLatin1(field))).toString();
    }
};

TEST_F(SaleWindowTest, OpeningRefusesWithoutIdentityShiftOrNumber)
{
    {
        Tsp_posxs_frm w;
        EXPECT_FALSE(w.isOpened());
        EXPECT_EQ(rec().texts(), QStringList{"请先到POS设置界面设置POS销售需要的相关信息!"});
    }
    rec().clear();
    setIdentity();
    {
        Tsp_posxs_frm w;
        EXPECT_FALSE(w.isOpened());
        EXPECT_EQ(rec().texts(), QStringList{"本机POS无开班信息,请先到本机POS开班界面进行开班!"});
    }
    rec().clear();
    openShift();
    qv::exec(qv::conn(qv::kConnLocalPos), "drop table sp_pos_lshb");
    {
        Tsp_posxs_frm w;
        EXPECT_FALSE(w.isOpened());
        EXPECT_EQ(rec().texts(), QStringList{"生成POS单号时出现错误,请与供应商联系!"});
        // the refused window closes itself as soon as events run
        w.show();
        qvtest::pump();
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(SaleWindowTest, OpensOnTheOpenShiftWithANumberAndEmptyTotals)
{
    run("insert into sp_pos_kdszb (gjz, sz, cs, bt) values ('pos_zk', '3', '1', 'Y')");
    auto w = ready();
    EXPECT_EQ(w->Label101->text(), QStringLiteral("S1"));
    EXPECT_EQ(w->Label106->text(), QStringLiteral("01"));
    EXPECT_EQ(w->Label103->text(), QStringLiteral("2024-05-01"));
    EXPECT_EQ(w->Label113->text(), QStringLiteral("晚班"));
    EXPECT_EQ(w->Label114->text(), QStringLiteral("2024-05-02 02:00:00"));
    EXPECT_TRUE(w->Label300->text().startsWith(QStringLiteral("S101"))) << w->Label300->text().toStdString();
    EXPECT_EQ(w->Label254->text(), QStringLiteral("00"));
    EXPECT_EQ(w->Label255->text(), QStringLiteral("00.00"));
    EXPECT_EQ(w->pos_zk, QStringLiteral("3"));
    EXPECT_EQ(w->Label105->text(), QStringLiteral("管理员"));
    EXPECT_EQ(w->functionButtons.size(), 20);
    // the tool bar's buttons by the names their handlers bear
    const std::pair<const char *, const char *> tools[] = {
        {"SpeedButton1", "锁屏&S"},       {"SpeedButton3", "任务栏&A"}, {"SpeedButton5", "本班销售单&C"},
        {"SpeedButton7", "本班充值单&D"}, {"SpeedButton6", "打印&P"},   {"SpeedButton_wgl", "网格列&T"},
        {"SpeedButton_help", "帮助&H"},   {"SpeedButton2", "退出&Q"}};
    for (const auto &[name, caption] : tools) {
        auto *b = w->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << name;
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

TEST_F(SaleWindowTest, RightsDecidePrintDesignAndGridColumns)
{
    struct Case {
        const char *czybh, *rights;
        bool print, grid;
        QList<bool> entries;
    };
    const Case cases[] = {
        {"00000", "", true, true, {true, true, true, true, true, true}},
        {"00007", "05b3f6l1z_2/", true, false, {true, false, false, true, false, false}},
        {"00007", "05b3f6l3z_2/", false, true, {false, false, false, false, false, false}},
    };
    setIdentity();
    openShift();
    for (const Case &c : cases) {
        cur_user.czybh = QString::fromLatin1(c.czybh);
        cur_user.czyqx = QString::fromLatin1(c.rights);
        Tsp_posxs_frm w;
        ASSERT_TRUE(w.isOpened());
        EXPECT_EQ(!w.SpeedButton6->isHidden(), c.print) << c.rights;
        EXPECT_EQ(!w.SpeedButton_wgl->isHidden(), c.grid) << c.rights;
        QList<bool> entries;
        for (QAction *a : w.printMenu->actions())
            entries << a->isVisible();
        EXPECT_EQ(entries, c.entries) << c.rights;
    }
}

TEST_F(SaleWindowTest, BarcodesAndGoodsNumbersBecomePricedLines)
{
    run("insert into sp_pos_kdszb (gjz, sz, cs, bt) values ('pos_zk', '3', '1', 'Y')");
    auto w = ready();
    // an extra barcode finds its goods; the line keeps the scanned code
    type(*w, w->Edit202, QStringLiteral(" 777 "));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 1);
    EXPECT_EQ(lineValue(*w, 0, "spbh"), QStringLiteral("0120"));
    EXPECT_EQ(lineValue(*w, 0, "sptxm"), QStringLiteral("777"));
    EXPECT_DOUBLE_EQ(w->ClientDataSet1.valueAt(0, w->ClientDataSet1.fieldIndex("zk")).toDouble(), 0.8);
    EXPECT_DOUBLE_EQ(w->ClientDataSet1.valueAt(0, w->ClientDataSet1.fieldIndex("je")).toDouble(), 8.0);
    EXPECT_TRUE(w->Edit202->text().isEmpty());
    // three scans, three lines
    type(*w, w->Edit202, QStringLiteral("690001"));
    type(*w, w->Edit202, QStringLiteral("690001"));
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 3);
    EXPECT_EQ(w->Label254->text(), QStringLiteral("3"));
    EXPECT_EQ(w->Label255->text(), QStringLiteral("24.00"));
    // one match by goods number adds at once; goods without stock here are sold
    type(*w, w->Edit201, QStringLiteral("a12"));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 4);
    EXPECT_EQ(lineValue(*w, 3, "spbh"), QStringLiteral("A12B"));
    EXPECT_EQ(lineValue(*w, 3, "sptxm"), QStringLiteral("690003"));
    EXPECT_EQ(rec().texts(), QStringList{});
    // "12" finds 0120, 1200 and A12B: the dialog shows them with their stock here
    QStringList listed;
    QList<double> stock;
    rec().onModal = [&](QDialog *d) {
        auto *dlg = qobject_cast<Tsp_posxs_spkcselect_frm *>(d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return 0;
        EXPECT_EQ(w->hotKeyCount(), 0); // no hot key while a dialog is open
        for (int r = 0; r < dlg->ADOQuery1.recordCount(); ++r) {
            listed << dlg->ADOQuery1.valueAt(r, dlg->ADOQuery1.fieldIndex("spbh")).toString();
            stock << dlg->ADOQuery1.valueAt(r, dlg->ADOQuery1.fieldIndex("sumkcsl")).toDouble();
        }
        dlg->ADOQuery1.moveTo(1);
        EXPECT_TRUE(dlg->addposxs());
        return 1;
    };
    type(*w, w->Edit201, QStringLiteral("12"));
    rec().onModal = nullptr;
    EXPECT_EQ(listed, (QStringList{"0120", "1200", "A12B"}));
    EXPECT_EQ(stock, (QList<double>{40, 0, 0}));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 5);
    EXPECT_EQ(lineValue(*w, 4, "spbh"), QStringLiteral("1200"));
    EXPECT_DOUBLE_EQ(w->ClientDataSet1.valueAt(4, w->ClientDataSet1.fieldIndex("zk")).toDouble(),
                     1.0); // never discounted
}

// The sale grid follows the newest line at 1024 × 768 and 1366 × 768: each
// of 40 scans leaves its line current and whole in view, and 删行 removes the
// line in view, the one before it then current and in view.
TEST_F(SaleWindowTest, TheGridFollowsTheNewestLine)
{
    auto w = ready();
    auto inView = [&]() -> testing::AssertionResult {
        qv::DataGrid *g = w->DBGridEh1;
        const int row = w->ClientDataSet1.currentRow();
        if (g->currentIndex().row() != row)
            return testing::AssertionFailure() << "the grid's current row " << g->currentIndex().row()
                                               << ", the lines' " << row;
        const QRect r = g->visualRect(g->gridModel()->index(row, g->currentIndex().column()));
        if (r.top() < 0 || r.bottom() > g->viewport()->height())
            return testing::AssertionFailure() << "line " << row + 1 << " at y " << r.top() << ".." << r.bottom()
                                               << ", the grid's rows " << g->viewport()->height() << " high";
        return testing::AssertionSuccess();
    };
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        w->clearall();
        w->setGeometry(QRect(QPoint(0, 0), size));
        qvtest::pump();
        for (int i = 0; i < 40; ++i) {
            type(*w, w->Edit202, QStringLiteral("690001"));
            qvtest::pump();
            ASSERT_EQ(w->ClientDataSet1.recordCount(), i + 1);
            ASSERT_TRUE(inView()) << "scan " << i + 1;
        }
        w->SpeedButtonshClick(); // 删行: the last line, seen
        qvtest::pump();
        EXPECT_EQ(w->ClientDataSet1.recordCount(), 39);
        EXPECT_TRUE(inView());
    }
}

TEST_F(SaleWindowTest, UnknownAndStoppedGoodsAddNothing)
{
    auto w = ready();
    struct Case {
        bool barcode;
        const char *code, *message;
    };
    const Case cases[] = {
        {true, "000", "不存在这个条码000的商品信息!"},
        {false, "ZZ", "不存在这个商品编号ZZ的商品信息!"},
        {true, "690009", "此商品信息已停用!"},
        {false, "2_0", ""}, // "_" keeps its wildcard meaning: 1200 alone
    };
    for (const Case &c : cases) {
        rec().clear();
        QLineEdit *box = c.barcode ? w->Edit202 : w->Edit201;
        const int before = w->ClientDataSet1.recordCount();
        type(*w, box, QString::fromLatin1(c.code));
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(rec().texts(), message.isEmpty() ? QStringList{} : QStringList{message}) << c.code;
        EXPECT_EQ(w->ClientDataSet1.recordCount(), before + (message.isEmpty() ? 1 : 0)) << c.code;
        if (message.startsWith(QStringLiteral("不存在"))) {
            EXPECT_EQ(box->selectedText(), QString::fromLatin1(c.code));
        }
    }
}

// The stock-info dialog is made on the first entry: a stored layout that
// cannot be read says so and adds nothing, and the next entry makes it anew.
TEST_F(SaleWindowTest, AStockDialogThatCannotLoadItsLayoutAddsNothing)
{
    auto w = ready();
    run("alter table sp_jmwgxslb rename to sp_jmwgxslb_away");
    rec().clear();
    type(*w, w->Edit202, QStringLiteral("690001"));
    run("alter table sp_jmwgxslb_away rename to sp_jmwgxslb");
    EXPECT_EQ(rec().texts(), QStringList{"加载网格列时出现错误,可能是数据库连接中断引起的!"});
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);
    EXPECT_EQ(w->findChild<Tsp_posxs_spkcselect_frm *>(), nullptr);
    EXPECT_EQ(w->Edit202->selectedText(), QStringLiteral("690001"));

    rec().clear();
    type(*w, w->Edit202, QStringLiteral("690001"));
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 1);
}

TEST_F(SaleWindowTest, RemovingLinesTheSaleAndTheWholeOrderCheck)
{
    auto w = ready();
    type(*w, w->Edit202, QStringLiteral("690001"));
    // an activity's two batches of the same document
    const QList<QVariantMap> batch = {{{"spbh", "A12B"}, {"xslb", 1}, {"yd_djbh", "ZP1"}, {"sl", 1}, {"je", 0}},
                                      {{"spbh", "1200"}, {"xslb", 1}, {"yd_djbh", "ZP1"}, {"sl", 1}, {"je", 0}}};
    qv::pos::addSaleLineBatch(w->ClientDataSet1, batch);
    qv::pos::addSaleLineBatch(w->ClientDataSet1, batch);
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 5);
    w->ClientDataSet1.moveTo(2);
    w->runFunction(QStringLiteral("删行"));
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 3);
    EXPECT_EQ(lineValue(*w, 1, "yd_djbh"), QStringLiteral("ZP1"));
    // the whole-order discount and the member card only before the first line
    w->runFunction(QStringLiteral("整单折扣"));
    w->runFunction(QStringLiteral("会员卡"));
    w->runFunction(QStringLiteral("积分兑换"));
    EXPECT_EQ(rec().texts(),
              (QStringList{"整单折扣请在开单前操作!", "会员卡请在开单前操作!", "积分兑换只能用于有会员卡号的客户!"}));
    // 删单 asks; No keeps the sale, Yes starts the next one with a new number
    rec().clear();
    const QString number = w->Label300->text();
    rec().answers = {false};
    w->runFunction(QStringLiteral("删单"));
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 3);
    rec().answers = {true};
    w->runFunction(QStringLiteral("删单"));
    EXPECT_EQ(rec().texts(), (QStringList{"要删除这次的单据吗?", "要删除这次的单据吗?"}));
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);
    EXPECT_EQ(w->Label254->text(), QStringLiteral("00"));
    EXPECT_EQ(w->Label255->text(), QStringLiteral("00.00"));
    EXPECT_FALSE(w->Label300->text().isEmpty());
    EXPECT_NE(w->Label300->text(), number);
}

TEST_F(SaleWindowTest, HotKeysActOnlyWhileTheWindowIsActive)
{
    // Ctrl+P, set up for a function and for a payment type: the function keeps it
    run("update sp_pos_anszb set kjj = '16464', kjj_ch = 'Ctrl+P' where ansz = '删行';"
        "update sp_pos_sklbb set kjj = '16464', kjj_ch = 'Ctrl+P' where sklb = '现金'");
    auto w = ready();
    EXPECT_EQ(w->hotKeyCount(), 1);
    type(*w, w->Edit202, QStringLiteral("690001"));
    type(*w, w->Edit202, QStringLiteral("690002"));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 2);
    // another window in front: the key does nothing
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    qvtest::pump();
    w->HotKeyManager1HotKeyPressed(16464);
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 2);
    QApplication::setActiveWindow(w.get());
    qvtest::pump();
    w->HotKeyManager1HotKeyPressed(16464);
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 1);
    // the key itself, through the window's shortcut
    QTest::keyClick(w->Edit202, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);
    // a dialog opened from the window takes the keys away and gives them back
    qv::pos::registerSaleAction(QStringLiteral("挂单"), [](Tsp_posxs_frm &sale) {
        EXPECT_EQ(sale.hotKeyCount(), 0);
        throw std::runtime_error("dialog failed");
    });
    w->runFunction(QStringLiteral("挂单"));
    qv::pos::unregisterSaleAction(QStringLiteral("挂单"));
    EXPECT_EQ(w->hotKeyCount(), 1);
}

TEST_F(SaleWindowTest, DiscountsSwitchedOffHideTheirButtonsAndClosingAsks)
{
    run("insert into sp_pos_kdszb (gjz, sz, cs, bt) values ('pos_zk', '3', '0.5', 'N')");
    auto w = ready();
    EXPECT_EQ(w->pos_zk, QStringLiteral("1"));
    EXPECT_EQ(w->functionButtons.size(), 18);
    EXPECT_TRUE(w->Label207->isHidden());
    type(*w, w->Edit202, QStringLiteral("690001"));
    EXPECT_DOUBLE_EQ(w->ClientDataSet1.valueAt(0, w->ClientDataSet1.fieldIndex("zk")).toDouble(), 1.0);
    rec().answers = {false};
    w->close();
    qvtest::pump();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 1);
    EXPECT_EQ(rec().texts(), QStringList{"真的要退出POS销售吗?"});
    rec().answers = {true};
    w->close();
    qvtest::pump();
    EXPECT_FALSE(w->isVisible());
}

} // namespace

namespace {

TEST_F(SaleWindowTest, HandoverReminderShownOnceAfterElevenTicks)
{
    run("insert into sp_pos_kdszb (gjz, sz) values ('pos_jbsj', 'Y')");
    setIdentity();
    // a shift whose hand-over time has passed
    run("insert into sp_poskbb (sdbh, posjh, bcrq, bcmc, kssj, jssj)"
        " values ('S1', '01', '2024-05-01', '早班', '08:00:00', '14:00:00')");
    auto w = openWindow();
    w->Timer1->stop();
    EXPECT_EQ(w->str_jbts, QStringLiteral("Y"));
    // the showing ran one tick; nine more are still quiet
    for (int k = 0; k < 9; ++k)
        w->Timer1Timer();
    EXPECT_TRUE(rec().texts().isEmpty());
    w->Timer1Timer();
    w->Timer1Timer();
    EXPECT_EQ(rec().texts(), QStringList{"交班时间[2024-05-01 14:00:00]已到,请及时交班!"});
    for (int k = 0; k < 5; ++k)
        w->Timer1Timer();
    EXPECT_EQ(rec().texts().size(), 1);
    EXPECT_FALSE(w->Label100->text().isEmpty());
}

} // namespace

namespace {

QToolButton *buttonNamed(const QList<QToolButton *> &buttons, const QString &name)
{
    for (QToolButton *b : buttons)
        if (b->objectName() == name)
            return b;
    ADD_FAILURE() << "no button " << name.toStdString();
    return nullptr;
}

class SaleWindowPayTest : public SaleWindowTest {
protected:
    void SetUp() override
    {
        SaleWindowTest::SetUp();
        m_previousHost = qv::reportHost();
        run("insert into sp_spb (spbh, spmc, spdwmc, sptxm, sppfj, spsj, spbdz, spty, spcbj)"
            " values ('P1', '包', '个', '690875', 80, 87.5, 'Y', 'N', 50);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'P1', 10, 50);"
            "insert into sp_wldwb (wldwbh, wldwmc, pos_y, hykh, hydj) values ('C1', '甲', 'N', 'K1', '金卡');");
    }
    void TearDown() override
    {
        qv::setReportHost(m_previousHost);
        SaleWindowTest::TearDown();
    }
    /// Receipts of the window print to `pdf` from now on.
    void printTo(const QString &pdf)
    {
        m_printer.receiptPdfFile = pdf;
        qv::setReportHost(&m_printer);
    }
    /// Each amount typed into the payment-type entry dialog and confirmed in
    /// turn; the window's hot keys counted while it is open.
    void typeAmounts(Tsp_posxs_frm &w, QStringList amounts)
    {
        keysWhilePaying = -1;
        rec().onModal = [this, &w, amounts](QDialog *d) {
            auto *e = dynamic_cast<Tsp_posxs_sk_sklb_frm *>(d);
            if (!e)
                return int(QDialog::Rejected);
            keysWhilePaying = w.hotKeyCount();
            return qvtest::confirmAmounts(*e, amounts);
        };
    }
    QStringList lastSale(const Tsp_posxs_frm &w) const
    {
        return {w.Label251->text(), w.Label252->text(), w.Label253->text()};
    }

    int keysWhilePaying = -1;
    qv::ReportHost m_printer{nullptr};
    qv::ReportHost *m_previousHost = nullptr;
};

// The 现金 button: an empty sale is refused by the check before payment; a
// scanned 87.50 paid 50 is short and the entry dialog stays, 100 stores the
// sale approved with its cash row and stock, prints the receipt, shows the
// previous sale and begins the next one under a new number. The 现金 hot key
// pays the next sale directly; the window's keys are off while paying.
TEST_F(SaleWindowPayTest, CashByButtonThenByHotKeyStoresApprovedSales)
{
    run("update sp_pos_sklbb set kjj = '112', kjj_ch = 'F1' where sklb = '现金'");
    const QString pdf = qvtest::tempDir() + QStringLiteral("/window_sale.pdf");
    QFile::remove(pdf);
    auto w = ready();
    printTo(pdf);
    QApplication::setActiveWindow(w.get());
    qvtest::pump();
    EXPECT_EQ(w->hotKeyCount(), 1);
    QToolButton *cash = buttonNamed(w->paymentButtons, QStringLiteral("现金"));
    ASSERT_NE(cash, nullptr);

    cash->click();
    EXPECT_EQ(rec().texts(), QStringList{"空单不能收款!"});
    EXPECT_EQ(rec().modalClasses, QStringList());

    rec().clear();
    type(*w, w->Edit202, QStringLiteral("690875"));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 1);
    const QString first = w->Label300->text();
    typeAmounts(*w, {QStringLiteral("50"), QStringLiteral("100")});
    cash->click();
    EXPECT_EQ(rec().texts(), QStringList{"实收金额输入不足!"});
    EXPECT_EQ(keysWhilePaying, 0);
    EXPECT_EQ(w->hotKeyCount(), 1);
    EXPECT_EQ(rows("select sfsh || '|' || trim_scale(je) || '|' || posdh from sp_posb"),
              QStringList{"Y|87.5|" + first});
    EXPECT_EQ(rows("select sklb || trim_scale(je) || '/' || trim_scale(ys) || '/' || trim_scale(sje) || '/'"
                   " || trim_scale(zlje) from sp_posskb"),
              QStringList{"现金87.5/87.5/100/12.5"});
    EXPECT_EQ(rows("select trim_scale(kcsl)::text from sp_spkcb where spbh = 'P1'"), QStringList{"9"});
    EXPECT_EQ(lastSale(*w), (QStringList{"87.50", "100.00", "12.50"}));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);
    EXPECT_EQ(w->Label255->text(), QStringLiteral("00.00"));
    const QString second = w->Label300->text();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(second, first);
    EXPECT_TRUE(w->submitKey.isEmpty());

    // the hot key of 现金 pays the next sale directly
    rec().clear();
    type(*w, w->Edit202, QStringLiteral("690875"));
    typeAmounts(*w, {QStringLiteral("87.5")});
    QApplication::setActiveWindow(w.get());
    qvtest::pump();
    QTest::keyClick(w->Edit202, Qt::Key_F1);
    EXPECT_EQ(rec().modalClasses, QStringList{"Tsp_posxs_sk_sklb_frm"});
    EXPECT_EQ(w->posxs_dysk, QStringLiteral("Y"));
    EXPECT_EQ(keysWhilePaying, 0);
    EXPECT_EQ(w->hotKeyCount(), 1);
    EXPECT_EQ(rows("select posdh || '|' || trim_scale(je) from sp_posb order by id"),
              (QStringList{first + "|87.5", second + "|87.5"}));
    EXPECT_EQ(lastSale(*w), (QStringList{"87.50", "87.50", "0.00"}));
    EXPECT_NE(w->Label300->text(), second);
}

// A receipt printer this computer does not have: the sale is stored and the
// next one begins, and the cashier is told that the receipt did not print and
// why; nothing is sent to another printer in its place.
TEST_F(SaleWindowPayTest, AReceiptThatCannotPrintTellsTheCashierAndKeepsTheSale)
{
    auto w = ready();
    m_printer.receiptPrinter = QStringLiteral("无此小票打印机");
    qv::setReportHost(&m_printer);
    type(*w, w->Edit202, QStringLiteral("690875"));
    const QString number = w->Label300->text();
    typeAmounts(*w, {QStringLiteral("100")});
    buttonNamed(w->paymentButtons, QStringLiteral("现金"))->click();
    EXPECT_EQ(rec().texts(),
              QStringList{qv::pos::kMsgReceiptPrintFailed.arg(QStringLiteral("找不到打印机“无此小票打印机”"))});
    EXPECT_TRUE(rec().texts().constFirst().contains(QStringLiteral("小票打印失败")));
    EXPECT_EQ(rows("select sfsh || '|' || trim_scale(je) || '|' || posdh from sp_posb"),
              QStringList{"Y|87.5|" + number});
    EXPECT_EQ(lastSale(*w), (QStringList{"87.50", "100.00", "12.50"}));
    EXPECT_NE(w->Label300->text(), number);
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);
}

// The counter's screens, full screen and maximised beside a 40-pixel panel,
// with the default button sizes and with 60-pixel ones: the window fits its
// layout and its boxes their content, the line grid shows its columns up to
// 金额 (the button panels narrow for it at 1024, to three default buttons
// side by side), every payment button stands whole inside the window where a
// click reaches it, every function button can be scrolled to, and a mouse
// click on 现金 pays a sale.
TEST_F(SaleWindowPayTest, PaymentButtonsStandOnTheCounterScreens)
{
    setIdentity();
    openShift();
    // captions with long key texts, which fit their buttons wrapped or smaller
    run("update sp_pos_anszb set kjj = '24644', kjj_ch = 'Ctrl+Shift+D' where ansz = '删单';"
        "update sp_pos_anszb set kjj = '57467', kjj_ch = 'Ctrl+Shift+Alt+F12' where ansz = '会员充值';"
        "update sp_pos_sklbb set kjj = '57466', kjj_ch = 'Ctrl+Shift+Alt+F11' where sklb = '会员卡'");
    struct Case {
        QSize size;
        int buttons;
        QStringList payments;
        const char *lastColumn; ///< the grid's last column shown whole
        int functionColumns;    ///< function buttons side by side
    };
    const QStringList fourTypes = {"现金", "会员卡", "购物卷", "更多收款"};
    const QStringList threeTypes = {"现金", "会员卡", "更多收款"}; // beside the grid's 金额 at 1024
    const QStringList fiveTypes = {"现金", "会员卡", "购物卷", "积分", "更多收款"};
    const Case cases[] = {
        {{1366, 768}, 100, fourTypes, "je", 4},  {{1024, 768}, 100, threeTypes, "je", 3},
        {{1366, 728}, 100, fourTypes, "je", 4},  {{1024, 728}, 100, threeTypes, "je", 3},
        {{1366, 768}, 60, fiveTypes, "je", 4},   {{1024, 768}, 60, fiveTypes, "je", 4},
        {{1024, 728}, 60, fiveTypes, "je", 4},
    };
    int sales = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2 buttons %3").arg(c.size.width()).arg(c.size.height()).arg(c.buttons).toStdString());
        run(QStringLiteral(
                "delete from sp_pos_kdszb where gjz in ('pos_ansz_w', 'pos_ansz_h', 'pos_sklb_w', 'pos_sklb_h');"
                "insert into sp_pos_kdszb (gjz, sz) values ('pos_ansz_w', '%1'), ('pos_ansz_h', '%1'),"
                " ('pos_sklb_w', '%1'), ('pos_sklb_h', '%1')")
                .arg(c.buttons));
        auto w = openWindow();
        w->setGeometry(QRect(QPoint(0, 0), c.size));
        qvtest::pump();
        EXPECT_EQ(w->size(), c.size);
        EXPECT_EQ(qvtest::layoutFaults(w.get()), QStringList());

        QStringList shown;
        for (QToolButton *b : std::as_const(w->paymentButtons)) {
            shown << b->objectName();
            const QRect at(b->mapTo(w.get(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
            EXPECT_TRUE(w->rect().contains(at)) << b->objectName().toStdString();
            EXPECT_EQ(w->childAt(at.center()), b) << b->objectName().toStdString();
        }
        EXPECT_EQ(shown, c.payments);
        // every caption stands whole inside its button, in at least 6 points
        for (QToolButton *b : w->functionButtons + w->paymentButtons) {
            const QFontMetrics fm(b->font());
            const QStringList lines = b->text().split(QLatin1Char('\n'));
            for (const QString &line : lines)
                EXPECT_LE(fm.horizontalAdvance(line), b->width() - 8) << b->objectName().toStdString() << " " << line.toStdString();
            EXPECT_LE(lines.size() * fm.lineSpacing(), b->height() - 6) << b->objectName().toStdString();
            EXPECT_GE(b->font().pointSize(), 6);
            // a line break comes before the key text's "[", never inside it
            // unless the key text is wider than the button even in 6 points
            const QString flat = b->text().remove(QLatin1Char('\n'));
            const QString key = flat.mid(flat.indexOf(QLatin1Char('[')));
            if (flat.contains(QLatin1Char('[')) && fm.horizontalAdvance(key) <= b->width() - 8)
                EXPECT_TRUE(lines.contains(key)) << b->text().toStdString();
        }
        const QToolButton *drop = buttonNamed(w->functionButtons, QStringLiteral("删单"));
        ASSERT_NE(drop, nullptr);
        // wrapped, nothing of it lost
        EXPECT_EQ(drop->text().remove(QLatin1Char('\n')), QStringLiteral("删单[Ctrl+Shift+D]"));
        if (c.buttons == 100) // broken before the "[" only
            EXPECT_EQ(drop->text(), QStringLiteral("删单\n[Ctrl+Shift+D]"));
        for (QToolButton *b : std::as_const(w->functionButtons)) {
            w->ScrollBox21->ensureWidgetVisible(b, 0, 0);
            const QRect at(b->mapTo(w->ScrollBox21->viewport(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(w->ScrollBox21->viewport()->rect().contains(at)) << b->objectName().toStdString();
        }
        // four function buttons side by side where the grid has room, three of the default size at 1024
        int firstRow = 0;
        for (QToolButton *b : std::as_const(w->functionButtons))
            firstRow += b->y() == w->functionButtons.constFirst()->y() ? 1 : 0;
        EXPECT_EQ(firstRow, c.functionColumns);
        const QList<qv::DataGridColumn *> columns = w->DBGridEh1->visibleColumns();
        const int last = int(columns.indexOf(w->DBGridEh1->columnByField(QString::fromLatin1(c.lastColumn))));
        ASSERT_GE(last, 0);
        EXPECT_LE(w->DBGridEh1->columnViewportPosition(last) + w->DBGridEh1->columnWidth(last),
                  w->DBGridEh1->viewport()->width());

        // a sale paid by clicking 现金 where it stands
        type(*w, w->Edit202, QStringLiteral("690875"));
        typeAmounts(*w, {QStringLiteral("100")});
        QTest::mouseClick(buttonNamed(w->paymentButtons, QStringLiteral("现金")), Qt::LeftButton);
        ++sales;
        EXPECT_EQ(rows("select count(*)::text from sp_posb where sfsh = 'Y'"), QStringList{QString::number(sales)});
        EXPECT_EQ(rows("select sklb || trim_scale(je) || '/' || trim_scale(sje) || '/' || trim_scale(zlje)"
                       " from sp_posskb order by id desc limit 1"),
                  QStringList{"现金87.5/100/12.5"});
        EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);
    }
}

// 会员卡 from its button shows the member before the first line and is
// refused after it; 修改数量 from its button, for a cashier without the
// right, is authorised by another operator, whose name marks the line, and
// the totals follow the new quantity.
TEST_F(SaleWindowPayTest, MemberCardAndLineEditFromTheButtons)
{
    run("insert into sp_czyb (czybh, czyxm, czymm, czyqx) values"
        " ('A2', '店长', '"
        + qv::hashPassword(QStringLiteral("pw2")) + "', '05b3f6k3z_2/'), ('A3', '收银乙', '', '05b3f6k3z_1/')");
    auto w = ready();
    rec().onModal = [](QDialog *d) {
        auto *card = dynamic_cast<Tsp_posxs_hykselect_frm *>(d);
        card->Edit21->setText(QStringLiteral("K1"));
        card->SpeedButton1Click();
        return card->result();
    };
    QToolButton *member = buttonNamed(w->functionButtons, QStringLiteral("会员卡"));
    ASSERT_NE(member, nullptr);
    member->click();
    EXPECT_EQ(rec().modalClasses, QStringList{"Tsp_posxs_hykselect_frm"});
    EXPECT_EQ((QStringList{w->Label201->text(), w->Label204->text(), w->Label208->text(), w->Label209->text()}),
              (QStringList{"K1", "甲", "C1", "金卡"}));

    type(*w, w->Edit202, QStringLiteral("690875"));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 1);
    rec().clear();
    member->click();
    EXPECT_EQ(rec().texts(), QStringList{"会员卡请在开单前操作!"});

    cur_user = {QStringLiteral("A3"), QStringLiteral("收银乙"), QStringLiteral("05b3f6k3z_1/")};
    rec().clear();
    rec().onModal = [](QDialog *d) {
        if (auto *a = dynamic_cast<Tsp_posxs_czydl_frm *>(d)) {
            a->Edit1->setText(QStringLiteral("A2"));
            a->Edit2->setText(QStringLiteral("pw2"));
            a->SpeedButton1Click();
            return a->liv_h == 2 ? int(QDialog::Accepted) : int(QDialog::Rejected);
        }
        auto *e = dynamic_cast<Tsp_posxs_xgslselect_frm *>(d);
        e->Edit16->setText(QStringLiteral("3"));
        e->SpeedButton1Click();
        return e->result();
    };
    QToolButton *quantity = buttonNamed(w->functionButtons, QStringLiteral("修改数量"));
    ASSERT_NE(quantity, nullptr);
    quantity->click();
    EXPECT_EQ(rec().modalClasses, (QStringList{"Tsp_posxs_czydl_frm", "Tsp_posxs_xgslselect_frm"}));
    EXPECT_EQ(rec().texts(), QStringList());
    EXPECT_EQ(lineValue(*w, 0, "sl"), QStringLiteral("3"));
    EXPECT_EQ(lineValue(*w, 0, "xgsl_bs") + lineValue(*w, 0, "xgsl_czybh") + lineValue(*w, 0, "xgsl_czyxm"),
              QStringLiteral("YA2店长"));
    EXPECT_EQ(w->Label255->text(), qv::pos::totalAmountText(262.5));
    EXPECT_EQ(w->dl_czybh, QStringLiteral("A2"));
}

// Hot keys act whatever box holds the cursor: with the cursor in the
// barcode box, a plain key set up as a hot key (Delete, Space, a letter, the
// keypad's + and *) runs its function and types nothing into the box, as an
// F-key and Ctrl+letter do; a key that is no hot key still types.
TEST_F(SaleWindowPayTest, HotKeysRunTheirFunctionsWithTheCursorInTheBarcodeBox)
{
    run("update sp_pos_anszb set kjj = '46', kjj_ch = 'Delete' where ansz = '删行';"
        "update sp_pos_anszb set kjj = '32', kjj_ch = 'Space' where ansz = '删单';"
        "update sp_pos_anszb set kjj = '107', kjj_ch = 'Num +' where ansz = '商品编号框';"
        "update sp_pos_anszb set kjj = '106', kjj_ch = 'Num *' where ansz = '会员卡';"
        "update sp_pos_anszb set kjj = '90', kjj_ch = 'Z' where ansz = '整单折扣';"
        "update sp_pos_anszb set kjj = '16465', kjj_ch = 'Ctrl+Q' where ansz = '积分兑换';"
        "update sp_pos_sklbb set kjj = '116', kjj_ch = 'F5' where sklb = '现金'");
    auto w = ready();
    EXPECT_EQ(w->hotKeyCount(), 7);
    struct Case {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList texts;      ///< the messages and questions it brings
        QStringList modals;     ///< the dialogs it opens
        int linesRemoved;       ///< lines it takes away
        const char *focus;      ///< the box with the cursor afterwards
        const char *boxText;    ///< the barcode box's text afterwards
    };
    const Case cases[] = {
        {"Delete: 删行", Qt::Key_Delete, Qt::NoModifier, {}, {}, 1, "Edit202", "12"},
        {"Space: 删单", Qt::Key_Space, Qt::NoModifier, {"要删除这次的单据吗?"}, {}, 0, "Edit202", "12"},
        {"keypad +: 商品编号框", Qt::Key_Plus, Qt::KeypadModifier, {}, {}, 0, "Edit201", "12"},
        {"keypad *: 会员卡", Qt::Key_Asterisk, Qt::KeypadModifier, {"会员卡请在开单前操作!"}, {}, 0, "Edit202", "12"},
        {"Z: 整单折扣", Qt::Key_Z, Qt::NoModifier, {"整单折扣请在开单前操作!"}, {}, 0, "Edit202", "12"},
        {"Ctrl+Q: 积分兑换", Qt::Key_Q, Qt::ControlModifier, {"积分兑换只能用于有会员卡号的客户!"}, {}, 0, "Edit202", "12"},
        {"F5: 现金", Qt::Key_F5, Qt::NoModifier, {}, {"Tsp_posxs_sk_sklb_frm"}, 0, "Edit202", "12"},
        {"A, no hot key, types", Qt::Key_A, Qt::NoModifier, {}, {}, 0, "Edit202", "a12"},
        {"main +, not the keypad's, types", Qt::Key_Plus, Qt::ShiftModifier, {}, {}, 0, "Edit202", "+12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        while (w->ClientDataSet1.recordCount() < 2)
            type(*w, w->Edit202, QStringLiteral("690875"));
        QApplication::setActiveWindow(w.get());
        w->Edit202->setFocus();
        qvtest::pump();
        w->Edit202->setText(QStringLiteral("12"));
        w->Edit202->setCursorPosition(0);
        rec().clear();
        rec().answers = {false, false};
        rec().onModal = nullptr;
        ASSERT_EQ(QApplication::focusWidget(), w->Edit202);
        QTest::keyClick(w->Edit202, c.key, c.modifiers);
        EXPECT_EQ(rec().texts(), c.texts);
        EXPECT_EQ(rec().modalClasses, c.modals);
        EXPECT_EQ(w->ClientDataSet1.recordCount(), 2 - c.linesRemoved);
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.focus));
        EXPECT_EQ(w->Edit202->text(), QString::fromLatin1(c.boxText));
        EXPECT_EQ(w->hotKeyCount(), 7);
    }
}

// The keypad's * (修改数量) and + (现金), pressed as the X server brings them,
// run their function wherever the cursor is: in the barcode box, in the
// goods-number box and in the lines grid reached by Down; nothing is typed
// and the grid starts no editor.
TEST_F(SaleWindowPayTest, KeypadHotKeysActFromEveryBoxAsXDeliversThem)
{
    run("update sp_pos_anszb set kjj = '106', kjj_ch = 'Num *' where ansz = '修改数量';"
        "update sp_pos_sklbb set kjj = '107', kjj_ch = 'Num +' where sklb = '现金'");
    auto w = ready();
    type(*w, w->Edit202, QStringLiteral("690875"));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 1);
    struct Place {
        const char *what;
        std::function<QWidget *()> reach;
    };
    const Place places[] = {
        {"条码", [&w] { return static_cast<QWidget *>(w->Edit202); }},
        {"商品编号", [&w] { return static_cast<QWidget *>(w->Edit201); }},
        {"lines grid by Down", [&w] {
             w->Edit202->setFocus();
             QTest::keyClick(w->Edit202, Qt::Key_Down);
             return static_cast<QWidget *>(w->DBGridEh1);
         }},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(p.what);
        QApplication::setActiveWindow(w.get());
        w->Edit201->clear();
        w->Edit202->clear();
        QWidget *focus = p.reach();
        focus->setFocus();
        qvtest::pump();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QStringList captions;
        rec().clear();
        rec().onModal = [&captions](QDialog *d) {
            captions << d->windowTitle();
            return int(QDialog::Rejected);
        };
        qvtest::keypadClickAsX(focus, Qt::Key_Asterisk, QStringLiteral("*"));
        qvtest::keypadClickAsX(focus, Qt::Key_Plus, QStringLiteral("+"));
        EXPECT_EQ(rec().modalClasses, (QStringList{"Tsp_posxs_xgslselect_frm", "Tsp_posxs_sk_sklb_frm"}));
        EXPECT_EQ(captions.value(1), QStringLiteral("现金"));
        EXPECT_EQ(w->Edit201->text() + w->Edit202->text(), QString());
        // a character typed into the grid would have opened a cell editor
        for (const QWidget *editor : w->DBGridEh1->viewport()->findChildren<QWidget *>())
            EXPECT_FALSE(editor->isVisible()) << editor->metaObject()->className();
        EXPECT_EQ(lineValue(*w, 0, "sl"), QStringLiteral("1"));
    }
}

// A sale paid in two types through 更多收款 from the keyboard, with the real
// modal loops: F9, 购物卷 (F2) 20 Enter, 现金 (F1) Enter. Though another
// window takes the activation when the payment dialog closes (as a window
// manager may), the sale window is the active window afterwards with the
// cursor in the barcode box, and the next scanned code makes a line.
TEST_F(SaleWindowPayTest, AfterASplitPaymentTheNextScanMakesALine)
{
    run("update sp_pos_sklbb set kjj = '120', kjj_ch = 'F9' where sklb = '更多收款';"
        "update sp_pos_sklbb set kjj = '112', kjj_ch = 'F1' where sklb = '现金';"
        "update sp_pos_sklbb set kjj = '113', kjj_ch = 'F2' where sklb = '购物卷'");
    auto w = ready();
    QWidget other;
    other.setObjectName(QStringLiteral("other"));
    other.show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    w->Edit202->setFocus();
    qvtest::pump();
    type(*w, w->Edit202, QStringLiteral("690875"));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 1);

    rec().onModal = [](QDialog *d) { return d->exec(); };
    int step = 0;
    int polls = 0;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // keys go to the dialog once it is the active window, as the cashier's do
        if (!modal || !modal->isVisible() || QApplication::activeWindow() != modal)
            return;
        if (++polls > 500) { // a step that never came: end every loop
            ADD_FAILURE() << "stuck at step " << step << " in " << modal->metaObject()->className() << " "
                          << modal->windowTitle().toStdString() << " focus "
                          << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
            modal->reject();
            return;
        }
        auto *pay = qobject_cast<Tsp_posxs_sk_frm *>(modal);
        auto *entry = qobject_cast<Tsp_posxs_sk_sklb_frm *>(modal);
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
        std::function<void()> act;
        if (step == 0 && pay) {
            // the window manager's choice when the payment dialog goes
            QObject::connect(pay, &QDialog::finished, &other, [&other] {
                other.activateWindow();
                QApplication::setActiveWindow(&other);
            });
            act = [focus] { QTest::keyClick(focus, Qt::Key_F2); };
        } else if (step == 1 && entry && entry->windowTitle() == QStringLiteral("购物卷")) {
            act = [entry] {
                QTest::keyClicks(entry->Edit26, QStringLiteral("20"));
                QTest::keyClick(entry->Edit26, Qt::Key_Return);
            };
        } else if (step == 2 && pay && pay->ClientDataSet1->recordCount() == 1) {
            act = [focus] { QTest::keyClick(focus, Qt::Key_F1); };
        } else if (step == 3 && entry && entry->windowTitle() == QStringLiteral("现金")) {
            act = [entry] { QTest::keyClick(entry->Edit26, Qt::Key_Return); };
        }
        if (!act)
            return;
        ++step;
        QTimer::singleShot(0, modal, act);
    });
    driver.start();
    QTest::keyClick(w->Edit202, Qt::Key_F9);
    driver.stop();
    EXPECT_EQ(step, 4);
    EXPECT_EQ(rows("select sklb || trim_scale(je) from sp_posskb order by id"),
              (QStringList{"购物卷20", "现金67.5"}));
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w.get(); }, 10000));
    ASSERT_EQ(QApplication::focusWidget(), w->Edit202);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("690875"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 1);
    EXPECT_EQ(rec().texts(), QStringList());
}

} // namespace

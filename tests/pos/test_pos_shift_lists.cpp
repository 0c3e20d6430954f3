// The sale window's lists of its open shift (本班销售单, 本班充值单): only the
// documents of this computer's shop and POS in the shift the sale window
// shows; the search by a part of the number (trimmed, its % and _ as
// wildcards, bound); the empty list and its message without an identity; the
// focus ring of the keys; F9 printing the receipt straight to the receipt
// printer with the member's present balance as "0.##".
//
// The account set holds goods G1 in warehouse 01 and member C1 (card K1,
// 100.5 stored value); the open shift of shop S1, POS 01 is 2024-05-01 晚班.
#include "pos_local_fixture.h"

#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "pos/pos_save.h"
#include "pos/sp_posxs.h"
#include "pos/sp_posxs_bb.h"
#include "shell/cur_sz.h"
#include "shell/sp_pos_identity.h"
#include "shell/sp_report_services.h"
#include "support/ui.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using qv::pos::PosShiftList;

const QString kNoSale = QStringLiteral("无此POS单号或此POS单号不属于此商店的!");
const QString kNoRecharge = QStringLiteral("无此单据编号或此单据编号不属于此商店的!");

class ShiftListTest : public PosIdentityTest {
protected:
    void SetUp() override
    {
        PosIdentityTest::SetUp();
        cur_sz.common = QStringLiteral("0.##");
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '笔', '个', 2);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2);"
            "insert into sp_wldwb (wldwbh, wldwmc, pos_y, hykh, hydj) values ('C1', '甲', 'N', 'K1', '金卡');"
            "insert into sp_wldw_hysyjeb (wldwbh, hysyje) values ('C1', 100.5);");
        qv::pos::registerShiftLists();
        host = std::make_unique<qv::ReportHost>(nullptr);
        pdf = m_home + QStringLiteral("/receipt.pdf");
        host->receiptPdfFile = pdf;
        qv::setReportHost(host.get());
    }
    void TearDown() override
    {
        lists.clear();
        delete qv::pos::rechargeShiftList();
        qv::setReportHost(nullptr);
        host.reset();
        PosIdentityTest::TearDown();
    }

    static QVariantMap counter(const char *shop, const char *pos, const char *date, const char *shift)
    {
        return {{"sdbh", shop}, {"sdmc", "店"}, {"ckbh", "01"}, {"ckmc", "主仓"},
                {"posjh", pos}, {"bcrq", date}, {"bcmc", shift}};
    }

    /// A cash sale of 1 个 G1 at 10 with receipt number `posdh` (to member
    /// C1 when `member`).
    QString sale(const char *posdh, const char *shop = "S1", const char *pos = "01", const char *date = "2024-05-01",
                 const char *shift = "晚班", bool member = false)
    {
        qv::pos::PosSale s;
        s.submitKey = qv::pos::newSubmitKey();
        s.header = counter(shop, pos, date, shift);
        s.header.insert({{"posdh", posdh}, {"je", 10}});
        if (member)
            s.header.insert({{"wldwbh", "C1"}, {"wldwmc", "甲"}, {"hykh", "K1"}, {"hydj", "金卡"}});
        s.lines = {{{"spbh", "G1"},
                    {"spmc", "笔"},
                    {"spdwmc", "个"},
                    {"sl", 1},
                    {"dj", 10},
                    {"zk", QVariant()},
                    {"je", 10},
                    {"xslb", 0},
                    {"jf", 0}}};
        s.payments = {{QStringLiteral("现金"), 10, 0, 10, 10, 0}};
        return qv::pos::savePosSale(db(), qv::currentLogin(), s).djbh;
    }

    /// A cash recharge of 100 with 20 given for member C1.
    QString recharge(const char *shop = "S1", const char *pos = "01", const char *date = "2024-05-01",
                     const char *shift = "晚班")
    {
        qv::pos::PosRecharge r;
        r.submitKey = qv::pos::newSubmitKey();
        r.header = counter(shop, pos, date, shift);
        r.header.insert({{"wldwbh", "C1"},
                         {"wldwmc", "甲"},
                         {"hykh", "K1"},
                         {"hydj", "金卡"},
                         {"zk", ""},
                         {"czybh", "00000"},
                         {"czyxm", "管理员"},
                         {"czje", 100},
                         {"zsje", 20}});
        r.payments = {{QStringLiteral("现金"), 100, 0, 100, 100, 0}};
        return qv::pos::savePosRecharge(db(), qv::currentLogin(), r).djbh;
    }

    /// A shift list made as the sale window makes it, for shift 2024-05-01
    /// 晚班 and shown.
    template <class W> W *list()
    {
        EXPECT_TRUE(load_pos_settings());
        auto *w = new W;
        lists.emplace_back(w);
        EXPECT_TRUE(w->isCreated()) << rec().texts().join('|').toStdString();
        w->setShift(QStringLiteral("2024-05-01"), QStringLiteral("晚班"));
        w->FormShow();
        return w;
    }

    static QStringList column(qv::Dataset *ds, const char *field)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->valueAt(r, ds->fieldIndex(QString::fromLatin1(field))).toString();
        return out;
    }

    std::unique_ptr<qv::ReportHost> host;
    QString pdf;
    std::vector<std::unique_ptr<PosShiftList>> lists;
};

// The buttons of the sale window list the documents of the shift its labels
// show: not another shift of the same day, another day, another shop or POS.
// The sale list lives with the sale window, the recharge list after it; the
// hot keys are off while a list is shown.
TEST_F(ShiftListTest, OnlyTheShiftShownInTheSaleWindow)
{
    setCounterIdentity();
    openCounterShift();
    const QString first = sale("A0001");
    const QString second = sale("A0002");
    sale("A0003", "S1", "01", "2024-05-01", "早班");
    sale("A0004", "S1", "01", "2024-04-30", "晚班");
    sale("A0005", "S2", "01");
    sale("A0006", "S1", "02");
    const QString topUp = recharge();
    recharge("S1", "01", "2024-05-01", "早班");
    recharge("S1", "02");

    auto w = std::make_unique<Tsp_posxs_frm>();
    ASSERT_TRUE(w->isOpened()) << rec().texts().join('|').toStdString();
    ASSERT_EQ(w->Label103->text(), "2024-05-01");
    ASSERT_EQ(w->Label113->text(), "晚班");
    QStringList listed, lines, payments;
    QString pointsFooter;
    int hotKeysWhileShown = -1;
    PosShiftList *shown = nullptr;
    rec().onModal = [&](QDialog *d) {
        shown = qobject_cast<PosShiftList *>(d);
        if (shown) {
            if (qv::DataGridColumn *jf = shown->DBGridEh2 ? shown->DBGridEh2->columnByField("jf") : nullptr)
                pointsFooter = shown->DBGridEh2->footerText(jf->index(), 0) + ' '
                               + shown->DBGridEh2->footerText(jf->index(), 1);
            listed = column(shown->headerQuery(), shown->objectName().contains("bbposgl") ? "posdh" : "djbh");
            lines = column(shown->lineQuery(), "spbh");
            payments = column(shown->paymentQuery(), "sklb");
        }
        hotKeysWhileShown = w->hotKeyCount();
        return int(QDialog::Rejected);
    };
    w->SpeedButton5->click();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), "sp_posxs_bbposgl_frm");
    EXPECT_EQ(listed, (QStringList{"A0002", "A0001"}));
    EXPECT_EQ(column(shown->headerQuery(), "djbh"), (QStringList{second, first}));
    EXPECT_EQ(lines, QStringList{"G1"});
    EXPECT_EQ(payments, QStringList{"现金"});
    EXPECT_EQ(pointsFooter, "合计 0"); // the points the lines take, summed
    EXPECT_EQ(hotKeysWhileShown, 0);
    QPointer<PosShiftList> saleList = shown;
    w->SpeedButton5->click();
    EXPECT_EQ(shown, saleList.data()) << "made once per sale window";

    w->SpeedButton7->click();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), "sp_posxs_bbhyczgl_frm");
    EXPECT_EQ(listed, QStringList{topUp});
    EXPECT_EQ(payments, QStringList{"现金"});
    EXPECT_EQ(shown, qv::pos::rechargeShiftList());
    rec().onModal = nullptr;
    w.reset();
    EXPECT_TRUE(saleList.isNull());
    EXPECT_NE(qv::pos::rechargeShiftList(), nullptr);
    EXPECT_EQ(rec().texts(), QStringList{});
}

// 查询 finds every document of the shift whose number contains the trimmed
// text, % and _ as wildcards, and never one of another shift; a search
// without rows says so.
TEST_F(ShiftListTest, SearchByAPartOfTheNumber)
{
    setCounterIdentity();
    sale("A0001");
    sale("A0002");
    sale("B0003");
    sale("A0009", "S1", "01", "2024-05-01", "早班");
    const QString topUp = recharge();
    const QString other = recharge("S1", "01", "2024-04-30");

    struct Case {
        const char *typed;
        const char *box;
        QStringList found;
    };
    const Case cases[] = {
        {"  A00  ", "A00", {"A0002", "A0001"}},        {"0003", "0003", {"B0003"}},
        {"_000", "_000", {"B0003", "A0002", "A0001"}}, {"A%2", "A%2", {"A0002"}},
        {"", "", {"B0003", "A0002", "A0001"}},         {"A0009", "A0009", {}},
        {"x' or 'a'='a", "x' or 'a'='a", {}},
    };
    auto *sales = list<Tsp_posxs_bbposgl_frm>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        rec().clear();
        sales->Edit21->setText(QString::fromUtf8(c.typed));
        sales->SpeedButton1Click();
        EXPECT_EQ(sales->Edit21->text(), QString::fromUtf8(c.box));
        EXPECT_EQ(column(sales->headerQuery(), "posdh"), c.found);
        EXPECT_EQ(rec().texts(), c.found.isEmpty() ? QStringList{kNoSale} : QStringList{});
        EXPECT_EQ(sales->Edit21->selectedText(), sales->Edit21->text());
    }
    // the box keeps its text; the next showing lists the whole shift again
    sales->FormShow();
    EXPECT_EQ(column(sales->headerQuery(), "posdh").size(), 3);

    auto *recharges = list<Tsp_posxs_bbhyczgl_frm>();
    for (const auto &[typed, found] :
         {std::pair{topUp.right(4), QStringList{topUp}}, std::pair{other, QStringList{}}}) {
        rec().clear();
        recharges->Edit21->setText(typed);
        recharges->SpeedButton1Click();
        EXPECT_EQ(column(recharges->headerQuery(), "djbh"), found);
        EXPECT_EQ(rec().texts(), found.isEmpty() ? QStringList{kNoRecharge} : QStringList{});
    }
}

// Without this computer's shop or POS both lists are empty and every search,
// with or without text, answers that nothing was found.
TEST_F(ShiftListTest, EmptyIdentityListsNothing)
{
    sale("A0001");
    recharge();
    struct Case {
        std::function<PosShiftList *()> open;
        QString message;
    };
    const Case cases[] = {
        {[this] { return list<Tsp_posxs_bbposgl_frm>(); }, kNoSale},
        {[this] { return list<Tsp_posxs_bbhyczgl_frm>(); }, kNoRecharge},
    };
    for (const Case &c : cases) {
        PosShiftList *l = c.open();
        EXPECT_EQ(l->headerQuery()->recordCount(), 0);
        for (const char *typed : {"", "A0001"}) {
            rec().clear();
            l->Edit21->setText(QString::fromLatin1(typed));
            l->SpeedButton1Click();
            EXPECT_EQ(l->headerQuery()->recordCount(), 0);
            EXPECT_EQ(rec().texts(), QStringList{c.message});
        }
    }
}

// The focus ring: each key pressed in a control moves the focus to the
// control of the table (Up and Down at a grid's edges leave it, inside it
// they move its row); Esc closes.
TEST_F(ShiftListTest, KeyRing)
{
    setCounterIdentity();
    sale("A0001");
    sale("A0002");
    recharge();
    auto *sales = list<Tsp_posxs_bbposgl_frm>();
    auto *recharges = list<Tsp_posxs_bbhyczgl_frm>();

    enum Row { Any, First, Last };
    struct Case {
        PosShiftList *l;
        const char *from;
        Row row; // the header row to stand on
        Qt::Key key;
        const char *to;
    };
    const Case cases[] = {
        {sales, "Edit21", Any, Qt::Key_Down, "DBGridEh1"},
        {sales, "Edit21", Any, Qt::Key_Up, "DBGridEh3"},
        {sales, "Edit21", Any, Qt::Key_F5, "DBGridEh1"},
        {sales, "Edit21", Any, Qt::Key_F6, "DBGridEh2"},
        {sales, "Edit21", Any, Qt::Key_F7, "DBGridEh3"},
        {sales, "DBGridEh1", First, Qt::Key_Up, "Edit21"},
        {sales, "DBGridEh1", First, Qt::Key_Down, "DBGridEh1"},
        {sales, "DBGridEh1", Last, Qt::Key_Down, "DBGridEh2"},
        {sales, "DBGridEh2", Any, Qt::Key_Down, "DBGridEh3"},
        {sales, "DBGridEh2", Any, Qt::Key_Up, "DBGridEh1"},
        {sales, "DBGridEh3", Any, Qt::Key_Down, "Edit21"},
        {sales, "DBGridEh3", Any, Qt::Key_Up, "DBGridEh2"},
        {sales, "DBGridEh3", Any, Qt::Key_F1, "Edit21"},
        {sales, "DBGridEh2", Any, Qt::Key_F3, "DBGridEh2"},
        {sales, "DBGridEh1", Any, Qt::Key_F8, "DBGridEh1"},
        {recharges, "Edit21", Any, Qt::Key_Up, "DBGridEh3"},
        {recharges, "Edit21", Any, Qt::Key_Down, "DBGridEh1"},
        {recharges, "DBGridEh1", Last, Qt::Key_Down, "DBGridEh3"},
        {recharges, "DBGridEh3", Any, Qt::Key_Up, "DBGridEh1"},
        {recharges, "DBGridEh3", Any, Qt::Key_Down, "Edit21"},
        {recharges, "Edit21", Any, Qt::Key_F6, "DBGridEh3"},
        {recharges, "Edit21", Any, Qt::Key_F7, "Edit21"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.l->objectName().toStdString()) + " " + c.from + " key " + std::to_string(c.key));
        c.l->show();
        QApplication::setActiveWindow(c.l);
        if (c.row == First)
            c.l->headerQuery()->first();
        else if (c.row == Last)
            c.l->headerQuery()->last();
        auto *from = c.l->findChild<QWidget *>(QString::fromLatin1(c.from));
        ASSERT_NE(from, nullptr);
        from->setFocus();
        qvtest::pump();
        ASSERT_EQ(QApplication::focusWidget(), from);
        QTest::keyClick(from, c.key);
        QWidget *now = QApplication::focusWidget();
        EXPECT_EQ(now ? now->objectName() : QString(), QString::fromLatin1(c.to));
    }
    // Esc from a grid only hides the list
    sales->DBGridEh2->setFocus();
    QTest::keyClick(sales->DBGridEh2, Qt::Key_Escape);
    EXPECT_FALSE(sales->isVisible());
    EXPECT_EQ(rec().texts(), QStringList{});
}

// F9 prints the current document's receipt on the receipt printer at once:
// no dialog, no print view; the member's balance as it is now, "0.##".
TEST_F(ShiftListTest, F9PrintsWithoutPrintView)
{
    setCounterIdentity();
    sale("A0001", "S1", "01", "2024-05-01", "晚班", true);
    const QString topUp = recharge();
    const QString balance = rows("select trim_scale(hysyje) from sp_wldw_hysyjeb").value(0);
    ASSERT_EQ(balance, "220.5");
    // the recharge receipt prints a field of its header row
    qvtest::addHeaderTotalText(db(), QStringLiteral("sp_posxs_hycz_frm"));

    struct Case {
        std::function<PosShiftList *()> open;
        QStringList printed;
    };
    const Case cases[] = {
        {[this] { return list<Tsp_posxs_bbposgl_frm>(); }, {"A0001", "K1", balance}},
        {[this] { return list<Tsp_posxs_bbhyczgl_frm>(); }, {topUp, "100", "20", balance, "总额120"}},
    };
    for (const Case &c : cases) {
        PosShiftList *l = c.open();
        SCOPED_TRACE(l->objectName().toStdString());
        QFile::remove(pdf);
        const int windows = int(QApplication::topLevelWidgets().size());
        rec().clear();
        QTest::keyClick(l->Edit21, Qt::Key_F9);
        const QString text = qvtest::pdfText(pdf);
        for (const QString &t : c.printed)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << " in " << text.toStdString();
        EXPECT_FALSE(text.contains(balance + "0")) << "the balance as 0.##";
        EXPECT_EQ(rec().modalClasses, QStringList{});
        EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windows);
        EXPECT_EQ(rec().texts(), QStringList{});
    }
}

// This shift's sale list: of the lines only zk shows thousands separators;
// dj and jf keep their own formats, and jf's sum stays in the footer.
TEST_F(ShiftListTest, OnlyTheLinesDiscountShowsThousandsSeparators)
{
    setCounterIdentity();
    PosShiftList *l = list<Tsp_posxs_bbposgl_frm>();
    ASSERT_NE(l->DBGridEh2, nullptr);
    const auto format = [l](const char *field) {
        const qv::DataGridColumn *c = l->DBGridEh2->columnByField(QString::fromLatin1(field));
        return c ? c->displayFormat() : QStringLiteral("<none>");
    };
    EXPECT_TRUE(format("zk").startsWith(QStringLiteral("###,##0"))) << format("zk").toStdString();
    EXPECT_EQ(format("dj"), QString());
    EXPECT_EQ(format("jf"), QString());
    int jf = -1;
    for (int c = 0; c < l->DBGridEh2->columnCount(); ++c)
        if (l->DBGridEh2->column(c)->fieldName() == QLatin1String("jf"))
            jf = c;
    ASSERT_GE(jf, 0);
    bool summed = false;
    for (int row = 0; row < l->DBGridEh2->footerRowCount(); ++row)
        summed = summed || l->DBGridEh2->footerText(jf, row) == QStringLiteral("0");
    EXPECT_TRUE(summed);
}

} // namespace

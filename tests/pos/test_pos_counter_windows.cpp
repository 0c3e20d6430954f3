// The windows the counter opens over its full-screen sale window: every
// print and design item, the program's modal windows whatever their parent,
// and every dialog of the sale stand above the sale window (offscreen: by
// their owners; under X with a window manager, QT_QPA_PLATFORM=xcb, also in
// its stacking order); the sale's dialogs carry the close box only and none
// stays minimised; after a function, by a click or after its dialog, the
// next scan goes into the sale (a refused code, left selected in its box, is
// replaced by it). The help and the progress windows opened
// over the sale stand above it the same way, and a question that drops or
// closes something keeps it on the Enter of a code scanned into it.
#include "pos_sale_counter_fixture.h"
#include "support/bare_window_manager.h"

#include "platform/grid/datagrid.h"
#include "platform/report/report_designer.h"
#include "platform/report/report_preview.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/window_placement.h"
#include "pos/pos_activity_choosers.h"
#include "pos/pos_held.h"
#include "pos/pos_receipt.h"
#include "pos/sp_posjbadd.h"
#include "pos/sp_posxs_bb.h"
#include "pos/sp_posxs_czydl.h"
#include "pos/sp_posxs_gd.h"
#include "pos/sp_posxs_hycz.h"
#include "pos/sp_posxs_sk.h"
#include "pos/sp_posxs_spcx.h"
#include "shell/cur_sz.h"
#include "shell/help_window.h"
#include "shell/sp_jdt.h"
#include "shell/sp_main.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"
#include "shell/sp_xslsz.h"

#include <QAction>
#include <QScopeGuard>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

bool underX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

/// The window manager's stacking order, bottom first (_NET_CLIENT_LIST_STACKING).
QList<WId> stackingOrder()
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    p.waitForFinished(2000);
    QList<WId> ids;
    const QString out = QString::fromLatin1(p.readAllStandardOutput());
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(out); it.hasNext();)
        ids << WId(it.next().captured(0).toULongLong(nullptr, 16));
    return ids;
}

/// The window's state as the window system keeps it ("Normal", "Iconic").
QString windowSystemState(QWidget *w)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("WM_STATE")});
    p.waitForFinished(2000);
    static const QRegularExpression state(QStringLiteral("window state: (\\w+)"));
    return state.match(QString::fromLatin1(p.readAllStandardOutput())).captured(1);
}

/// Shows `w` as a modal window shows, and waits for the window system.
void showNow(QWidget *w)
{
    if (!w->isVisible())
        w->show();
    if (underX()) {
        (void)QTest::qWaitForWindowExposed(w, 2000);
        (void)QTest::qWaitFor([w] { return stackingOrder().contains(w->winId()); }, 2000);
    }
    qvtest::pump();
}

/// Whether `top`, shown, stands above `below`: by its owners, and under X in
/// the window manager's stacking order.
testing::AssertionResult standsAbove(QWidget *top, QWidget *below)
{
    const QString name = QString::fromLatin1(top->metaObject()->className()) + QLatin1Char(' ') + top->windowTitle();
    if (underX()) {
        QList<WId> order;
        (void)QTest::qWaitFor(
            [&] {
                order = stackingOrder();
                return order.indexOf(top->winId()) > order.indexOf(below->winId());
            },
            1000);
        const qsizetype t = order.indexOf(top->winId()), b = order.indexOf(below->winId());
        if (t < 0 || b < 0 || t < b)
            return testing::AssertionFailure()
                   << name.toStdString() << " stands at " << t << " in the stacking order, the sale window at " << b;
    }
    if (!qv::ownedBy(top, below))
        return testing::AssertionFailure() << name.toStdString() << " does not belong to the sale window";
    return testing::AssertionSuccess();
}

/// Minimises `w` as the operator could (under X through the window manager,
/// xdotool windowminimize) and tells whether it is on the screen again a
/// moment later.
testing::AssertionResult staysOnScreenWhenMinimised(QWidget *w)
{
    const QString name = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->windowTitle();
    if (underX()) {
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            return testing::AssertionSuccess() << "no xdotool";
        QProcess::execute(xdotool, {QStringLiteral("windowminimize"), QString::number(w->winId())});
        QTest::qWait(150); // the window manager's answer, then ours
        (void)QTest::qWaitFor([w] { return windowSystemState(w) == QLatin1String("Normal"); }, 1000);
        const QString state = windowSystemState(w);
        if (state != QLatin1String("Normal"))
            return testing::AssertionFailure() << name.toStdString() << " stayed " << state.toStdString();
    } else {
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
        qvtest::pump();
    }
    if (!w->isVisible() || (w->windowState() & Qt::WindowMinimized))
        return testing::AssertionFailure() << name.toStdString() << " stayed minimised";
    return testing::AssertionSuccess();
}

/// The entry of the sale window's 打印 ▾ by its name ("N60").
QAction *printEntry(Tsp_posxs_frm &w, const char *name)
{
    for (QAction *a : w.printMenu->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    return w.printMenu->findChild<QAction *>(QString::fromLatin1(name));
}

/// What keeps a dialog over the sale window from being only closed: a
/// title bar of the window manager's (with its minimise), or no close box.
QStringList closeOnlyFaults(QWidget *d)
{
    const QString name = QString::fromLatin1(d->metaObject()->className()) + QLatin1Char(' ') + d->windowTitle();
    const qv::DialogBorder border = qv::dialogBorder(d);
    if (border == qv::DialogBorder::Bare) // the lock screen: no button at all
        return {};
    QStringList faults;
    if (border != qv::DialogBorder::CloseOnly && border != qv::DialogBorder::Fixed)
        faults << name + QStringLiteral(": the window manager's title bar");
    if (d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        faults << name + QStringLiteral(": minimise or maximise");
    if (!qv::drawnCloseBox(d))
        faults << name + QStringLiteral(": no close box");
    return faults;
}

class CounterWindowsTest : public SaleCounterTest {
protected:
    void SetUp() override
    {
        SaleCounterTest::SetUp();
        m_previousHost = qv::reportHost();
        qv::setReportHost(&host);
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.dj = QStringLiteral("0.##");
        cur_sz.common = QStringLiteral("0.##");
        run("insert into sp_spb (spbh, spmc, spdwmc, sptxm, sppfj, spsj, spbdz, spty) values"
            " ('G1', '笔', '个', '690001', 8, 10, 'Y', 'N'), ('G2', '尺', '把', '690002', 4, 2.5, 'Y', 'N')");
        // the program's main window, which the report host knew as its owner
        mainWindow.setWindowTitle(QStringLiteral("主窗口"));
        mainWindow.resize(400, 300);
        mainWindow.show();
        qvtest::pump();
    }
    void TearDown() override
    {
        qv::setReportHost(m_previousHost);
        SaleCounterTest::TearDown();
    }

    /// The sale window as the counter meets it: opened on the main window,
    /// full screen under a window manager, active, the cursor in its entry box.
    std::unique_ptr<Tsp_posxs_frm> counter()
    {
        std::unique_ptr<Tsp_posxs_frm> w = openSale(&mainWindow);
        w->activateWindow();
        if (underX()) {
            (void)QTest::qWaitForWindowExposed(w.get(), 2000);
            (void)QTest::qWaitForWindowActive(w.get(), 2000);
            (void)QTest::qWaitFor([&w] { return bool(w->windowState() & Qt::WindowFullScreen); }, 2000);
        }
        qvtest::pump();
        return w;
    }

    /// Runs `body` while the sale window runs as the program shows it: modal,
    /// through the program's modal loop and message boxes (which keep it from
    /// staying minimised), full screen under a window manager. The window is
    /// closed after, its sale dropped.
    void atTheCounter(const std::function<void(Tsp_posxs_frm &)> &body)
    {
        std::unique_ptr<Tsp_posxs_frm> w = openSale(&mainWindow, false);
        auto recorder = qv::installMessageService(qv::messageBoxService());
        const auto restore = qScopeGuard([&] { qv::installMessageService(std::move(recorder)); });
        bool ran = false;
        QTimer::singleShot(0, w.get(), [&] {
            if (underX()) {
                (void)QTest::qWaitForWindowExposed(w.get(), 2000);
                (void)QTest::qWaitForWindowActive(w.get(), 2000);
                (void)QTest::qWaitFor([&w] { return bool(w->windowState() & Qt::WindowFullScreen); }, 2000);
            }
            qvtest::pump();
            body(*w); // a failed assertion ends only the body: the window still closes
            ran = true;
            if (w->isVisible()) {
                w->clearall();
                w->close();
            }
        });
        qv::showModal(w.get());
        EXPECT_TRUE(ran);
    }

    /// The sale window in front again once the window above it closed, as
    /// the window manager makes it.
    static void backAtTheSale(Tsp_posxs_frm &w)
    {
        qvtest::pump();
        if (underX())
            (void)QTest::qWaitForWindowActive(&w, 2000);
        qvtest::pump();
    }

    /// A code scanned into wherever the cursor of the sale window stands.
    static void scan(Tsp_posxs_frm &w, const char *code)
    {
        QWidget *box = underX() ? QApplication::focusWidget() : w.focusWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClicks(box, QString::fromLatin1(code));
        QTest::keyClick(box, Qt::Key_Return);
        qvtest::pump();
    }

    QWidget mainWindow;
    qv::ReportHost host{&mainWindow};

private:
    qv::ReportHost *m_previousHost = nullptr;
};

// 打印 ▾ of the sale window: each item's window (the preview, the designer)
// belongs to the sale window and stands above it, whole on the screen; once
// closed, the scanner's next code is a line of the sale.
TEST_F(CounterWindowsTest, PrintAndDesignItemsOpenAboveTheSaleWindow)
{
    const struct {
        const char *action;
        const char *window;
    } items[] = {
        {"N60", "qv::ReportPreview"},
        {"N61", "qv::ReportDesigner"},
        {"N70", "qv::ReportPreview"},
        {"N71", "qv::ReportDesigner"},
    };
    std::unique_ptr<Tsp_posxs_frm> w = counter();
    for (const auto &item : items) {
        SCOPED_TRACE(item.action);
        QAction *entry = printEntry(*w, item.action);
        ASSERT_NE(entry, nullptr);
        QStringList opened;
        rec().onModal = [&](QDialog *d) {
            opened << QString::fromLatin1(d->metaObject()->className());
            showNow(d);
            EXPECT_TRUE(standsAbove(d, w.get()));
            if (underX())
                (void)QTest::qWaitFor([d] { return qv::openingSettled(d); }, 3000);
            // whole on the screen, its frame too (a 768-pixel screen included)
            const QRect screen = d->screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(qv::outerGeometry(d)))
                << qv::outerGeometry(d).y() << "+" << qv::outerGeometry(d).height() << " on " << screen.height();
            d->hide();
            return int(QDialog::Rejected);
        };
        const int before = w->ClientDataSet1.recordCount();
        entry->trigger();
        rec().onModal = nullptr;
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(item.window)}) << rec().texts().join('|').toStdString();
        if (underX())
            (void)QTest::qWaitForWindowActive(w.get(), 2000);
        scan(*w, "690001");
        EXPECT_EQ(w->ClientDataSet1.recordCount(), before + 1) << rec().texts().join('|').toStdString();
    }
}

// The program's modal windows shown through its message boxes and modal
// loop while the sale window is in front: whatever their parent (a picker
// kept by the main window, a box without one), each stands above the sale
// window, and one minimised is shown again.
TEST_F(CounterWindowsTest, ModalWindowsStandAboveTheWindowInFront)
{
    std::unique_ptr<Tsp_posxs_frm> w = counter();
    const auto previous = qv::installMessageService(qv::messageBoxService());
    const auto restore = qScopeGuard([&] { qv::installMessageService(nullptr); });
    QDialog picker(&mainWindow); // as the shared pickers are made, on the main window
    picker.setWindowTitle(QStringLiteral("选择"));
    picker.resize(300, 200);
    qv::ReportPreview preview(host.frxReport1, &mainWindow);
    const struct {
        const char *name;
        std::function<void()> open;
    } cases[] = {
        {"a picker of the main window", [&] { qv::showModal(&picker); }},
        {"a preview of the main window", [&] { qv::showModal(&preview); }},
        {"a message without a parent", [] { qv::showInfo(QStringLiteral("信息")); }},
        {"a question on the main window", [&] { qv::askYesNo(QStringLiteral("问题"), &mainWindow); }},
        {"an error on the main window", [&] { qv::showError(QStringLiteral("错误"), &mainWindow); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // the sale window in front again, as the window manager makes it
        // when the window above it closes
        w->activateWindow();
        if (underX())
            (void)QTest::qWaitForWindowActive(w.get(), 2000);
        qvtest::pump();
        ASSERT_EQ(qv::windowInFront(), w.get());
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget *shown = QApplication::activeModalWidget();
            ASSERT_NE(shown, nullptr);
            ASSERT_NE(shown, w.get());
            seen = true;
            showNow(shown);
            EXPECT_TRUE(standsAbove(shown, w.get()));
            EXPECT_TRUE(staysOnScreenWhenMinimised(shown));
            if (auto *d = qobject_cast<QDialog *>(shown))
                d->reject();
        });
        c.open();
        EXPECT_TRUE(seen);
        qvtest::pump();
    }
}

// Every dialog the sale window opens, by its function buttons, its tools
// and its payment types, then the dialogs those open: the close box only
// (the lock screen none), and none stays minimised over the sale.
TEST_F(CounterWindowsTest, DialogsOverTheSaleWindowOfferOnlyTheCloseBox)
{
    qv::pos::registerActivityChoosers();
    qv::pos::registerHeldSales();
    qv::pos::registerShiftLists();
    qv::pos::registerCounterRecharge();
    std::unique_ptr<Tsp_posxs_frm> w = counter();
    QStringList seen, faults;
    rec().onModal = [&](QDialog *d) {
        const QString name = QString::fromLatin1(d->metaObject()->className());
        if (qobject_cast<qv::ReportPreview *>(d) || qobject_cast<qv::ReportDesigner *>(d))
            return int(QDialog::Rejected); // the report windows: above, by the test before
        seen << name;
        faults << closeOnlyFaults(d);
        showNow(d);
        EXPECT_TRUE(staysOnScreenWhenMinimised(d)) << name.toStdString();
        d->hide();
        return int(QDialog::Rejected);
    };
    // without lines (the member card, the whole-order discount, the held
    // sales), then with one (the line edits, the payment); a member for 积分兑换
    rec().defaultAnswer = false; // 删单 and the like keep the sale
    for (int pass = 0; pass < 2; ++pass) {
        const auto ready = [&] {
            w->clearall();
            w->Label208->setText(QStringLiteral("C1"));
            if (pass == 1) {
                w->Edit202->setText(QStringLiteral("690001"));
                w->enterCode(true);
                ASSERT_EQ(w->ClientDataSet1.recordCount(), 1);
            }
        };
        for (QToolButton *b : w->functionButtons) {
            ready();
            w->runFunction(b->objectName());
        }
        for (QToolButton *b : w->paymentButtons) {
            ready();
            w->runPaymentType(b->objectName(), qv::pos::PaymentStart::Button);
        }
        for (QToolButton *b : {w->SpeedButton5, w->SpeedButton7, w->SpeedButton1}) {
            ready();
            w->runFunction(b->text());
        }
    }
    // a goods number that two goods match: the stock dialog
    w->Edit201->setText(QStringLiteral("G"));
    w->enterCode(false);
    rec().onModal = nullptr;

    // what those dialogs open in their turn, made as they make them
    Tsp_posxs_sk_frm pay(*w, qv::pos::Payment::Variant::Sale, w.get());
    Tsp_posxs_sk_sklb_frm cash(pay);
    cash.setWindowTitle(QStringLiteral("现金"));
    Tsp_posxs_czydl_frm authorise(w.get());
    Tsp_posxs_spcxselect_frm promotions(w.get());
    Tsp_posxs_spcxmxselect_frm goods(&promotions, w.get());
    Tsp_posjbadd_frm handover(w.get());
    for (QDialog *d : std::initializer_list<QDialog *>{&cash, &authorise, &goods, &handover}) {
        seen << QString::fromLatin1(d->metaObject()->className());
        faults << closeOnlyFaults(d);
        showNow(d);
        EXPECT_TRUE(staysOnScreenWhenMinimised(d)) << d->metaObject()->className();
        d->hide();
    }
    seen.removeDuplicates();
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"Tsp_posjbadd_frm", "Tsp_posxs_bbhyczgl_frm", "Tsp_posxs_bbposgl_frm",
                                 "Tsp_posxs_czydl_frm", "Tsp_posxs_gdselect_frm", "Tsp_posxs_gwjselect_frm",
                                 "Tsp_posxs_hyczselect_frm", "Tsp_posxs_hykselect_frm", "Tsp_posxs_jfdhspselect_frm",
                                 "Tsp_posxs_sk_frm", "Tsp_posxs_sk_sklb_frm", "Tsp_posxs_sp_frm",
                                 "Tsp_posxs_spcxmxselect_frm", "Tsp_posxs_spcxselect_frm", "Tsp_posxs_spkcselect_frm",
                                 "Tsp_posxs_tjspselect_frm", "Tsp_posxs_xgslselect_frm", "Tsp_posxs_zdzkselect_frm",
                                 "Tsp_posxs_zpselect_frm"}));
    EXPECT_EQ(faults, QStringList{});
}

// A click on a function button and its dialog closed: the cursor waits in
// the box the settings name (the barcode box, or the goods-number box with
// pos_gbwz "1"), so the scanner's next code is a line of the sale.
TEST_F(CounterWindowsTest, AClickedFunctionLeavesTheCursorInTheEntryBox)
{
    const struct {
        const char *gbwz;
        const char *box;
        const char *code;
    } settings[] = {{"2", "Edit202", "690001"}, {"1", "Edit201", "G2"}};
    for (const auto &s : settings) {
        SCOPED_TRACE(s.gbwz);
        run("delete from sp_pos_kdszb where gjz = 'pos_gbwz';"
            "insert into sp_pos_kdszb (gjz, sz) values ('pos_gbwz', '" + QString::fromLatin1(s.gbwz) + "')");
        std::unique_ptr<Tsp_posxs_frm> w = counter();
        for (const char *function : {"整单折扣", "会员卡", "删单"}) {
            SCOPED_TRACE(function);
            QToolButton *b = w->findChild<QToolButton *>(QString::fromUtf8(function));
            ASSERT_NE(b, nullptr);
            rec().onModal = [](QDialog *) { return int(QDialog::Rejected); };
            rec().answers = {true};
            QTest::mouseClick(b, Qt::LeftButton);
            rec().onModal = nullptr;
            qvtest::pump();
            if (underX())
                (void)QTest::qWaitForWindowActive(w.get(), 2000);
            EXPECT_EQ(w->focusWidget() ? w->focusWidget()->objectName() : QString(), QLatin1String(s.box));
            const int before = w->ClientDataSet1.recordCount();
            scan(*w, s.code);
            EXPECT_EQ(w->ClientDataSet1.recordCount(), before + 1) << rec().texts().join('|').toStdString();
            w->clearall();
        }
    }
}

// Every question at the counter that drops the sale, a held sale or a
// designed receipt, or closes the sale window, preselects 否: the Enter
// that ends a code scanned while it shows keeps what it asks about.
TEST_F(CounterWindowsTest, QuestionsThatDropOrCloseSomethingPreselectNo)
{
    qv::pos::registerHeldSales();
    qv::pos::heldSalesCheck() = {}; // this test's local database gets its held-line table
    const auto forget = qScopeGuard([] { qv::pos::heldSalesCheck() = {}; });
    std::unique_ptr<Tsp_posxs_frm> w = counter();
    const QString restore = QStringLiteral("将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?");
    // 挂单, then 取单 and Delete on the held sale in the held-sales dialog
    const auto deleteHeld = [&] {
        rec().answers = {true};
        w->runFunction(QStringLiteral("挂单"));
        ASSERT_EQ(w->ClientDataSet1.recordCount(), 0) << rec().texts().join('|').toStdString();
        rec().clear();
        rec().onModal = [](QDialog *d) {
            auto *held = qobject_cast<Tsp_posxs_gdselect_frm *>(d);
            EXPECT_NE(held, nullptr);
            if (held) {
                held->show();
                qvtest::pump();
                QTest::keyClick(held->DBGridEh1, Qt::Key_Delete);
                held->hide();
            }
            return int(QDialog::Rejected);
        };
        w->runFunction(QStringLiteral("取单"));
        rec().onModal = nullptr;
    };
    const struct {
        const char *name;
        QString question;
        std::function<void()> ask;
    } questions[] = {
        {"Esc in the barcode box", QStringLiteral("真的要退出POS销售吗?"),
         [&] { QTest::keyClick(w->Edit202, Qt::Key_Escape); }},
        {"退出", QStringLiteral("真的要退出POS销售吗?"), [&] { w->SpeedButton2->click(); }},
        {"删单", QStringLiteral("要删除这次的单据吗?"), [&] { w->runFunction(QStringLiteral("删单")); }},
        {"a held sale deleted", qv::pos::kMsgHeldAskDelete, deleteHeld},
        {"POS销售设计(恢复初始报表)", restore, [&] { printEntry(*w, "N611")->trigger(); }},
        {"会员充值设计(恢复初始报表)", restore, [&] { printEntry(*w, "N711")->trigger(); }},
        {"网格列 恢复初始", QStringLiteral("将会恢复到第一次使用系统时的网格列吗,真的要恢复吗?"),
         [&] {
             rec().onModal = [](QDialog *d) {
                 if (auto *columns = qobject_cast<Tsp_xslsz_frm *>(d))
                     columns->SpeedButton6Click();
                 return int(QDialog::Rejected);
             };
             w->SpeedButton_wgl->click();
             rec().onModal = nullptr;
         }},
    };
    for (const auto &q : questions) {
        SCOPED_TRACE(q.name);
        w->clearall();
        w->Edit202->setText(QStringLiteral("690001"));
        w->enterCode(true);
        ASSERT_EQ(w->ClientDataSet1.recordCount(), 1) << rec().texts().join('|').toStdString();
        rec().clear();
        rec().defaultAnswer = false; // the answer Enter gives, below
        q.ask();
        qvtest::pump();
        const auto asked = std::find_if(rec().messages.cbegin(), rec().messages.cend(),
                                        [&](const qv::Message &m) { return m.text == q.question; });
        ASSERT_NE(asked, rec().messages.cend()) << rec().texts().join('|').toStdString();
        EXPECT_EQ(asked->kind, qv::Message::Question);
        EXPECT_FALSE(asked->defaultYes);
        EXPECT_TRUE(w->isVisible());
    }
    rec().defaultAnswer = true;
}

// Esc in the barcode box asks whether to leave; the next code the scanner
// types, with its Enter, answers that question: the window stays open with
// its lines. 是 clicked still closes it.
TEST_F(CounterWindowsTest, AScanIntoTheClosingQuestionKeepsTheSale)
{
    atTheCounter([&](Tsp_posxs_frm &w) {
        scan(w, "690001");
        scan(w, "690002");
        ASSERT_EQ(w.ClientDataSet1.recordCount(), 2) << rec().texts().join('|').toStdString();
        // what the operator does with the question: a scanned code, or 是
        const struct {
            const char *name;
            std::function<void(QMessageBox *)> answer;
            bool open;
        } answers[] = {
            {"a code and the scanner's Enter",
             [](QMessageBox *box) {
                 QWidget *into = box->focusWidget() ? box->focusWidget() : box;
                 QTest::keyClicks(into, QStringLiteral("690002"));
                 QTest::keyClick(into, Qt::Key_Return);
             },
             true},
            {"是 clicked", [](QMessageBox *box) { QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); },
             false},
        };
        for (const auto &a : answers) {
            SCOPED_TRACE(a.name);
            QString asked;
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                asked = box->text();
                showNow(box);
                a.answer(box);
            });
            QTest::keyClick(w.Edit202, Qt::Key_Escape);
            qvtest::pump();
            EXPECT_EQ(asked, QStringLiteral("真的要退出POS销售吗?"));
            EXPECT_EQ(w.isVisible(), a.open);
            EXPECT_EQ(w.ClientDataSet1.recordCount(), 2);
            if (!w.isVisible())
                break;
            backAtTheSale(w);
        }
    });
}

// 帮助&H of the sale window: the help window belongs to the sale window and
// stands above it, also after a click on the sale window; minimised, it is
// shown again; closed, the scanner's next code is a line of the sale.
TEST_F(CounterWindowsTest, TheHelpStandsAboveTheSaleWindow)
{
    // the help button asks the program's main window, as it does in the program
    const auto end = Tsp_main_frm::endApplication;
    Tsp_main_frm::endApplication = [] {};
    auto main = std::make_unique<Tsp_main_frm>();
    sp_main_frm = main.get();
    const auto restore = qScopeGuard([&] {
        delete help_window;
        sp_main_frm = nullptr;
        main.reset();
        Tsp_main_frm::endApplication = end;
    });
    atTheCounter([&](Tsp_posxs_frm &w) {
        QTest::mouseClick(w.SpeedButton_help, Qt::LeftButton);
        QPointer<HelpWindow> help = help_window;
        ASSERT_NE(help, nullptr) << rec().texts().join('|').toStdString();
        EXPECT_EQ(help->windowTitle(), QStringLiteral("帮助 - 销售"));
        showNow(help);
        EXPECT_TRUE(standsAbove(help, &w));
        EXPECT_TRUE(staysOnScreenWhenMinimised(help));
        ASSERT_TRUE(help);
        // the operator goes back to the sale: the help stays above it
        w.activateWindow();
        if (underX())
            (void)QTest::qWaitForWindowActive(&w, 2000);
        qvtest::pump();
        EXPECT_TRUE(standsAbove(help, &w));
        help->close();
        backAtTheSale(w);
        const int before = w.ClientDataSet1.recordCount();
        scan(w, "690001");
        EXPECT_EQ(w.ClientDataSet1.recordCount(), before + 1) << rec().texts().join('|').toStdString();
    });
}

// The progress windows of a loop (ProgressRun) and of a background run
// (runWithProgress), opened while the sale window is in front: each belongs
// to it and stands above it, and one minimised is shown again; once it is
// gone, the scanner's next code is a line of the sale.
TEST_F(CounterWindowsTest, ProgressWindowsStandAboveTheSaleWindow)
{
    const auto progressShown = [] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (qobject_cast<Tsp_jdt_frm *>(t) && t->isVisible())
                return t;
        return static_cast<QWidget *>(nullptr);
    };
    const struct {
        const char *name;
        std::function<void(const std::function<void()> &)> run; ///< calls its argument while the window shows
    } runs[] = {
        {"a loop",
         [](const std::function<void()> &whileShown) {
             qv::ProgressRun run(2);
             whileShown();
             EXPECT_TRUE(run.step());
         }},
        {"a background run",
         [](const std::function<void()> &whileShown) {
             qv::runWithProgress(QStringLiteral("进度"), QStringLiteral("第一步"),
                                 [&](const qv::ProgressStep &) { qv::runOnInterfaceThread(whileShown); });
         }},
    };
    atTheCounter([&](Tsp_posxs_frm &w) {
        for (const auto &r : runs) {
            SCOPED_TRACE(r.name);
            bool seen = false;
            r.run([&] {
                QWidget *progress = progressShown();
                ASSERT_NE(progress, nullptr);
                seen = true;
                showNow(progress);
                EXPECT_TRUE(standsAbove(progress, &w));
                EXPECT_TRUE(staysOnScreenWhenMinimised(progress));
            });
            EXPECT_TRUE(seen);
            backAtTheSale(w);
            const int before = w.ClientDataSet1.recordCount();
            scan(w, "690001");
            EXPECT_EQ(w.ClientDataSet1.recordCount(), before + 1) << rec().texts().join('|').toStdString();
        }
    });
}

// Every function of the sale window that opens a window or a message, run
// as the cashier runs it (a button clicked, a menu item, a hot key), with
// its windows shown for real and closed one after the other as the cashier
// closes them: after it the sale window is the active window, the cursor in
// its entry box, and the scanner's next code is a line of the sale. Under X
// with a window manager, which picks the next active window itself as the
// windows close, the member recharge with a failed receipt print left none.
TEST_F(CounterWindowsTest, EveryFunctionEndsAtTheSaleWindow)
{
    qv::pos::registerHeldSales();
    qv::pos::heldSalesCheck() = {};
    qv::pos::registerShiftLists();
    qv::pos::registerCounterRecharge();
    const auto forget = qScopeGuard([] { qv::pos::heldSalesCheck() = {}; });
    run("insert into sp_wldwb (wldwbh, wldwmc, hykh) values ('C9', '丁', 'K9');"
        "delete from sp_pos_kdszb where gjz = 'pos_sk_hycz';"
        "insert into sp_pos_kdszb (gjz, sz) values ('pos_sk_hycz', '1')");
    // What the cashier does with a window the function opened: the recharge
    // is filled and paid by its 现金 button clicked, the entry dialog and a
    // message box take Enter (否 where a question preselects it), any other
    // dialog is closed.
    const auto answer = [](QWidget *shown) {
        QWidget *into = shown->focusWidget() ? shown->focusWidget() : shown;
        if (auto *recharge = qobject_cast<Tsp_posxs_hyczselect_frm *>(shown)) {
            recharge->Edit21->setText(QStringLiteral("K9"));
            recharge->Edit22->setText(QStringLiteral("10"));
            const auto cash = std::find_if(recharge->buttons.cbegin(), recharge->buttons.cend(),
                                           [](QToolButton *b) { return b->text().startsWith(QStringLiteral("现金")); });
            QStringList captions;
            for (QToolButton *b : recharge->buttons)
                captions << b->text();
            EXPECT_NE(cash, recharge->buttons.cend()) << captions.join('|').toStdString();
            if (cash == recharge->buttons.cend())
                return recharge->reject();
            QTest::mouseClick(*cash, Qt::LeftButton);
        } else if (qobject_cast<QMessageBox *>(shown) || qobject_cast<Tsp_posxs_sk_sklb_frm *>(shown)) {
            QTest::keyClick(into, Qt::Key_Return);
        } else if (auto *d = qobject_cast<QDialog *>(shown)) {
            d->reject();
        }
    };
    const QString printFailed =
        qv::pos::kMsgReceiptPrintFailed.arg(QStringLiteral("找不到打印机“没有这台打印机”"));
    run("insert into sp_spb (spbh, spmc, spdwmc, sptxm, sppfj, spsj, spbdz, spty) values"
        " ('G9', '旧笔', '个', '690009', 8, 10, 'Y', 'Y')"); // stopped
    atTheCounter([&](Tsp_posxs_frm &w) {
        host.receiptPrinter = QStringLiteral("没有这台打印机"); // the receipts' print fails
        const struct {
            const char *name;
            std::function<void()> run;
            QStringList texts;       ///< the messages the function showed, in order
            QLineEdit *box = nullptr; ///< where the cursor ends (nullptr: the barcode box)
            const char *left = "";   ///< the text it leaves there, selected
        } functions[] = {
            // the messages the window shows by itself
            {"the hand-over reminder over the grid",
             [&] {
                 w.str_jbts = QStringLiteral("Y");
                 w.int_jbts = 11;
                 w.Label114->setText(QStringLiteral("2000-01-01 08:00:00"));
                 w.DBGridEh1->setFocus();
                 w.Timer1Timer();
             },
             {QStringLiteral("交班时间[2000-01-01 08:00:00]已到,请及时交班!")}},
            {"an unknown barcode", [&] { scan(w, "699999"); }, {QStringLiteral("不存在这个条码699999的商品信息!")},
             w.Edit202, "699999"},
            {"an unknown goods number",
             [&] {
                 w.Edit201->setFocus();
                 scan(w, "ZZ9");
             },
             {QStringLiteral("不存在这个商品编号ZZ9的商品信息!")}, w.Edit201, "ZZ9"},
            {"stopped goods, the one match", [&] { scan(w, "690009"); }, {QStringLiteral("此商品信息已停用!")},
             w.Edit202, "690009"},
            {"the grid's Enter, refused",
             [&] {
                 w.ClientDataSet1.edit();
                 w.ClientDataSet1.setValue(QStringLiteral("dj"), -1);
                 w.DBGridEh1->setFocus();
                 QTest::keyClick(w.DBGridEh1, Qt::Key_Return);
                 w.ClientDataSet1.cancel(); // the line as it was, for the next scan
             },
             {QStringLiteral("发生如下异常：\n必须为不能小于零的小数类型的单价!")}},
            {"会员充值, the receipt's print failed", [&] { w.runFunction(QStringLiteral("会员充值")); },
             {printFailed}},
            {"会员卡 clicked, refused",
             [&] { QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("会员卡")), Qt::LeftButton); },
             {QStringLiteral("会员卡请在开单前操作!")}},
            {"删单, 否", [&] { QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("删单")), Qt::LeftButton); },
             {QStringLiteral("要删除这次的单据吗?")}},
            {"现金 clicked, paid, the receipt's print failed",
             [&] { QTest::mouseClick(w.paymentButtons.first(), Qt::LeftButton); }, {printFailed}},
            {"本班销售单&C", [&] { QTest::mouseClick(w.SpeedButton5, Qt::LeftButton); }, {}},
            {"网格列&T", [&] { QTest::mouseClick(w.SpeedButton_wgl, Qt::LeftButton); }, {}},
            {"POS销售设计(恢复初始报表), 否", [&] { printEntry(w, "N611")->trigger(); },
             {QStringLiteral("将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?")}},
            {"退出, 否", [&] { QTest::mouseClick(w.SpeedButton2, Qt::LeftButton); },
             {QStringLiteral("真的要退出POS销售吗?")}},
        };
        for (const auto &f : functions) {
            SCOPED_TRACE(f.name);
            w.clearall();
            scan(w, "690001"); // a sale in progress
            ASSERT_EQ(w.ClientDataSet1.recordCount(), 1);
            // the windows closed one after the other as the cashier closes
            // them; the window manager activates none as they go, so the
            // function brings the sale back itself
            const QStringList texts = qvtest::underABareWindowManager(f.run, answer);
            EXPECT_EQ(texts, f.texts);
            ASSERT_TRUE(w.isVisible());
            qvtest::pump();
            if (underX())
                (void)QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, 1000);
            EXPECT_EQ(QApplication::activeWindow(), &w);
            QLineEdit *box = f.box ? f.box : w.Edit202;
            EXPECT_EQ(w.focusWidget(), box);
            EXPECT_EQ(box->text(), QString::fromLatin1(f.left));
            EXPECT_EQ(box->selectedText(), box->text()) << "the next scan replaces what the box holds";
            const int before = w.ClientDataSet1.recordCount();
            scan(w, box == w.Edit201 ? "G2" : "690002");
            EXPECT_EQ(w.ClientDataSet1.recordCount(), before + 1) << rec().texts().join('|').toStdString();
        }
    });
    EXPECT_EQ(rows("select count(*) from sp_pos_hyczjlb where wldwbh = 'C9'"), QStringList{"1"});
}

} // namespace

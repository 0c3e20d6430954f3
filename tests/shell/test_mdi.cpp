// MDI children, the tab strip and the start page.
#include "shell_fixture.h"

#include "platform/core/messages.h"
#include "platform/ui/message_boxes.h"
#include "shell/cur_user.h"
#include "shell/sp_zjm.h"
#include "platform/ui/child_links.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QSet>
#include <QVBoxLayout>

#include <functional>

namespace {

using MdiTest = ShellFixture<qvtest::UiTest>;

QString readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<missing>");
}

TEST_F(MdiTest, TabsFollowActivationInTheOrderWindowsWereFirstActivated)
{
    showMain();
    ASSERT_NE(sp_zjm_frm, nullptr);
    EXPECT_EQ(tabTexts(), QStringList{"主界面"});
    EXPECT_EQ(main->str_con, "Y");

    main->cggl_cgjhglExecute();
    main->xsgl_xsthglExecute();
    main->cggl_cgjhglExecute(); // the second choice only brings it to the front
    qvtest::pump();

    EXPECT_EQ(tabTexts(), (QStringList{"主界面", "采购进货管理", "销售退货管理"}));
    EXPECT_EQ(currentTab(), "采购进货管理");
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), sp_cgjhgl_stub_frm);
    EXPECT_TRUE(sp_cgjhgl_stub_frm->isMaximized());
    EXPECT_EQ(main->strlist_mdi, (QStringList{"主界面=Tsp_zjm_frm|sp_zjm_frm",
                                              "采购进货管理=Tsp_cgjhgl_stub_frm|sp_cgjhgl_frm",
                                              "销售退货管理=Tsp_xsthgl_stub_frm|sp_xsthgl_frm"}));
}

TEST_F(MdiTest, ClosingAChildRemovesItsTabAndLineAndFreesIt)
{
    showMain();
    main->cggl_cgjhglExecute();
    main->xsgl_xsthglExecute();
    main->cggl_cgjhglExecute();
    QPointer<Tsp_cgjhgl_stub_frm> closed = sp_cgjhgl_stub_frm;
    ASSERT_TRUE(closed);

    closed->close();
    qvtest::pump();

    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(sp_cgjhgl_stub_frm, nullptr);
    EXPECT_EQ(tabTexts(), (QStringList{"主界面", "销售退货管理"}));
    EXPECT_EQ(main->strlist_mdi, (QStringList{"主界面=Tsp_zjm_frm|sp_zjm_frm", "销售退货管理=Tsp_xsthgl_stub_frm|sp_xsthgl_frm"}));
    // the next use creates it again, with a new tab at the end
    main->cggl_cgjhglExecute();
    ASSERT_NE(sp_cgjhgl_stub_frm, nullptr);
    EXPECT_EQ(tabTexts().last(), "采购进货管理");
    EXPECT_EQ(currentTab(), "采购进货管理");
}

// The strip follows the active window, however it was activated; closing
// the window in front activates the one in front before it (not the first
// opened), and its tab is the current one.
TEST_F(MdiTest, ClosingAWindowActivatesTheOneBeforeItAndTheStripFollows)
{
    showMain();
    main->cggl_cgjhglExecute();
    main->xsgl_xsthglExecute();
    main->cwgl_fkdglExecute(nullptr);
    main->TabControl1Change(int(tabTexts().indexOf("采购进货管理")));
    main->cwgl_fkdglExecute(nullptr);
    qvtest::pump();
    // the operator clicks into a window: the area activates it, no tab is clicked
    main->mdiArea()->setActiveSubWindow(sp_xsthgl_stub_frm);
    qvtest::pump();
    EXPECT_EQ(currentTab(), "销售退货管理");
    main->mdiArea()->setActiveSubWindow(sp_fkdgl_stub_frm);
    qvtest::pump();
    EXPECT_EQ(currentTab(), "付款单管理");

    // in front before each: 付款单管理 <- 销售退货管理 <- 采购进货管理 <- 主界面
    struct Step {
        std::function<void()> close;
        const char *front;
    };
    const Step steps[] = {{[] { sp_fkdgl_stub_frm->close(); }, "销售退货管理"},
                          {[] { sp_xsthgl_stub_frm->close(); }, "采购进货管理"},
                          {[] { sp_cgjhgl_stub_frm->close(); }, "主界面"}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.front);
        s.close();
        qvtest::pump();
        auto *front = qobject_cast<MdiChild *>(main->mdiArea()->activeSubWindow());
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->windowTitle(), QString::fromUtf8(s.front));
        EXPECT_EQ(currentTab(), QString::fromUtf8(s.front));
        EXPECT_TRUE(front->isMaximized());
    }
}

TEST_F(MdiTest, TwoWindowsWithOneCaptionKeepTheirOwnTabs)
{
    showMain();
    main->cggl_cgjhglExecute();
    main->cggl_cgjhmxExecute();
    main->cggl_cgjhglExecute();
    main->cggl_cgjhmxExecute();
    qvtest::pump();
    EXPECT_EQ(tabTexts(), (QStringList{"主界面", "采购进货管理", "采购进货管理"}));
    EXPECT_EQ(main->tabStrip()->currentIndex(), 2);

    main->TabControl1Change(1);
    qvtest::pump();
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), sp_cgjhgl_stub_frm);
    EXPECT_EQ(main->tabStrip()->currentIndex(), 1);

    sp_cgjhgl_stub_frm->close();
    qvtest::pump();
    EXPECT_EQ(main->strlist_mdi, (QStringList{"主界面=Tsp_zjm_frm|sp_zjm_frm", "采购进货管理=Tsp_cgjhmx_frm|sp_cgjhmx_frm"}));
}

TEST_F(MdiTest, ClickingTheTabOfAMinimisedChildRestoresAndMaximisesIt)
{
    showMain();
    main->xsgl_xsthglExecute();
    main->cggl_cgjhglExecute();
    sp_cgjhgl_stub_frm->showMinimized(); // the operator minimises the window in front
    qvtest::pump();
    ASSERT_TRUE(sp_cgjhgl_stub_frm->isMinimized());

    main->TabControl1Change(int(tabTexts().indexOf("采购进货管理")));
    qvtest::pump();
    EXPECT_FALSE(sp_cgjhgl_stub_frm->isMinimized());
    EXPECT_TRUE(sp_cgjhgl_stub_frm->isMaximized());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), sp_cgjhgl_stub_frm);
    EXPECT_EQ(currentTab(), "采购进货管理");
    main->TabControl1Change(int(tabTexts().indexOf("销售退货管理")));
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), sp_xsthgl_stub_frm);
    EXPECT_EQ(currentTab(), "销售退货管理");
}

TEST_F(MdiTest, CloseAllLeavesOnlyAFreshStartPage)
{
    cur_user.czybh = "00000";
    showMain();
    QPointer<Tsp_zjm_frm> firstStart = sp_zjm_frm;
    // called one by one, not through member-function pointers on the
    // fixture's window (compiled wrongly under the undefined behaviour sanitizer)
    main->cggl_cgjhglExecute(nullptr);
    main->xsgl_xsthglExecute(nullptr);
    main->cggl_cgjhmxExecute(nullptr);
    main->cwgl_fkdglExecute(nullptr);
    ASSERT_EQ(main->tabStrip()->count(), 5);

    main->N4Click();
    qvtest::pump();
    EXPECT_EQ(tabTexts(), QStringList{"主界面"});
    EXPECT_EQ(main->strlist_mdi, QStringList{"主界面=Tsp_zjm_frm|sp_zjm_frm"});
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(firstStart.isNull());
    EXPECT_NE(sp_zjm_frm, nullptr);
    EXPECT_EQ(sp_cgjhgl_stub_frm, nullptr);
    EXPECT_EQ(sp_fkdgl_stub_frm, nullptr);
}

TEST_F(MdiTest, AModalDialogAddsNoTab)
{
    showMain();
    main->cggl_cgjhglExecute();
    rec().onModal = [&](QDialog *d) {
        d->show();
        qvtest::pump();
        EXPECT_EQ(tabTexts(), (QStringList{"主界面", "采购进货管理"}));
        return int(QDialog::Accepted);
    };
    main->fzsz_lxwmExecute();
    EXPECT_EQ(rec().modalClasses, QStringList{"Tsp_lxwm_frm"});
    EXPECT_EQ(tabTexts(), (QStringList{"主界面", "采购进货管理"}));
}

TEST_F(MdiTest, EscapeClosesOnlyFromTheWidgetsAWindowNamesForIt)
{
    showMain();
    MdiChild::showOrActivate(sp_cgjhgl_stub_frm);
    auto *grid = new QWidget(sp_cgjhgl_stub_frm->body());
    auto *edit = new QWidget(sp_cgjhgl_stub_frm->body());
    sp_cgjhgl_stub_frm->closeOnEscape(grid);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &esc);
    qvtest::pump();
    ASSERT_NE(sp_cgjhgl_stub_frm, nullptr);
    QCoreApplication::sendEvent(grid, &esc);
    qvtest::pump();
    EXPECT_EQ(sp_cgjhgl_stub_frm, nullptr);
    EXPECT_EQ(tabTexts(), QStringList{"主界面"});
}

// ---------------------------------------------------------------------------
// Start page reminder

struct ReminderCase {
    const char *name;
    const char *czybh;
    const char *tx; ///< content of tx.txt, null: no file
    bool shown;
};

class StartPageReminder : public MdiTest, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(StartPageReminder, FollowsOperatorAndTxFile)
{
    cur_user.czybh = QString::fromLatin1(GetParam().czybh);
    if (GetParam().tx) {
        QFile f(Tsp_zjm_frm::txFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().tx);
    }
    showMain();
    ASSERT_NE(sp_zjm_frm, nullptr);
    auto *box = qvtest::child<QGroupBox>(sp_zjm_frm, "GroupBox1");
    EXPECT_EQ(!box->isHidden(), GetParam().shown);
    EXPECT_TRUE(qvtest::child<QCheckBox>(sp_zjm_frm, "CheckBox1")->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Table, StartPageReminder,
                         ::testing::Values(ReminderCase{"AdminNoFile", "00000", nullptr, true},
                                           ReminderCase{"AdminLowerYAmidBlanks", "00000", "  y  \r\nN\r\n", true},
                                           ReminderCase{"AdminN", "00000", "N\n", false},
                                           ReminderCase{"AdminEmptyFile", "00000", "", false},
                                           ReminderCase{"AdminSecondLineIgnored", "00000", "\nY\n", false},
                                           ReminderCase{"OtherOperatorNoFile", "00001", nullptr, false},
                                           ReminderCase{"OtherOperatorY", "00001", "Y\n", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MdiTest, UntickingTheReminderIsRememberedHidingIsNot)
{
    cur_user.czybh = "00000";
    showMain();
    auto *check = qvtest::child<QCheckBox>(sp_zjm_frm, "CheckBox1");
    check->click(); // the operator unticks it
    EXPECT_EQ(readAll(Tsp_zjm_frm::txFile()), "N\n");
    check->click();
    EXPECT_EQ(readAll(Tsp_zjm_frm::txFile()), "Y\n");

    // hiding for now writes nothing: the fresh start page shows the box again
    sp_zjm_frm->btnHideBarClick();
    EXPECT_TRUE(qvtest::child<QGroupBox>(sp_zjm_frm, "GroupBox1")->isHidden());
    main->N4Click();
    EXPECT_FALSE(qvtest::child<QGroupBox>(sp_zjm_frm, "GroupBox1")->isHidden());

    qvtest::child<QCheckBox>(sp_zjm_frm, "CheckBox1")->click();
    main->N4Click();
    EXPECT_TRUE(qvtest::child<QGroupBox>(sp_zjm_frm, "GroupBox1")->isHidden());
}

TEST_F(MdiTest, AnUnreadableTxFileKeepsTheStartPageClosed)
{
    cur_user.czybh = "00000";
    QDir().mkpath(Tsp_zjm_frm::txFile()); // a folder where the file should be
    showMain();
    EXPECT_EQ(sp_zjm_frm, nullptr);
    EXPECT_EQ(main->tabStrip()->count(), 0);
    EXPECT_TRUE(rec().messages.isEmpty());
}

// A query dialog or a message opened from the window in front closes back to
// it: with the real boxes and modal loops, while another window's box had
// or takes the focus behind the modal window (a window refreshing itself
// meanwhile), the opener is the active window afterwards and holds the focus;
// also while a window of pages is open whose pages are windows of the frame
// placed inside it, one with its box focused (库存报警信息).
/// A window of pages whose pages are windows of the frame placed inside it
/// (库存报警信息), with a focused box on its page.
MdiChild *sp_kcbj_pages_frm = nullptr;

QLineEdit *openPagesWindow()
{
    MdiChild *pages = MdiChild::showOrActivate(sp_kcbj_pages_frm, QStringLiteral("sp_kcbj_frm"),
                                               QStringLiteral("库存报警信息"));
    auto *tabs = new QTabWidget(pages->body());
    auto *lay = new QVBoxLayout(pages->body());
    lay->addWidget(tabs);
    auto *sheet = new QWidget(tabs);
    auto *sheetLay = new QVBoxLayout(sheet);
    tabs->addTab(sheet, QStringLiteral("库存数量小于库存下限"));
    auto *page = new MdiChild(QStringLiteral("sp_kcbj1_frm"), QStringLiteral("库存报警信息"));
    page->setParent(sheet);
    page->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    sheetLay->addWidget(page);
    auto *grid = new QLineEdit(page->body());
    grid->setObjectName(QStringLiteral("DBGridEh1"));
    page->show();
    grid->setFocus();
    return grid;
}

TEST_F(MdiTest, TheWindowThatOpensAModalWindowIsInFrontWhenItCloses)
{
    showMain();
    main->activateWindow();
    QLineEdit *alarmGrid = openPagesWindow(); // open from the start, behind the others
    qvtest::pump();
    main->cggl_cgjhglExecute(); // A
    auto *boxOfA = new QLineEdit(sp_cgjhgl_stub_frm->body());
    boxOfA->setObjectName(QStringLiteral("Edit1"));
    boxOfA->show();
    boxOfA->setFocus();
    main->xsgl_xsthglExecute(); // B, opened after, in front
    qvtest::pump();
    QMdiSubWindow *b = sp_xsthgl_stub_frm;
    ASSERT_EQ(main->mdiArea()->activeSubWindow(), b);

    std::unique_ptr<qv::MessageService> recorder = qv::installMessageService(qv::messageBoxService());
    struct Case {
        const char *what;
        bool stealFocus; ///< A's box takes the focus while the modal window is up
        std::function<void()> show;
    };
    const Case cases[] = {
        {"query dialog", false,
         [&] {
             QDialog query(b);
             qv::showModal(&query);
         }},
        {"query dialog, A takes the focus behind it", true,
         [&] {
             QDialog query(b);
             qv::showModal(&query);
         }},
        {"message without a parent, A takes the focus behind it", true,
         [] { qv::showInfo(QStringLiteral("数据导出成功!")); }},
        {"question from B's body", true, [&] { qv::askYesNo(QStringLiteral("是否继续?"), sp_xsthgl_stub_frm->body()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        main->mdiArea()->setActiveSubWindow(b);
        qvtest::pump();
        ASSERT_EQ(main->mdiArea()->activeSubWindow(), b);
        int tries = 0;
        bool closed = false;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!modal) {
                if (++tries > 400)
                    closer.stop();
                return;
            }
            if (c.stealFocus)
                boxOfA->setFocus(Qt::OtherFocusReason);
            modal->done(0);
            closed = true;
            closer.stop();
        });
        closer.start();
        c.show();
        closer.stop();
        // the window manager gives the main window the activation back
        main->activateWindow();
        qvtest::pump();
        ASSERT_TRUE(closed) << "the modal window never showed";
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), b);
        EXPECT_EQ(currentTab(), "销售退货管理");
        EXPECT_FALSE(boxOfA->hasFocus());
        EXPECT_FALSE(alarmGrid->hasFocus());
    }
    qv::installMessageService(std::move(recorder));
    sp_kcbj_pages_frm->close();
    qvtest::pump();
}

} // namespace


namespace {

// The start page fills the main window on a 1366 × 768 screen, with the
// reminder shown or not, and no scroll bar: its pictures follow the window.
TEST_F(MdiTest, TheStartPageFitsTheScreenWithoutScrollBars)
{
    for (const char *czybh : {"00000", "00001"}) {
        SCOPED_TRACE(czybh);
        cur_user.czybh = QString::fromLatin1(czybh);
        main->showMaximized();
        qvtest::pump();
        main->N4Click(); // 关闭全部子窗体: a fresh start page for this operator
        qvtest::pump();
        ASSERT_NE(sp_zjm_frm, nullptr);
        QMdiArea *area = main->mdiArea();
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        auto *left = qvtest::child<QLabel>(sp_zjm_frm, "Image1");
        EXPECT_EQ(left->width(), 220);
        EXPECT_LE(sp_zjm_frm->frameGeometry().height(), area->viewport()->height() + 1);
    }
}

/// The strip's arrow of that name that shows (Qt's own, or the strip's).
QToolButton *stripArrow(const QTabBar *strip, const char *name)
{
    QToolButton *found = nullptr;
    for (QToolButton *b : strip->findChildren<QToolButton *>(QLatin1String(name)))
        if (!found || b->isVisible())
            found = b;
    return found;
}

/// The part of the tab strip its tabs stand in: left of its arrows while they show.
QRect tabRoom(const QTabBar *strip)
{
    QRect room = strip->rect();
    for (const char *arrow : {"ScrollLeftButton", "ScrollRightButton"})
        if (const QToolButton *b = stripArrow(strip, arrow); b && b->isVisible())
            room.setRight(qMin(room.right(), b->geometry().left() - 1));
    return room;
}

/// The tabs the strip shows whole, and those it shows cut.
std::pair<QList<int>, QStringList> shownTabs(const QTabBar *strip)
{
    const QRect room = tabRoom(strip);
    QList<int> whole;
    QStringList cut;
    for (int i = 0; i < strip->count(); ++i) {
        // across the strip: the tabs may stand taller than the panel shows
        const QRect r = strip->tabRect(i);
        if (!strip->isTabVisible(i) || r.right() < room.left() || r.left() > room.right())
            continue;
        if (r.left() >= room.left() && r.right() <= room.right())
            whole << i;
        else
            cut << QStringLiteral("%1 at %2..%3 of %4..%5")
                       .arg(strip->tabText(i))
                       .arg(r.left())
                       .arg(r.right())
                       .arg(room.left())
                       .arg(room.right());
    }
    return {whole, cut};
}

// On a 1024-pixel screen the strip holds fewer tabs than windows are open:
// it scrolls by whole tabs, so no tab stands cut at its left edge (beside
// 隐藏导航栏, 计算器, 联系我们) or anywhere; the tab chosen is shown whole, and
// the arrows reach every tab whole.
TEST_F(MdiTest, TabStripShowsWholeTabsAndReachesEveryTabWhole)
{
    showMain();
    main->setWindowState(Qt::WindowNoState);
    main->setGeometry(0, 0, 1024, 768);
    for (int i = 1; i <= 12; ++i)
        main->wqxshowform(1, QStringLiteral("商品库存历史流水表%1=key%1").arg(i));
    qvtest::pump();
    QTabBar *strip = main->tabStrip();
    ASSERT_LT(tabRoom(strip).width() * 2, strip->count() * strip->tabRect(strip->currentIndex()).width())
        << "the strip must scroll";
    for (int i = 1; i <= 12; ++i) {
        main->wqxshowform(1, QStringLiteral("商品库存历史流水表%1=key%1").arg(i));
        qvtest::pump();
        const auto [whole, cut] = shownTabs(strip);
        EXPECT_EQ(cut, QStringList()) << "chosen " << i;
        EXPECT_TRUE(whole.contains(strip->currentIndex())) << "chosen " << i;
    }
    // from the last tab leftwards, then rightwards again: every tab whole on the way
    QSet<int> seen;
    for (const char *arrow : {"ScrollLeftButton", "ScrollRightButton"}) {
        QToolButton *b = stripArrow(strip, arrow);
        ASSERT_NE(b, nullptr) << arrow;
        for (int step = 0; step < 3 * strip->count(); ++step) {
            const auto [whole, cut] = shownTabs(strip);
            EXPECT_EQ(cut, QStringList()) << arrow << " step " << step;
            for (int i : whole)
                seen << i;
            if (!b->isVisible() || !b->isEnabled())
                break;
            b->click();
            qvtest::pump();
        }
    }
    EXPECT_EQ(seen.size(), strip->count());
}

// A child that signals as it goes (as a grid emptied, a page taken off a
// stack or a box losing the focus do) reaches no handler of its window once
// the window's destruction began: the frames cut the links first. A
// connection of the child to anyone else stays.
struct BoxSignallingAsItGoes : QLineEdit {
    using QLineEdit::QLineEdit;
    ~BoxSignallingAsItGoes() override { emit textEdited(QStringLiteral("gone")); }
};

struct Counts {
    int whole = 0;   ///< handler runs on the whole window
    int gone = 0;    ///< handler runs once the window's own part went
    int outside = 0; ///< the signal reaching an object outside the window
};

/// Connects `box`'s signal to `window` (the probe type `W`) and to `outside`.
template <class W>
void linkProbe(W *window, QLineEdit *box, QObject *outside, Counts *counts)
{
    QObject *self = window;
    QObject::connect(box, &QLineEdit::textEdited, window, [self, counts] {
        if (qobject_cast<W *>(self))
            ++counts->whole;
        else
            ++counts->gone;
    });
    QObject::connect(box, &QLineEdit::textEdited, outside, [counts] { ++counts->outside; });
}

TEST(ChildLinks, AChildSignallingAsItGoesReachesNoHandlerOfItsWindow)
{
    QObject outside;
    {
        // an MDI window: its frame cuts the links
        Counts counts;
        auto *window = new MdiChild(QStringLiteral("probe_frm"), QStringLiteral("probe"));
        auto *box = new BoxSignallingAsItGoes(window->body());
        linkProbe(window, box, &outside, &counts);
        emit box->textEdited(QStringLiteral("typed"));
        delete window;
        EXPECT_EQ(counts.whole, 1);
        EXPECT_EQ(counts.gone, 0) << "an MDI window's handler ran as it went";
        EXPECT_EQ(counts.outside, 2) << "the link to another object stays";
    }
    {
        // a window of its own cutting them first in its destructor
        struct OwnDialog : QDialog {
            ~OwnDialog() override { qv::cutChildLinks(this); }
        };
        Counts counts;
        auto *window = new OwnDialog;
        auto *box = new BoxSignallingAsItGoes(new QWidget(window));
        linkProbe<QDialog>(window, box, &outside, &counts);
        delete window;
        EXPECT_EQ(counts.whole, 0);
        EXPECT_EQ(counts.gone, 0) << "a dialog's handler ran as it went";
        EXPECT_EQ(counts.outside, 1);
    }
}

} // namespace

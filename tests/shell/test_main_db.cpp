// Main window services against an account set, the smoke test that walks the
// whole action table (every window opens, and F1 in it opens its help), and a
// dozen windows open at once.
#include "help_checks.h"
#include "shell_fixture.h"

#include "shell/cur_user.h"
#include "shell/mdichild.h"
#include "shell/menutable.h"

#include "platform/grid/datagrid.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QThread>
#include <QTimer>

void qv_register_all_windows();

namespace {

using MainDbTest = ShellFixture<qvtest::DbTest>;

int exitRows(QSqlDatabase db)
{
    return qv::scalar(db, "select count(*) from sp_czrzb where nrms = '退出系统'").toInt();
}

TEST_F(MainDbTest, ClosingAsksAndWritesOneExitRowOnlyOnYes)
{
    cur_user.czybh = "00007";
    cur_user.czyxm = "O'Brien";
    showMain();
    main->cggl_cgjhglExecute();

    rec().answers = {false};
    EXPECT_FALSE(main->close());
    EXPECT_EQ(rec().texts(), QStringList{"真的要退出本系统吗?"});
    EXPECT_EQ(rec().messages.first().caption, "信息框");
    EXPECT_EQ(exitRows(db()), 0);
    EXPECT_NE(sp_cgjhgl_stub_frm, nullptr);
    EXPECT_EQ(main->tabStrip()->count(), 2);

    rec().answers = {true};
    EXPECT_TRUE(main->close());
    QSqlQuery q = qv::exec(db(), "select czybh, czyxm, jsjmc, ipdz, czrq from sp_czrzb where nrms = '退出系统'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "00007");
    EXPECT_EQ(q.value(1).toString(), "O'Brien");
    EXPECT_FALSE(q.value(2).toString().isEmpty());
    EXPECT_FALSE(q.value(3).toString().isEmpty());
    EXPECT_FALSE(q.value(4).isNull());
    EXPECT_FALSE(q.next());
}

TEST_F(MainDbTest, RestartWritesTheExitRowWithoutAsking)
{
    main->fzsz_zxdlExecute();
    EXPECT_TRUE(main->temp_restart);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(rec().messages.isEmpty());
    EXPECT_EQ(exitRows(db()), 1);
}

TEST_F(MainDbTest, ExitRowIsSkippedWhenTheLogTableIsMissing)
{
    qv::execScript(db(), "drop table sp_czrzb");
    main->end_soft();
    EXPECT_TRUE(rec().messages.isEmpty());
    EXPECT_FALSE(qv::scalar(db(), "select to_regclass('sp_czrzb') is not null").toBool());
}

TEST_F(MainDbTest, ServerTimeAdvancesInsideATransaction)
{
    qv::Transaction tx(db());
    const QDateTime a = main->get_now();
    QThread::msleep(15);
    const QDateTime b = main->get_now();
    EXPECT_GT(b, a);
    EXPECT_LT(qAbs(a.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(MainDbTest, ALostConnectionIsReopenedSilently)
{
    showMain();
    QSqlDatabase other = openSecond("killer");
    EXPECT_GT(qvtest::terminateSessions(other), 0);
    QDateTime now;
    try {
        now = main->get_now();
        FAIL() << "the terminated connection still answered";
    } catch (const qv::DbError &e) {
        EXPECT_TRUE(e.connectionLost()) << e.message.toStdString();
        main->ApplicationEvents1Exception(e);
    }
    EXPECT_TRUE(rec().messages.isEmpty());
    EXPECT_TRUE(main->get_now().isValid()); // the next operation works
}

TEST_F(MainDbTest, EveryEnabledActionOpensItsWindow)
{
    const LocalPosDatabase localPos(m_home);
    // the program's windows only: the fixture's stand-ins go first
    for (const char *stub : {"cggl_cgjhgl", "xsgl_xsthgl", "cggl_cgjhmx", "cwgl_fkdgl"})
        qv::unregisterAction(QString::fromLatin1(stub));
    qv_register_all_windows();
    main->refreshActionStates();
    // F1 in each window: a topic with its line in help/topics.txt, on a page
    // that names the window; these two windows have no help of their own
    const QSet<QString> withoutHelp{QStringLiteral("fzsz_mmxg"), QStringLiteral("fzsz_lxwm")};
    const QHash<QString, qvtest::HelpPage> pages = qvtest::allHelpPages();
    QStringList helpFaults;
    const auto checkHelp = [&](QWidget *window, const qv::ActionInfo &info) {
        if (withoutHelp.contains(info.name)) {
            if (qvtest::pressF1(window).opened)
                helpFaults << info.name + QStringLiteral(": F1 opens help in a window without help");
        } else if (const QString why = qvtest::f1HelpFault(window, info.caption, pages); !why.isEmpty()) {
            helpFaults << info.name + QStringLiteral(" ") + info.caption + QStringLiteral(": ") + why;
        }
        main->activateWindow(); // the help window took the focus for a moment
    };
    const qv::ActionInfo *walking = nullptr; // the modal action whose window is still to be checked
    rec().onModal = [&](QDialog *dialog) {
        if (walking)
            checkHelp(dialog, *std::exchange(walking, nullptr));
        return int(QDialog::Rejected);
    };
    showMain();

    QStringList opened, failed;
    for (const qv::ActionInfo &info : qv::mainActions()) {
        QAction *a = main->action(info.name);
        ASSERT_NE(a, nullptr) << info.name.toStdString();
        EXPECT_EQ(a->text(), info.caption);
        if (!a->isEnabled())
            continue;
        const int modalBefore = rec().modalClasses.size();
        walking = info.kind == qv::ActionKind::Modal ? &info : nullptr;
        a->trigger();
        walking = nullptr;
        qvtest::pump();
        const QString cls = qv::windowClassFor(info.name);
        bool ok = true;
        switch (info.kind) {
        case qv::ActionKind::Mdi: {
            // the class the window stands for: its own, or the one its declaration names
            const auto *active = qobject_cast<const MdiChild *>(main->mdiArea()->activeSubWindow());
            ok = active && active->key().section(QLatin1Char('|'), 0, 0) == cls;
            if (ok) {
                checkHelp(main->mdiArea()->activeSubWindow(), info);
                // each report window holds a connection of its own: the walk
                // does not keep a hundred of them open at once
                main->mdiArea()->activeSubWindow()->close();
                qvtest::pump();
            }
            break;
        }
        case qv::ActionKind::Modal:
            ok = rec().modalClasses.size() == modalBefore + 1 && rec().modalClasses.last() == cls;
            break;
        case qv::ActionKind::Command:
            break;
        }
        (ok ? opened : failed) << info.name;
    }
    EXPECT_TRUE(failed.isEmpty()) << failed.join(' ').toStdString();
    EXPECT_TRUE(helpFaults.isEmpty()) << helpFaults.join('\n').toStdString();
    EXPECT_TRUE(opened.contains("fzsz_lxwm"));
    EXPECT_TRUE(opened.contains("cggl_cgjhgl"));
    EXPECT_TRUE(main->temp_restart); // 重新登录 ran too
    main->N4Click();
    qvtest::pump();
    EXPECT_EQ(main->tabStrip()->count(), 1);
}

/// Counts the layout requests the grids receive.
class GridLayoutRequests : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest && qobject_cast<qv::DataGrid *>(watched))
            ++count;
        return false;
    }
};

// Twelve windows opened from the menus one after the other, as an operator
// with every right opens them (the twelfth brings the tab strip's scroll
// arrows): after each opening the program is free for other work within a
// second (a timer fires), and a few turns of the event loop later its grids
// lay out nothing more.
TEST_F(MainDbTest, TwelveOpenWindowsLeaveTheProgramResponsive)
{
    cur_user.czybh = "00000";
    qv_register_all_windows();
    main->refreshActionStates();
    rec().onModal = [](QDialog *) { return int(QDialog::Rejected); };
    main->resize(1024, 700);
    showMain();
    GridLayoutRequests requests;
    qApp->installEventFilter(&requests);
    const char *const actions[] = {"cggl_cgjhgl", "cggl_cgddgl",  "xsgl_xsddgl",  "xsgl_xschgl",
                                   "cwgl_yscysgl", "kcgl_spckgl", "kcgl_spckmxb", "kcgl_spckhzb",
                                   "xsgl_jfgl",   "jcxx_jfdhspgl", "jcxx_spxx",   "jcxx_txm"};
    for (const char *name : actions) {
        QAction *a = main->action(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        bool fired = false;
        QTimer::singleShot(10, qApp, [&fired] { fired = true; });
        QElapsedTimer clock;
        clock.start();
        // a window that keeps the event loop busy for ever lets no timer through;
        // a busy machine still lets one through within seconds
        while (!fired && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(fired) << "no timer within half a minute after opening " << name;
        qvtest::pump(5);
        const int settled = requests.count;
        qvtest::pump(5);
        EXPECT_EQ(requests.count, settled) << "the grids still lay out after opening " << name;
    }
    qApp->removeEventFilter(&requests);
    EXPECT_EQ(main->tabStrip()->count(), 13);
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

} // namespace

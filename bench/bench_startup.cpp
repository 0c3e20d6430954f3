// The program's start-up, as an operator meets it, through the program's own
// start-up path (installation checks, the main window, the first window):
//  - FirstStart: an empty data folder; 连接 with 自动连接 on the connection
//    window until the account-set window shows (initdb, the server's start,
//    the first account set). The counter max_stall_ms is the longest the
//    interface thread went without running a 10 ms timer meanwhile.
//  - LaterStart: the instance is made and running, the account set is chosen
//    to be skipped; launch until the login window shows.
//  - LaterStartAfterReboot: the same with the instance stopped first.
// The process's own creation and the QApplication are not in the figures
// (one per process); everything after them is. The instances are real ones
// (no throw-away settings), made as the program makes them.
#include "app/program.h"
#include "login/account_sets.h"
#include "login/connection.h"
#include "login/login_flow.h"
#include "login/sp_server.h"
#include "login/sp_userenter.h"
#include "login/sp_zt_select.h"
#include "platform/core/messages.h"
#include "platform/ui/message_recorder.h"
#include "platform/core/paths.h"
#include "platform/db/db.h"
#include "shell/application.h"
#include "shell/sp_main.h"
#include "shell/startup.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

using namespace qv::login;

void pump()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// One run of the program inside this process, from the checks to the
/// first window; the destructor ends it as closing the program does.
class ProgramRun {
public:
    explicit ProgramRun(const QString &dataDir)
    {
        qputenv("QUORVANE_HOME", dataDir.toLocal8Bit());
        started = qv::startUp(qv::programDir(), qv::dataDir());
        if (!started.ok())
            return;
        main = qv::createMainWindow(started);
        flow().showLoginWindow = showLoginWindow;
        flow().endProgram = [] {};
        choose_first_window();
    }
    ~ProgramRun()
    {
        delete sp_server_frm;
        delete sp_zt_select_frm;
        delete sp_userenter_frm;
        main.reset();
        pump();
        for (const QString &c : {qv::kConnCatalogue, qv::kConnAccountSet, qv::kConnLocalPos})
            qv::closeConnection(c);
        cur_server = Tserver{};
    }
    qv::StartupResult started;
    std::unique_ptr<Tsp_main_frm> main;
};

/// Stops and removes the instance of the data folder `dataDir`.
void removeInstance(const QString &dataDir)
{
    qputenv("QUORVANE_HOME", dataDir.toLocal8Bit());
    const QString dir = localInstanceDir();
    const QString socket = localSocketDir();
    stopLocalInstance();
    QDir(dir).removeRecursively();
    if (socket != dir)
        QDir(socket).removeRecursively();
}

/// A first start in `dataDir`: true when the account-set window shows.
/// `maxStallMs` gets the longest gap between two ticks of a 10 ms timer.
bool firstStart(const QString &dataDir, qint64 *maxStallMs)
{
    QElapsedTimer sinceTick;
    qint64 stall = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        stall = qMax(stall, sinceTick.restart());
    });
    ProgramRun run(dataDir);
    if (!run.started.ok() || !sp_server_frm)
        return false;
    sinceTick.start();
    timer.start();
    sp_server_frm->SpeedButton1Click(); // 自动连接 is the default choice
    timer.stop();
    if (maxStallMs)
        *maxStallMs = stall;
    return sp_zt_select_frm && sp_zt_select_frm->isVisible();
}

void BM_FirstStart(benchmark::State &state)
{
    qint64 worstStall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home(QStringLiteral("/tmp/qvbench-start-XXXXXX"));
        state.ResumeTiming();
        qint64 stall = 0;
        const bool ok = firstStart(home.path(), &stall);
        state.PauseTiming();
        removeInstance(home.path());
        worstStall = qMax(worstStall, stall);
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the account-set window did not show");
            break;
        }
    }
    state.counters["max_stall_ms"] = double(worstStall);
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

/// The data folder of the later starts: made by one first start, with the
/// account set chosen to be skipped next time.
QTemporaryDir *g_laterHome = nullptr;

bool prepareLaterHome()
{
    g_laterHome = new QTemporaryDir(QStringLiteral("/tmp/qvbench-later-XXXXXX"));
    if (!firstStart(g_laterHome->path(), nullptr))
        return false;
    storeAccountSetChoice(kFirstAccountSetTitle, true);
    return true;
}

void laterStart(benchmark::State &state, bool stopFirst)
{
    qputenv("QUORVANE_HOME", g_laterHome->path().toLocal8Bit());
    for (auto _ : state) {
        if (stopFirst) {
            state.PauseTiming();
            stopLocalInstance();
            state.ResumeTiming();
        }
        bool shown = false;
        {
            ProgramRun run(g_laterHome->path());
            shown = sp_userenter_frm && sp_userenter_frm->isVisible();
            state.PauseTiming();
        }
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the login window did not show");
            break;
        }
    }
}

void BM_LaterStart(benchmark::State &state) { laterStart(state, false); }
BENCHMARK(BM_LaterStart)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_LaterStartAfterReboot(benchmark::State &state) { laterStart(state, true); }
BENCHMARK(BM_LaterStartAfterReboot)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qv::Application app(argc, argv);
    // the program's read-only files sit in bin/ beside this program's folder
    if (qEnvironmentVariableIsEmpty("QUORVANE_PROGRAM_DIR"))
        qputenv("QUORVANE_PROGRAM_DIR", (QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).toLocal8Bit());
    // --help and a wrong flag end the program here, before an instance exists
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // the information boxes of the first start are answered at once
    qv::RecorderGuard messages;
    if (!prepareLaterHome()) {
        std::fprintf(stderr, "the first start failed: %s\n", qPrintable(messages->texts().join(QLatin1Char('|'))));
        if (g_laterHome)
            removeInstance(g_laterHome->path());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removeInstance(g_laterHome->path());
    delete g_laterHome;
    return 0;
}

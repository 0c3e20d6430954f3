// The program's start-up, as an operator meets it, through the program's own
// start-up path (installation checks, the main window, the first window):
//  - FirstStart: an empty data folder; 连接 with 自动连接 on the connection
//    window until the account-set window shows (initdb, the server's start,
//    the first account set: to_account_sets_ms), then 确定 there until the
//    login window shows (to_login_ms). The counter max_stall_ms is the
//    longest the interface thread went without running a 10 ms timer.
//  - LaterStart: the instance is made and running, the account set is chosen
//    to be skipped; launch until the login window shows.
//  - LaterStartAfterStop: the same with the instance stopped first (as after
//    a shut-down, or when the operator stopped it).
//  - LaterStartAfterCrash: the same with the instance killed first (a power
//    cut, a killed session): the server recovers before it serves.
// After each benchmark a table says where its time went, phase by phase.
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
#include "platform/core/phase_clock.h"
#include "platform/db/db.h"
#include "shell/application.h"
#include "shell/sp_main.h"
#include "shell/sp_public_unit.h"
#include "shell/startup.h"
#include "support/free_port.h"
#include "support/local_instance.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <signal.h>

#include <algorithm>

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
    qvtest::removeLocalInstance();
}

// ---------------------------------------------------------------------------
// Phases: the time of each start-up step (the interface thread's and the
// worker's), summed over a benchmark's iterations and printed after it as
// milliseconds per start. "other" is what no phase covers: the windows'
// own work, the progress window, waiting for the worker's report.

struct PhaseTable {
    QMap<QString, double> ms;
    double wholeMs = 0;
    int starts = 0;

    void add(double whole)
    {
        for (auto [phase, t] : qv::PhaseClock::take().asKeyValueRange())
            ms[phase] += t;
        wholeMs += whole;
    }
    void print(const char *title) const
    {
        if (starts == 0)
            return;
        std::printf("%s: %.0f ms per start, by phase\n", title, wholeMs / starts);
        double covered = 0;
        for (auto [phase, t] : ms.asKeyValueRange()) {
            std::printf("  %-22s %8.1f ms\n", qPrintable(phase), t / starts);
            covered += t;
        }
        std::printf("  %-22s %8.1f ms\n", "other", (wholeMs - covered) / starts);
        std::fflush(stdout);
    }
};

/// Counts the longest gap between two ticks of a 10 ms timer of the
/// interface thread while it lives: how long the windows went unpainted.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_worst = qMax(m_worst, m_sinceTick.restart()); });
        m_sinceTick.start();
        m_timer.start();
    }
    qint64 worst() const { return m_worst; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_worst = 0;
};

/// What a first start in `dataDir` took, as the operator waits: 连接 with
/// 自动连接 on the connection window until the account-set window shows
/// (initdb, the server's start, the first account set), then 确定 there
/// until the login window shows. Zero where the window did not show.
struct FirstStartTimes {
    double toAccountSets = 0, toLogin = 0;
    qint64 maxStallMs = 0;
    bool ok() const { return toAccountSets > 0 && toLogin > 0; }
};

FirstStartTimes firstStart(const QString &dataDir, bool skipAccountSetsNextTime = false)
{
    FirstStartTimes t;
    ProgramRun run(dataDir);
    if (!run.started.ok() || !sp_server_frm)
        return t;
    QElapsedTimer clock;
    {
        StallWatch stalls;
        clock.start();
        sp_server_frm->SpeedButton1Click(); // 自动连接 is the default choice
        const double connected = double(clock.nsecsElapsed()) / 1e6;
        if (!sp_zt_select_frm || !sp_zt_select_frm->isVisible())
            return t;
        t.toAccountSets = connected;
        if (auto *skip = sp_zt_select_frm->findChild<QCheckBox *>(QStringLiteral("CheckBox1")))
            skip->setChecked(skipAccountSetsNextTime);
        clock.start();
        sp_zt_select_frm->SpeedButton1Click(); // 确定 on the account set made
        if (sp_userenter_frm && sp_userenter_frm->isVisible())
            t.toLogin = double(clock.nsecsElapsed()) / 1e6;
        t.maxStallMs = stalls.worst();
    }
    return t;
}

void BM_FirstStart(benchmark::State &state)
{
    PhaseTable phases;
    double toAccountSets = 0, toLogin = 0;
    qint64 worstStall = 0;
    qv::PhaseClock::setOn(true);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home(QStringLiteral("/tmp/qvbench-start-XXXXXX"));
        // the later starts' instance keeps running: this one listens elsewhere
        const int laterPort = localInstancePort();
        setLocalInstancePort(qvtest::freeTcpPort());
        qv::PhaseClock::take();
        state.ResumeTiming();
        const FirstStartTimes t = firstStart(home.path());
        state.PauseTiming();
        phases.add(t.toAccountSets + t.toLogin);
        removeInstance(home.path());
        setLocalInstancePort(laterPort);
        state.ResumeTiming();
        if (!t.ok()) {
            state.SkipWithError("the account-set window or the login window did not show");
            break;
        }
        toAccountSets += t.toAccountSets;
        toLogin += t.toLogin;
        worstStall = qMax(worstStall, t.maxStallMs);
        ++phases.starts;
    }
    qv::PhaseClock::setOn(false);
    if (phases.starts > 0) {
        state.counters["to_account_sets_ms"] = toAccountSets / phases.starts;
        state.counters["to_login_ms"] = toLogin / phases.starts;
    }
    state.counters["max_stall_ms"] = double(worstStall);
    phases.print("first start (连接 → account-set window → 确定 → login window)");
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

/// The data folder of the later starts: made by one first start, with the
/// account set chosen to be skipped next time.
QTemporaryDir *g_laterHome = nullptr;

bool prepareLaterHome()
{
    g_laterHome = new QTemporaryDir(QStringLiteral("/tmp/qvbench-later-XXXXXX"));
    return firstStart(g_laterHome->path(), true).ok();
}

/// Ends the local instance as a power cut or a killed session does: the
/// postmaster and its processes are killed at once, nothing is flushed and
/// postmaster.pid stays behind. Returns when they are gone.
void crashLocalInstance()
{
    QFile pidFile(localInstanceDir() + QStringLiteral("/data/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return;
    const pid_t postmaster = pid_t(pidFile.readLine().trimmed().toLongLong());
    if (postmaster <= 0)
        return;
    QList<pid_t> victims{postmaster};
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid …: the fields after the last ')'
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest.at(1).toLongLong() == postmaster)
            victims << pid_t(entry.toLongLong());
    }
    for (pid_t pid : victims)
        ::kill(pid, SIGKILL);
    QElapsedTimer waited;
    waited.start();
    // until reaped: the server takes a dead postmaster's zombie for a running one
    auto alive = [](pid_t pid) { return QFile::exists(QStringLiteral("/proc/%1").arg(pid)); };
    while (waited.elapsed() < 10000 && std::any_of(victims.cbegin(), victims.cend(), alive))
        QThread::msleep(10);
}

/// How a later start finds the instance.
enum class Instance { Running, Stopped, Crashed };

/// Launch until the login window shows, the instance running, stopped (as
/// the operator or a shut-down stops it) or crashed (killed, power cut).
void laterStart(benchmark::State &state, Instance instance)
{
    qputenv("QUORVANE_HOME", g_laterHome->path().toLocal8Bit());
    PhaseTable phases;
    qint64 worstStall = 0;
    qv::PhaseClock::setOn(true);
    for (auto _ : state) {
        state.PauseTiming();
        if (instance == Instance::Stopped)
            stopLocalInstance();
        else if (instance == Instance::Crashed)
            crashLocalInstance();
        qv::PhaseClock::take();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        bool shown = false;
        {
            StallWatch stalls;
            ProgramRun run(g_laterHome->path());
            shown = sp_userenter_frm && sp_userenter_frm->isVisible();
            state.PauseTiming();
            phases.add(double(clock.nsecsElapsed()) / 1e6);
            worstStall = qMax(worstStall, stalls.worst());
        }
        state.ResumeTiming();
        if (!shown) {
            // the server's last words say why it did not come up
            QFile log(localInstanceDir() + QStringLiteral("/server.log"));
            const QByteArray tail = log.open(QIODevice::ReadOnly) ? log.readAll().right(600) : QByteArray();
            std::fprintf(stderr, "%s\n", tail.constData());
            state.SkipWithError("the login window did not show");
            break;
        }
        ++phases.starts;
    }
    qv::PhaseClock::setOn(false);
    state.counters["max_stall_ms"] = double(worstStall);
    phases.print(instance == Instance::Running   ? "later start, the instance running (launch → login window)"
                 : instance == Instance::Stopped ? "later start, the instance stopped (launch → login window)"
                                                 : "later start, the instance crashed (launch → login window)");
}

void BM_LaterStart(benchmark::State &state) { laterStart(state, Instance::Running); }
BENCHMARK(BM_LaterStart)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_LaterStartAfterStop(benchmark::State &state) { laterStart(state, Instance::Stopped); }
BENCHMARK(BM_LaterStartAfterStop)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LaterStartAfterCrash(benchmark::State &state) { laterStart(state, Instance::Crashed); }
BENCHMARK(BM_LaterStartAfterCrash)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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
    // a program on this computer may hold 7878
    qv::login::setLocalInstancePort(qvtest::freeTcpPort());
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

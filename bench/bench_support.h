#pragma once
// Shared by the benchmark programs: a throw-away PostgreSQL instance in a
// folder with one empty database on it; for the programs that drive the
// document windows, an account set seeded by set-based SQL, an operator who
// answers every question and round-trip counting.
#include "documents/doc_lines.h"
#include "login/login_state.h"
#include "platform/core/messages.h"
#include "platform/core/phase_clock.h"
#include "platform/db/db.h"
#include "platform/db/localcluster.h"
#include "platform/db/prepared.h"
#include "platform/db/scripts.h"
#include "shell/sp_public_unit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace qvbench {

/// Starts an instance in `folder` and creates `database`; null (after a line
/// on stderr) when either fails.
inline std::unique_ptr<qv::LocalCluster> startDatabase(const QString &folder, const QString &database)
{
    auto cluster = std::make_unique<qv::LocalCluster>(folder, 5432);
    cluster->setThrowAway(true);
    if (!cluster->start()) {
        std::fprintf(stderr, "cannot start PostgreSQL: %s\n", qPrintable(cluster->error()));
        return nullptr;
    }
    try {
        {
            QSqlDatabase admin = qv::openPg(QStringLiteral("admin"), cluster->params(QStringLiteral("postgres")));
            qv::execScript(admin, QStringLiteral("create database ") + database);
        }
        qv::closeConnection(QStringLiteral("admin"));
    } catch (const qv::DbError &e) {
        std::fprintf(stderr, "cannot create the benchmark database: %s\n", qPrintable(e.message));
        cluster->stop();
        return nullptr;
    }
    return cluster;
}

/// The main block of a benchmark program after its application object:
/// `setUp` gets a scratch folder in /tmp for its instance (false ends the
/// program with 1), the registered benchmarks run, then `tearDown`, which
/// also runs after a failed `setUp` (so it stops only what was started).
inline int runOnScratchDatabase(int &argc, char **argv, const std::function<bool(const QString &)> &setUp,
                                const std::function<void()> &tearDown)
{
    // --help and a wrong flag end the program here, before an instance exists
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir folder(QStringLiteral("/tmp/qvbench-XXXXXX"));
    if (!folder.isValid())
        return 1;
    if (!setUp(folder.path())) {
        tearDown(); // a set-up that failed half-way may have started the instance
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDown();
    return 0;
}

/// The operator of the window benchmarks: reads every message, answers Yes,
/// never waits on a window.
class Operator : public qv::MessageService {
public:
    void info(const QString &text, QWidget *) override { lastInfo += text + QLatin1Char(' '); }
    bool question(const QString &, const QString &, QWidget *) override { return true; }
    int exec(QDialog *) override { return 0; }
    QString lastInfo;
};
inline Operator *g_operator = nullptr;

/// The instance of an account-set benchmark.
inline std::unique_ptr<qv::LocalCluster> g_cluster;

/// The account set's connection.
inline QSqlDatabase db() { return qv::conn(qv::kConnAccountSet); }

/// Starts an instance in `folder`, creates `database` as an account set (every
/// script of db/), runs `seed` (statements separated by ';'), then loads the
/// settings and logs in as 00000 the way the login does. False after a line on
/// stderr.
inline bool prepareAccountSet(const QString &folder, const QString &database, const QString &seed)
{
    g_cluster = startDatabase(folder, database);
    if (!g_cluster)
        return false;
    try {
        QSqlDatabase c = qv::openPg(qv::kConnAccountSet, g_cluster->params(database));
        qv::applyScripts(c, QStringLiteral(QV_SOURCE_DIR "/db"));
        // one statement at a time: a multi-statement text reports only its first result
        for (const QString &statement : seed.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            qv::execScript(c, statement);
        qv::login::load_global_settings(c);
        cur_user.czybh = QStringLiteral("00000");
        cur_user.czyxm = QStringLiteral("系统管理员");
    } catch (const qv::DbError &e) {
        std::fprintf(stderr, "cannot prepare the database: %s\n", qPrintable(e.message));
        return false;
    }
    return true;
}

/// The whole main of a window benchmark on account set `database` seeded by
/// `seed`: an offscreen application (unless a platform is set), the operator,
/// the registered benchmarks, then the instance stopped.
inline int runAccountSetBenchmarks(int argc, char **argv, const QString &database, const QString &seed)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto op = std::make_unique<Operator>();
    g_operator = op.get();
    qv::installMessageService(std::move(op));
    return runOnScratchDatabase(
        argc, argv, [&](const QString &folder) { return prepareAccountSet(folder, database, seed); },
        [] {
            qv::closeConnection(qv::kConnAccountSet);
            if (g_cluster)
                g_cluster->stop();
        });
}

/// Round trips to the server counted in laps: lap() gives those since the
/// last lap (or since construction).
class RoundTrips {
public:
    quint64 lap()
    {
        const quint64 now = qv::roundTrips();
        const quint64 n = now - m_start;
        m_start = now;
        return n;
    }

private:
    quint64 m_start = qv::roundTrips();
};

/// Goods of the i-th benchmark document: goods spread over the register.
inline QString goodsOf(int iteration, int line)
{
    return QStringLiteral("SP%1").arg((iteration * 37 + line * 491) % 10000 + 1, 5, 10, QLatin1Char('0'));
}

/// The goods of the floor's i-th document of `lineCount` lines, joined by
/// commas (other goods than the window runs take).
inline QString floorGoods(int iteration, int lineCount)
{
    QStringList goods;
    for (int i = 0; i < lineCount; ++i)
        goods << goodsOf(iteration + 100000, i);
    return goods.join(QLatin1Char(','));
}

/// The line counts of the save-and-approve benchmarks: `--lines=1,20,200`
/// (taken out of the arguments), else 1, 20 and 200.
inline std::vector<int> lineCounts(int &argc, char **argv)
{
    std::vector<int> out;
    const QByteArray flag("--lines=");
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (!arg.startsWith(flag))
            continue;
        for (const QByteArray &n : arg.mid(flag.size()).split(','))
            if (const int v = n.toInt(); v > 0)
                out.push_back(v);
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    if (out.empty())
        out = {1, 20, 200};
    return out;
}

/// What a family's save-and-approve benchmark declares around the loop.
template <class List, class Edit> struct SaveApprove {
    QString word;                             ///< "receipt": the error's word
    std::function<void(Edit &)> fillHeader;   ///< partner and warehouse, before the lines
    std::function<void(Edit &)> fillMoney;    ///< after the lines (money boxes); may be empty
    std::function<bool(List &)> approve;      ///< the list's approval of its current row
    std::function<bool(List &)> approvedWell; ///< what the approval must have left; may be empty
    /// The floor: the rows of a document of `lines` lines written by hand in
    /// one transaction (the `iteration`-th document of the floor).
    std::function<void(int lines, int iteration)> floor;
};

/// The `iteration`-th floor document of `lines` lines, timed in milliseconds.
inline double timedFloor(const std::function<void(int, int)> &floor, int lines, int iteration)
{
    QElapsedTimer t;
    t.start();
    floor(lines, iteration);
    return double(t.nsecsElapsed()) / 1e6;
}

/// (a) the program's path: a document entered in the edit window (header and
/// the goods typed into the goods box, not timed), then 保存 and 审核 as the
/// edit window and the list window's approval run them, with the list on
/// 最近 (`all` false) or 全部. Round trips of the last save and approval are
/// reported as counters.
template <class List, class Edit> void saveApprove(benchmark::State &state, bool all, const SaveApprove<List, Edit> &f)
{
    const int lineCount = int(state.range(0));
    auto *list = new List();
    if (all)
        list->SpeedButton1Click();
    else
        list->SpeedButton66Click();
    static int iteration = 0; // distinct goods across the runs
    static int floorIteration = 0;
    quint64 saveTrips = 0, approveTrips = 0;
    RoundTrips trips;
    // the phases of the program's path and the floor, measured in the same run
    QMap<QString, double> phases;
    double floorMs = 0, programMs = 0;
    int done = 0;
    QElapsedTimer program;
    qv::PhaseClock::setOn(true);
    qv::PhaseClock::take();
    for (auto _ : state) {
        state.PauseTiming(); // the window and the typing are the operator's time
        auto window = std::make_unique<Edit>(QStringLiteral("add"));
        window->ADOQuery_gd_temp = list->headerQuery();
        window->list = list;
        if (!window->FormShow()) {
            state.SkipWithError(qPrintable(QStringLiteral("the window did not open: ") + g_operator->lastInfo));
            break;
        }
        f.fillHeader(*window);
        qv::docs::DocLines *lines = window->lines();
        for (int i = 0; i < lineCount; ++i) {
            lines->codeBox()->setText(goodsOf(iteration, i));
            lines->SpeedButton7Click();
        }
        if (f.fillMoney)
            f.fillMoney(*window);
        qv::PhaseClock::take(); // the typing's phases are not the operator's wait
        state.ResumeTiming();
        trips.lap();
        program.start();
        window->SpeedButton2Click();
        saveTrips = trips.lap();
        const bool ok = f.approve(*list);
        programMs += double(program.nsecsElapsed()) / 1e6;
        approveTrips = trips.lap();
        if (!ok || lines->lines()->recordCount() != lineCount || (f.approvedWell && !f.approvedWell(*list))) {
            state.SkipWithError(
                qPrintable(QStringLiteral("the %1 was not saved and approved: ").arg(f.word) + g_operator->lastInfo));
            break;
        }
        state.PauseTiming();
        for (auto [phase, ms] : qv::PhaseClock::take().asKeyValueRange())
            phases[phase] += ms;
        window.reset();
        if (f.floor)
            floorMs += timedFloor(f.floor, lineCount, floorIteration++);
        state.ResumeTiming();
        ++iteration;
        ++done;
    }
    qv::PhaseClock::setOn(false);
    state.counters["trips_save"] = double(saveTrips);
    state.counters["trips_approve"] = double(approveTrips);
    if (done > 0) {
        // milliseconds per document of each phase, and the floor's
        for (auto [phase, ms] : phases.asKeyValueRange())
            state.counters[QString(phase).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString()] = ms / done;
        if (floorMs > 0)
            state.counters["floor"] = floorMs / done;
    }
    if (floorMs > 0)
        state.counters["ratio"] = programMs / floorMs;
    delete list;
}

/// Registers (a) of `plan` at each line count, with the list on 最近
/// (BM_SaveApproveRecent) and on 全部 (BM_SaveApproveAll), and the floor
/// alone (BM_SaveApproveSql). Counters: the round trips of the last save and
/// approval, milliseconds per document of each phase and of the floor.
template <class List, class Edit>
void registerSaveApprove(const SaveApprove<List, Edit> &plan, const std::vector<int> &lines)
{
    for (const bool all : {false, true}) {
        auto *b = benchmark::RegisterBenchmark(all ? "BM_SaveApproveAll" : "BM_SaveApproveRecent",
                                               [&plan, all](benchmark::State &state) { saveApprove(state, all, plan); });
        for (const int n : lines)
            b->Arg(n);
        b->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();
    }
    auto *floor = benchmark::RegisterBenchmark("BM_SaveApproveSql", [&plan](benchmark::State &state) {
        static int iteration = 1000000; // other goods than the runs above
        for (auto _ : state)
            plan.floor(int(state.range(0)), iteration++);
    });
    for (const int n : lines)
        floor->Arg(n);
    floor->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();
}

} // namespace qvbench

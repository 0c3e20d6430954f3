#pragma once
// Shared by the benchmark programs: a throw-away PostgreSQL instance in a
// folder with one empty database on it; for the programs that drive the
// document windows, an account set seeded by set-based SQL, an operator who
// answers every question and round-trip counting.
#include "documents/doc_lines.h"
#include "login/login_state.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/localcluster.h"
#include "platform/db/prepared.h"
#include "platform/db/scripts.h"
#include "shell/sp_public_unit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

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
/// program with 1), the registered benchmarks run, then `tearDown`.
inline int runOnScratchDatabase(int &argc, char **argv, const std::function<bool(const QString &)> &setUp,
                                const std::function<void()> &tearDown)
{
    QTemporaryDir folder(QStringLiteral("/tmp/qvbench-XXXXXX"));
    if (!folder.isValid() || !setUp(folder.path()))
        return 1;
    benchmark::Initialize(&argc, argv);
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

/// What a family's save-and-approve benchmark declares around the loop.
template <class List, class Edit> struct SaveApprove {
    QString word;                             ///< "receipt": the error's word
    std::function<void(Edit &)> fillHeader;   ///< partner and warehouse, before the lines
    std::function<void(Edit &)> fillMoney;    ///< after the lines (money boxes); may be empty
    std::function<bool(List &)> approve;      ///< the list's approval of its current row
    std::function<bool(List &)> approvedWell; ///< what the approval must have left; may be empty
};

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
    quint64 saveTrips = 0, approveTrips = 0;
    RoundTrips trips;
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
        state.ResumeTiming();
        trips.lap();
        window->SpeedButton2Click();
        saveTrips = trips.lap();
        const bool ok = f.approve(*list);
        approveTrips = trips.lap();
        if (!ok || lines->lines()->recordCount() != lineCount || (f.approvedWell && !f.approvedWell(*list))) {
            state.SkipWithError(
                qPrintable(QStringLiteral("the %1 was not saved and approved: ").arg(f.word) + g_operator->lastInfo));
            break;
        }
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
        ++iteration;
    }
    state.counters["trips_save"] = double(saveTrips);
    state.counters["trips_approve"] = double(approveTrips);
    delete list;
}

} // namespace qvbench

/// Registers (a) of `spec` (a qvbench::SaveApprove) at 1, 20 and 200 lines,
/// with the list on 最近 (BM_SaveApproveRecent) and on 全部 (BM_SaveApproveAll).
#define QVBENCH_SAVE_APPROVE(spec)                                                                                     \
    void BM_SaveApproveRecent(benchmark::State &state)                                                                 \
    {                                                                                                                  \
        qvbench::saveApprove(state, false, spec);                                                                      \
    }                                                                                                                  \
    void BM_SaveApproveAll(benchmark::State &state)                                                                    \
    {                                                                                                                  \
        qvbench::saveApprove(state, true, spec);                                                                       \
    }                                                                                                                  \
    BENCHMARK(BM_SaveApproveRecent)                                                                                    \
        ->Arg(1)                                                                                                       \
        ->Arg(20)                                                                                                      \
        ->Arg(200)                                                                                                     \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Iterations(15)                                                                                               \
        ->UseRealTime();                                                                                               \
    BENCHMARK(BM_SaveApproveAll)                                                                                       \
        ->Arg(1)                                                                                                       \
        ->Arg(20)                                                                                                      \
        ->Arg(200)                                                                                                     \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Iterations(15)                                                                                               \
        ->UseRealTime()

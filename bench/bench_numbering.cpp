// Document numbers drawn per second by concurrent savers: each thread is a
// workstation with its own connection, saving one document per iteration
// (begin, next_doc_number, insert the header row, commit) in the same series.
#include "bench_support.h"
#include "platform/db/localcluster.h"
#include "platform/db/scripts.h"
#include "shell/sp_numbering.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <memory>

namespace {

// Filled by setUpDatabase and then only read by the saver threads for connection parameters, so it
// must be set before BM_ConcurrentSavers runs.
std::unique_ptr<qv::LocalCluster> g_cluster;
const QString kDatabase = QStringLiteral("qv_bench_numbering");
// Qt's connection names are process-wide and the benchmark function is entered repeatedly by
// several threads, so each entry takes a fresh number: saver0, saver1 and so on.
std::atomic<int> g_connections{0};

bool setUpDatabase(const QString &folder)
{
    g_cluster = qvbench::startDatabase(folder, kDatabase);
    if (!g_cluster)
        return false;
    try {
        {
            // The inner scope destroys this handle before closeConnection; Qt warns about a
            // connection removed while still in use.
            QSqlDatabase db = qv::openPg(QStringLiteral("setup"), g_cluster->params(kDatabase));
            qv::applyScripts(db, QStringLiteral(QV_SOURCE_DIR "/db"));
            qv::execScript(db, QStringLiteral("create table bench_docs (djbh citext primary key)"));
        }
        qv::closeConnection(QStringLiteral("setup"));
    } catch (const qv::DbError &e) {
        std::fprintf(stderr, "cannot prepare the database: %s\n", qPrintable(e.message));
        return false;
    }
    return true;
}

void BM_ConcurrentSavers(benchmark::State &state)
{
    const QString name = QStringLiteral("saver%1").arg(g_connections.fetch_add(1));
    {
        QSqlDatabase db = qv::openPg(name, g_cluster->params(kDatabase));
        // Timing starts with the loop, so opening the connection above is not measured.
        for (auto _ : state) {
            qv::Transaction tx(db);
            const QString number = next_doc_number(2, 4, QStringLiteral("CJ"), QStringLiteral("CJ"),
                                                   QStringLiteral("采购进货"), QStringLiteral("bench_docs"),
                                                   QStringLiteral("djbh"), QDateTime(), db);
            if (number.isEmpty()) {
                state.SkipWithError("no number drawn");
                break;
            }
            // djbh is the primary key, so a number drawn twice would break the insert rather than
            // count as a save.
            qv::exec(db, QStringLiteral("insert into bench_docs (djbh) values (:n)"), {{"n", number}});
            tx.commit();
        }
        // Each thread reports its own iterations; the library sums them into one rate.
        state.SetItemsProcessed(state.iterations());
    }
    qv::closeConnection(name);
}
// Savers mostly wait on the server, so wall time, not CPU time, gives the rate.
BENCHMARK(BM_ConcurrentSavers)->Threads(1)->Threads(8)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return qvbench::runOnScratchDatabase(argc, argv, setUpDatabase, [] {
        // Still null when startDatabase failed.
        if (g_cluster)
            g_cluster->stop();
    });
}

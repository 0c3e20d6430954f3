#pragma once
// Work on several workstations at once: each runs on a connection of its own,
// on a thread; the test fixes the order in which they go on by holding locks
// and waiting until the others queue behind them, not by timing.
#include "support/harness.h"

#include "platform/db/db.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

namespace qvtest {

/// Work running on a connection of its own, on a thread; joined when it goes.
struct Workstation {
    std::thread thread;
    QString result = QStringLiteral("not run");
    std::atomic<bool> done{false};

    /// Starts `work` on a new connection `name` to database `dbName`; its
    /// return value becomes `result`.
    void start(const QString &dbName, const QString &name, std::function<QString(QSqlDatabase)> work)
    {
        const qv::ConnParams params = server(dbName);
        thread = std::thread([this, name, params, work = std::move(work)] {
            {
                QSqlDatabase c = qv::openPg(name, params);
                result = work(c);
            }
            qv::closeConnection(name);
            done = true;
        });
    }
    void join()
    {
        if (thread.joinable())
            thread.join();
    }
    ~Workstation() { join(); }
};

/// Waits until `n` sessions of the database `on` is connected to wait for a
/// lock; false when they do not within 30 s (a bound for a loaded machine,
/// reached only when the test fails).
inline bool lockWaiters(QSqlDatabase on, int n)
{
    for (int i = 0; i < 1500; ++i) {
        // inside a transaction the server keeps the activity it read first: read it afresh
        qv::exec(on, QStringLiteral("select pg_stat_clear_snapshot()"));
        if (qv::scalar(on, QStringLiteral("select count(*) from pg_stat_activity where datname = current_database()"
                                          " and wait_event_type = 'Lock'"))
                .toInt() >= n)
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace qvtest

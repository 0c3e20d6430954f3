#pragma once
// Shared by the benchmark programs: a throw-away PostgreSQL instance in a
// folder with one empty database on it.
#include "platform/db/db.h"
#include "platform/db/localcluster.h"

#include <benchmark/benchmark.h>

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

} // namespace qvbench

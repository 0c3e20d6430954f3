#pragma once
// Shared by the benchmark programs: a throw-away PostgreSQL instance in a
// folder with one empty database on it.
#include "platform/db/db.h"
#include "platform/db/localcluster.h"

#include <cstdio>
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

} // namespace qvbench

#pragma once
// Taking away the program's own database instance of the current data folder
// (QUORVANE_HOME): tests and benchmarks that made one leave nothing behind.
#include "login/connection.h"
#include "platform/db/localcluster.h"

#include <QDir>
#include <QFile>

namespace qvtest {

/// Stops the local instance of the current data folder and removes its
/// folder, its kept port and socket folder name and, when apart, its socket folder.
inline void removeLocalInstance()
{
    const QString dir = qv::login::localInstanceDir();
    const QString socket = qv::login::localSocketDir();
    qv::login::stopLocalInstance();
    QDir(dir).removeRecursively();
    QFile::remove(qv::LocalCluster::keptPortFile(dir));
    QFile::remove(qv::login::keptSocketDirFile(dir));
    if (socket != dir)
        QDir(socket).removeRecursively();
}

} // namespace qvtest

#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace qv {

QString programDir()
{
    const QString env = qEnvironmentVariable("QUORVANE_PROGRAM_DIR");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString dataDir()
{
    QString dir = qEnvironmentVariable("QUORVANE_HOME");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (dir.isEmpty())
            dir = QDir::homePath() + QStringLiteral("/.local/share");
        dir += QStringLiteral("/quorvane");
    }
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

QString dataFile(const QString &name) { return dataDir() + QLatin1Char('/') + name; }
QString programFile(const QString &name) { return programDir() + QLatin1Char('/') + name; }

} // namespace qv

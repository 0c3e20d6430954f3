#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

bool makePrivateFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    return (QFileInfo(parent).isDir() || QDir().mkpath(parent)) && QDir().mkdir(info.absoluteFilePath(), kOwnerOnly);
}

bool removeFolder(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(info.absoluteFilePath()); // the link itself, not what it points to
    if (!info.isDir() || info.canonicalFilePath() == QDir::rootPath())
        return false;
    // QDir removes the links below as links; only the folder it starts from it would follow
    return QDir(info.absoluteFilePath()).removeRecursively();
}

QString dataDir()
{
    QString dir = qEnvironmentVariable("QUORVANE_HOME");
    bool ours = false;
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (dir.isEmpty())
            dir = QDir::homePath() + QStringLiteral("/.local/share");
        dir += QStringLiteral("/quorvane");
        ours = true;
    }
    const QFileInfo before(dir);
    if (!before.exists()) {
        makePrivateFolder(dir);
    } else if (ours && before.isDir() && !before.isSymLink() && before.isWritable()
               && (before.permissions() & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser
                                            | QFileDevice::ExeUser))) {
        // made open by an older program
        QFile::setPermissions(dir, kOwnerOnly);
    }
    return QDir(dir).absolutePath();
}

QString dataFile(const QString &name) { return dataDir() + QLatin1Char('/') + name; }
QString programFile(const QString &name) { return programDir() + QLatin1Char('/') + name; }

} // namespace qv

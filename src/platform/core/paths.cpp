#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

/// The folder as the file system resolves it (an absent folder as written).
QString resolved(const QString &path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

} // namespace

bool isSystemFolder(const QString &path)
{
    const QString p = resolved(path);
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!p.startsWith(QLatin1Char('/')) || parts.isEmpty())
        return false;
    const QString top = parts.first();
    static const QStringList systemTops = {QStringLiteral("usr"), QStringLiteral("bin"), QStringLiteral("sbin"),
                                           QStringLiteral("boot"), QStringLiteral("etc")};
    return systemTops.contains(top) || top.startsWith(QLatin1String("lib"));
}

bool makePrivateFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir()) {
        const QString parent = info.absolutePath();
        return (QFileInfo(parent).isDir() || QDir().mkpath(parent)) && QDir().mkdir(info.absoluteFilePath(), kOwnerOnly);
    }
    // One that was there before (made by the operator, an older program, or
    // named by QUORVANE_HOME). A folder others rely on stays open: the root
    // folder and those right below it (/tmp, /var, /home …), a shared one
    // (sticky), the operating system's own.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0
        && (st.st_mode & S_ISVTX) == 0) {
        const QString real = resolved(path);
        if (real.count(QLatin1Char('/')) >= 2 && !isSystemFolder(real))
            ::fchmod(fd, st.st_mode & 07700);
    }
    if (fd >= 0)
        ::close(fd);
    return true;
}

bool makePrivateFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    const bool closed = ours && ((st.st_mode & 077) == 0 || ::fchmod(fd, st.st_mode & 0700) == 0);
    ::close(fd);
    return closed;
}

bool removeFolder(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    // "link/" would name the folder the link points to
    const QFileInfo info(QDir::cleanPath(path));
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
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (dir.isEmpty())
            dir = QDir::homePath() + QStringLiteral("/.local/share");
        dir += QStringLiteral("/quorvane");
    }
    makePrivateFolder(dir);
    return QDir(dir).absolutePath();
}

QString dataFile(const QString &name) { return dataDir() + QLatin1Char('/') + name; }
QString programFile(const QString &name) { return programDir() + QLatin1Char('/') + name; }

} // namespace qv

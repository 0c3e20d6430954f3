#include "platform/core/owned_folder.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace qv {

namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Why `path` could not be opened; a link met where none is followed says so.
QString openError(const QString &path, int code)
{
    return code == ELOOP ? QStringLiteral("%1 is a link, not followed").arg(path)
                         : QStringLiteral("cannot open %1: %2").arg(path, systemError(code));
}

// A name inside the folder: one component, no way up or across.
bool plainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
           && name != QLatin1String("..");
}

// Opens folder `path` without following a link at its last component; on
// failure errno is ELOOP for a link there (which O_DIRECTORY tells as ENOTDIR).
int openFolder(const QString &path, int at = AT_FDCWD)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 && errno == ENOTDIR && ::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(st.st_mode))
        errno = ELOOP;
    return fd;
}

} // namespace

OwnedFolder::OwnedFolder(QString path, int fd, uid_t owner) : m_path(std::move(path)), m_fd(fd), m_owner(owner) {}

OwnedFolder::OwnedFolder(const QString &path, uid_t owner) : m_path(path), m_owner(owner)
{
    const int fd = openFolder(path);
    struct stat st {};
    if (fd < 0) {
        m_error = openError(path, errno);
    } else if (::fstat(fd, &st) != 0 || st.st_uid != owner) {
        m_error = QStringLiteral("%1 is not a folder of its expected owner").arg(path);
        ::close(fd);
    } else {
        m_fd = fd;
    }
}

OwnedFolder::~OwnedFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

OwnedFolder::OwnedFolder(OwnedFolder &&other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)), m_owner(other.m_owner),
      m_error(std::move(other.m_error))
{
}

OwnedFolder &OwnedFolder::operator=(OwnedFolder &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
        m_owner = other.m_owner;
        m_error = std::move(other.m_error);
    }
    return *this;
}

OwnedFolder OwnedFolder::claim(const QString &path, uid_t uid, gid_t gid, mode_t mode)
{
    OwnedFolder f(path, -1, uid);
    const int fd = openFolder(path);
    struct stat st {};
    if (fd < 0) {
        f.m_error = openError(path, errno);
        return f;
    }
    if (::fstat(fd, &st) != 0 || (st.st_uid != ::geteuid() && st.st_uid != uid)) {
        f.m_error = QStringLiteral("%1 is not a folder of this user").arg(path);
        ::close(fd);
        return f;
    }
    if ((st.st_uid != uid || st.st_gid != gid) && ::fchown(fd, uid, gid) != 0) {
        f.m_error = QStringLiteral("cannot give %1 to its owner: %2").arg(path, systemError(errno));
        ::close(fd);
        return f;
    }
    if ((st.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0) {
        f.m_error = QStringLiteral("cannot set the mode of %1: %2").arg(path, systemError(errno));
        ::close(fd);
        return f;
    }
    f.m_fd = fd;
    return f;
}

mode_t OwnedFolder::mode() const
{
    struct stat st {};
    return isOpen() && ::fstat(m_fd, &st) == 0 ? st.st_mode & 07777 : 0;
}

OwnedFolder OwnedFolder::folder(const QString &name) const
{
    OwnedFolder sub(m_path + QLatin1Char('/') + name, -1, m_owner);
    if (!isOpen()) {
        sub.m_error = m_error;
        return sub;
    }
    if (!plainName(name)) {
        sub.m_error = QStringLiteral("%1 is no name inside %2").arg(name, m_path);
        return sub;
    }
    const int fd = openFolder(name, m_fd);
    struct stat st {};
    if (fd < 0) {
        sub.m_error = openError(sub.m_path, errno);
    } else if (::fstat(fd, &st) != 0 || st.st_uid != m_owner) {
        sub.m_error = QStringLiteral("%1 is not a folder of its expected owner").arg(sub.m_path);
        ::close(fd);
    } else {
        sub.m_fd = fd;
    }
    return sub;
}

int OwnedFolder::openFile(const QString &name, int access, bool orMine) const
{
    if (!isOpen())
        return -1;
    const QString path = m_path + QLatin1Char('/') + name;
    if (!plainName(name)) {
        m_error = QStringLiteral("%1 is no name inside %2").arg(name, m_path);
        return -1;
    }
    // a file of this process's own user with no other name can only have been put there by it
    auto owned = [this, orMine](const struct stat &st) {
        return S_ISREG(st.st_mode)
               && (st.st_uid == m_owner || (orMine && st.st_uid == ::geteuid() && st.st_nlink == 1));
    };
    const QByteArray file = QFile::encodeName(name);
    struct stat before {};
    if (::fstatat(m_fd, file.constData(), &before, AT_SYMLINK_NOFOLLOW) != 0) {
        m_error = QStringLiteral("cannot open %1: %2").arg(path, systemError(errno));
        return -1;
    }
    // looked at before it is opened: opening a link's target or a pipe is already too much
    if (S_ISLNK(before.st_mode)) {
        m_error = openError(path, ELOOP);
        return -1;
    }
    if (!owned(before)) {
        m_error = QStringLiteral("%1 is not a plain file of its folder's owner").arg(path);
        return -1;
    }
    const int fd = ::openat(m_fd, file.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_error = openError(path, errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != before.st_dev || st.st_ino != before.st_ino || !owned(st)) {
        m_error = QStringLiteral("%1 is not a plain file of its folder's owner").arg(path);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool OwnedFolder::hasFile(const QString &name) const
{
    if (!isOpen() || !plainName(name))
        return false;
    struct stat st {};
    return ::fstatat(m_fd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
           && st.st_uid == m_owner;
}

namespace {

// Reads up to `limit` bytes (all when negative) from fd's position.
bool readFrom(int fd, QByteArray *bytes, qint64 limit)
{
    bytes->clear();
    char buffer[8192];
    while (limit < 0 || bytes->size() < limit) {
        const size_t want = limit < 0 ? sizeof buffer : size_t(qMin<qint64>(sizeof buffer, limit - bytes->size()));
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        bytes->append(buffer, got);
    }
    return true;
}

} // namespace

bool OwnedFolder::read(const QString &name, QByteArray *bytes, qint64 limit, bool orMine) const
{
    bytes->clear();
    const int fd = openFile(name, O_RDONLY, orMine);
    if (fd < 0)
        return false;
    const bool ok = readFrom(fd, bytes, limit);
    if (!ok)
        m_error = QStringLiteral("cannot read %1/%2: %3").arg(m_path, name, systemError(errno));
    ::close(fd);
    return ok;
}

bool OwnedFolder::readTail(const QString &name, QByteArray *bytes, qint64 count) const
{
    bytes->clear();
    const int fd = openFile(name, O_RDONLY, false);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && ::lseek(fd, qMax<off_t>(0, st.st_size - off_t(count)), SEEK_SET) >= 0
                    && readFrom(fd, bytes, count);
    if (!ok)
        m_error = QStringLiteral("cannot read %1/%2: %3").arg(m_path, name, systemError(errno));
    ::close(fd);
    return ok;
}

bool OwnedFolder::write(const QString &name, const QByteArray &bytes) const
{
    const int fd = openFile(name, O_WRONLY, false);
    if (fd < 0)
        return false;
    bool ok = ::ftruncate(fd, 0) == 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        ok = put > 0;
        done += qMax<ssize_t>(put, 0);
    }
    if (!ok)
        m_error = QStringLiteral("cannot write %1/%2: %3").arg(m_path, name, systemError(errno));
    ::close(fd);
    return ok;
}

bool OwnedFolder::setMode(const QString &name, mode_t mode) const
{
    const int fd = openFile(name, O_RDONLY, false);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, mode) == 0;
    if (!ok)
        m_error = QStringLiteral("cannot set the mode of %1/%2: %3").arg(m_path, name, systemError(errno));
    ::close(fd);
    return ok;
}

bool OwnedFolder::remove(const QString &name) const
{
    if (!isOpen())
        return false;
    if (!plainName(name)) {
        m_error = QStringLiteral("%1 is no name inside %2").arg(name, m_path);
        return false;
    }
    if (::unlinkat(m_fd, QFile::encodeName(name).constData(), 0) == 0 || errno == ENOENT)
        return true;
    m_error = QStringLiteral("cannot remove %1/%2: %3").arg(m_path, name, systemError(errno));
    return false;
}

} // namespace qv

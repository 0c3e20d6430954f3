#pragma once
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace qv {

/// A folder that belongs to one user, and the files in it, reached without
/// following a link. The program running as root keeps the database server's
/// folder, which belongs to the server's own system user: that user may put a
/// link where a file (or a folder) is expected, and root must never reach
/// through it to a file of its own. So the folder is opened without following
/// its last component, every name below it is opened relative to it and never
/// through a link, each folder on the way must belong to the owner, and a file
/// is touched only when it is a plain file of the owner's. What went wrong is
/// told by the file's name, never by anything read from it.
class OwnedFolder {
public:
    OwnedFolder() = default;
    /// Opens folder `path` of `owner`; isOpen() is false when it is missing,
    /// a link, no folder or another user's.
    OwnedFolder(const QString &path, uid_t owner);
    ~OwnedFolder();
    OwnedFolder(OwnedFolder &&other) noexcept;
    OwnedFolder &operator=(OwnedFolder &&other) noexcept;
    OwnedFolder(const OwnedFolder &) = delete;
    OwnedFolder &operator=(const OwnedFolder &) = delete;

    /// Makes folder `path` (never through a link) belong to `uid`:`gid` with
    /// `mode` and opens it as that owner's. Only a folder of this process's
    /// user or of `uid` already is taken: someone else's is refused.
    static OwnedFolder claim(const QString &path, uid_t uid, gid_t gid, mode_t mode);

    bool isOpen() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    /// The folder's own mode bits (0 when not open).
    mode_t mode() const;
    /// The folder `name` inside this one, under the same rules.
    OwnedFolder folder(const QString &name) const;

    /// True when `name` is a plain file of the owner's.
    bool hasFile(const QString &name) const;
    /// Up to `limit` bytes from the start of file `name` (all when negative).
    /// `orMine`: a file of this process's own user is read too when nothing
    /// else names it (one this program left there itself).
    bool read(const QString &name, QByteArray *bytes, qint64 limit = -1, bool orMine = false) const;
    /// The last `count` bytes of file `name`.
    bool readTail(const QString &name, QByteArray *bytes, qint64 count) const;
    /// Writes `bytes` over file `name` in place: it keeps its owner and mode.
    bool write(const QString &name, const QByteArray &bytes) const;
    /// Sets the mode of file `name`.
    bool setMode(const QString &name, mode_t mode) const;
    /// Removes the entry `name` (a link goes as a link); true when it is gone.
    bool remove(const QString &name) const;

    /// Why the last call failed, for a message.
    QString error() const { return m_error; }

private:
    OwnedFolder(QString path, int fd, uid_t owner);
    int openFile(const QString &name, int access, bool orMine) const;
    QString m_path;
    int m_fd = -1;
    uid_t m_owner = 0;
    mutable QString m_error;
};

} // namespace qv

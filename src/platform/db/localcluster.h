#pragma once
#include "platform/db/db.h"

#include <QString>

#include <functional>

namespace qv {

/// A private PostgreSQL instance in a folder of its own: initdb on first use,
/// the server started on a Unix socket inside the folder (no TCP, no password),
/// its output in server.log beside data/. When
/// the program runs as root the instance runs as the "postgres" system user,
/// so its folder must be one that user can reach.
class LocalCluster {
public:
    /// dir: the folder holding data/ and the socket. port names the socket file.
    explicit LocalCluster(QString dir, int port = 5432);

    /// Throw-away clusters (tests) skip fsync; never for an operator's data.
    void setThrowAway(bool on) { m_throwAway = on; }

    /// What start() is doing, for a progress display.
    enum class Stage { Initialising, Starting };
    using StageReport = std::function<void(Stage)>;

    bool isInitialised() const;
    /// initdb when needed, then start when not running. Returns false and sets
    /// error() on failure. `stage` (optional) hears each step before it runs;
    /// an instance that is up already reports nothing.
    bool start(const StageReport &stage = {});
    /// Fast stop (pg_ctl stop -m fast), waiting for it.
    void stop();
    /// True when the postmaster named in the instance's postmaster.pid is alive
    /// and serves this instance's data folder (no program is started to ask).
    bool isRunning() const;

    /// Puts the socket in another folder than the instance folder (a socket
    /// path may not exceed 107 bytes). Empty: the instance folder.
    void setSocketDir(QString dir) { m_socketDir = std::move(dir); }

    QString dir() const { return m_dir; }
    QString socketDir() const { return m_socketDir.isEmpty() ? m_dir : m_socketDir; }
    int port() const { return m_port; }
    QString superuser() const { return QStringLiteral("postgres"); }
    ConnParams params(const QString &database) const;
    QString error() const { return m_error; }

    /// The folder of PostgreSQL's server programs (newest installed), or empty.
    static QString binDir();
    /// True when this process runs as root (the cluster then runs as postgres).
    static bool runningAsRoot();

private:
    bool run(const QString &program, const QStringList &args, int timeoutMs, QString *output = nullptr) const;
    /// Starts `postgres` with `args` detached and waits until it serves.
    bool startServer(const QString &postgres, const QStringList &args);
    QString m_dir;
    QString m_socketDir;
    int m_port;
    QString m_error;
    bool m_throwAway = false;
};

} // namespace qv

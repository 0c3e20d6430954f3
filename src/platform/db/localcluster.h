#pragma once
#include "platform/db/db.h"

#include <QString>

#include <functional>

#include <sys/types.h>

namespace qv {

/// The name of a system user, or empty when the user is unknown.
QString systemUserName(uid_t uid);

/// A private PostgreSQL instance in a folder of its own: initdb on first use,
/// the server started on a Unix socket inside the folder (trusted: the folder
/// is its owner's alone), its output in server.log beside data/. By default it
/// listens on no network address; setNetworkLogin opens it to other computers
/// for one password login. When the program runs as root the instance runs as
/// the "postgres" system user, so its folder must be one that user can reach;
/// the program then reads and writes there only plain files of that user,
/// never through a link (OwnedFolder).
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

    /// Lets other computers in: the server listens on every address at
    /// port(), and pg_hba admits network connections of `user` only, over
    /// TLS with a certificate made for the installation and with `password`
    /// (scram-sha-256); no other network rule stays, and without a
    /// certificate there is none. start() makes `user` a login with that
    /// password that may create and own databases but is no superuser, hands
    /// it every database but the catalogue's (`postgres`, where it may make
    /// and owns the catalogue), brings an instance made or started before up
    /// to this (its rules written, a running server restarted when it does
    /// not listen yet, TLS turned on by a reload, its login demoted) and
    /// leaves its data alone. The server's own login does that work on
    /// connections whose search_path is pinned, calling nothing by an
    /// unqualified name, and never enters a database `user` owns; what it
    /// cannot do within its timeouts (a lock `user` holds on its own role,
    /// say) is logged and left for the next start, which goes on without it.
    void setNetworkLogin(QString user, QString password)
    {
        m_networkUser = std::move(user);
        m_networkPassword = std::move(password);
    }

    /// With setNetworkLogin: when the port is taken by another program
    /// (another instance, another server), start() takes the next free one
    /// of the following kPortTries; when none is free the server listens on
    /// no address and is reached on its socket alone. The port taken is kept
    /// beside the instance's folder (keptPortFile: where the server's user,
    /// who owns the folder, cannot write) and tried first at the next start,
    /// so other computers keep finding it. A server found running keeps its port, and
    /// one listening on no address is restarted to listen once its port is free.
    void setPortFallback(bool on) { m_portFallback = on; }
    static constexpr int kPortTries = 20;
    /// The port start() last kept for `dir` (an older program's, kept inside
    /// the folder, when it kept none beside it), or `fallback`.
    static int keptPort(const QString &dir, int fallback);
    /// The file beside instance folder `dir` that keeps its port.
    static QString keptPortFile(const QString &dir);
    /// False when start() last left the server of `dir` on its socket alone
    /// (every port tried was taken).
    static bool keptListening(const QString &dir);
    /// True when the TCP port can be bound on every address (no program listens on it).
    static bool tcpPortFree(int port);
    /// True when the instance of `dir` has its certificate, without which
    /// it admits no network login.
    static bool hasCertificate(const QString &dir);
    /// After start(): the server listens on the network.
    bool listening() const { return m_listening; }
    /// After start(): the port it was given (the kept one) when another
    /// program held it and the server moved to port(); 0 when it kept it.
    int movedFrom() const { return m_movedFrom; }

    /// Puts the socket in another folder than the instance folder (a socket
    /// path may not exceed 107 bytes). Empty: the instance folder.
    void setSocketDir(QString dir) { m_socketDir = std::move(dir); }

    QString dir() const { return m_dir; }
    QString socketDir() const { return m_socketDir.isEmpty() ? m_dir : m_socketDir; }
    int port() const { return m_port; }
    QString superuser() const { return QStringLiteral("postgres"); }
    /// How long the start-up work of the server's own login waits for a lock
    /// held by another session, and how long any of its statements may run:
    /// what it cannot do within them is logged and left for the next start,
    /// and the start goes on (the network login can never hold it).
    static constexpr int kStartupLockTimeoutMs = 3000;
    static constexpr int kStartupStatementTimeoutMs = 15000;
    /// The server's own login on the socket, for making and keeping databases
    /// (tests, tools). Never into a database the network login may change.
    ConnParams params(const QString &database) const;
    QString error() const { return m_error; }

    /// The folder of PostgreSQL's server programs (newest installed), or empty.
    static QString binDir();
    /// True when this process runs as root (the cluster then runs as postgres).
    static bool runningAsRoot();
    /// The system user the server runs as (postgres when this process is
    /// root, else this process's own): params() require it of the socket's peer.
    static QString serverSystemUser();

private:
    bool run(const QString &program, const QStringList &args, int timeoutMs, QString *output = nullptr) const;
    /// The server's own login for the start-up work: its search_path pinned
    /// to the system's schema by the connection itself, so nothing the
    /// network login defines (functions, operators, a database's or its own
    /// settings) is found by name; its waits bounded (kStartupLockTimeoutMs,
    /// kStartupStatementTimeoutMs).
    ConnParams startupParams(const QString &database) const;
    /// Starts the server detached and waits until it serves.
    bool startServer(const QString &bin);
    /// pg_hba.conf with the network rule of setNetworkLogin and no other;
    /// *changed tells whether the file was written.
    bool writeHostRules(bool *changed);
    /// On a served instance: restarts a server that does not listen as
    /// wanted (started by an older program), reloads changed rules, and
    /// gives the network login its role and password.
    bool bringUpToDate(const QString &bin, bool wasRunning, bool rulesChanged);
    /// A server found running: turns TLS on by a reload when it can and
    /// reloads changed rules; true when it must be started again instead.
    /// Throws DbError (a give-up on its timeouts: the caller leaves it as it is).
    bool settleRunningServer(QSqlDatabase db, bool rulesChanged);
    /// The network login's role: a login with its password that may create
    /// databases and nothing beyond (an older program's superuser is demoted).
    void giveNetworkLoginItsRole(QSqlDatabase db);
    /// Hands every database but the catalogue's, and what the server's own
    /// login owns in each, to the network login, which then runs every
    /// account set without being a superuser; in the catalogue database
    /// (`db`) it may make and owns the catalogue.
    void handDatabasesOver(QSqlDatabase db);
    /// With the network login: the server's certificate and key (made for
    /// the installation when missing), so that other computers encrypt.
    void ensureCertificate();
    bool hasCertificate() const;
    /// With the port fallback: the port to start on and whether to listen.
    void choosePort();
    void keepPort() const;
    QString m_networkUser;
    QString m_networkPassword;
    QString m_dir;
    QString m_socketDir;
    int m_port;
    QString m_error;
    bool m_throwAway = false;
    bool m_portFallback = false;
    bool m_listening = false;
    int m_movedFrom = 0;
};

} // namespace qv

#include "platform/db/localcluster.h"

#include "platform/core/phase_clock.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

namespace qv {

LocalCluster::LocalCluster(QString dir, int port) : m_dir(std::move(dir)), m_port(port) {}

bool LocalCluster::runningAsRoot() { return ::geteuid() == 0; }

QString LocalCluster::binDir()
{
    QDir base(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toDouble() > b.toDouble(); });
    for (const QString &v : versions) {
        const QString bin = base.filePath(v + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

bool LocalCluster::isInitialised() const { return QFile::exists(m_dir + QStringLiteral("/data/PG_VERSION")); }

namespace {

// The identity the instance's programs run under when this process is root:
// the "postgres" system user with its own groups, read before any child starts.
struct ServerUser {
    bool found = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

const ServerUser &serverUser()
{
    static const ServerUser user = [] {
        ServerUser u;
        const struct passwd *pw = ::getpwnam("postgres");
        if (!pw)
            return u;
        u.found = true;
        u.uid = pw->pw_uid;
        u.gid = pw->pw_gid;
        int n = 32;
        u.groups.resize(size_t(n));
        if (::getgrouplist(pw->pw_name, pw->pw_gid, u.groups.data(), &n) < 0) {
            u.groups.resize(size_t(n));
            ::getgrouplist(pw->pw_name, pw->pw_gid, u.groups.data(), &n);
        }
        u.groups.resize(size_t(qMax(n, 0)));
        return u;
    }();
    return user;
}

} // namespace

bool LocalCluster::run(const QString &program, const QStringList &args, int timeoutMs, QString *output) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(m_dir);
    if (runningAsRoot()) {
        // The child takes the postgres user's identity itself before it runs the
        // program: no login session to open (runuser costs a process and PAM's
        // modules on every call). Plain system calls only, as between fork and exec.
        const ServerUser &user = serverUser();
        if (!user.found)
            return false;
        p.setChildProcessModifier([&user] {
            if (::syscall(SYS_setgroups, user.groups.size(), user.groups.data()) != 0
                || ::syscall(SYS_setgid, user.gid) != 0 || ::syscall(SYS_setuid, user.uid) != 0)
                ::_exit(126);
        });
    }
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return false;
    const bool finished = p.waitForFinished(timeoutMs);
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (output)
        *output = out;
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

namespace {

// The lines of a running instance's postmaster.pid: its pid first, its state
// ("starting", "ready", "stopping") last.
QStringList pidFileLines(const QString &dataDir)
{
    QFile f(dataDir + QStringLiteral("/postmaster.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
}

// True when `pid` is alive and is the postmaster of `dataDir` (a stale pid
// file may name a number that another program uses now).
bool isPostmasterOf(qint64 pid, const QString &dataDir)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return true; // no /proc to ask: the signal test has to do
    return cmdline.readAll().contains(QFile::encodeName(dataDir));
}

// Flushes the file system holding `dir` to disk. initdb runs without its
// own per-file syncs (they cost seconds); the new files reach the disk here,
// off the start-up path, well before anything depends on them surviving a crash.
void syncInBackground(const QString &dir)
{
    std::thread([path = QFile::encodeName(dir)] {
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        ::syncfs(fd);
        ::close(fd);
    }).detach();
}

} // namespace

bool LocalCluster::isRunning() const
{
    const QString data = m_dir + QStringLiteral("/data");
    const QStringList lines = pidFileLines(data);
    return !lines.isEmpty() && isPostmasterOf(lines.first().trimmed().toLongLong(), data);
}

bool LocalCluster::start(const StageReport &stage)
{
    m_error.clear();
    const QString bin = binDir();
    if (bin.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL server programs not found");
        return false;
    }
    QDir().mkpath(m_dir);
    if (runningAsRoot()) {
        if (struct passwd *pw = ::getpwnam("postgres")) {
            if (::chown(QFile::encodeName(m_dir).constData(), pw->pw_uid, pw->pw_gid) != 0) {
                m_error = QStringLiteral("cannot give the database folder to postgres");
                return false;
            }
        } else {
            m_error = QStringLiteral("system user postgres not found");
            return false;
        }
    }
    QFile::setPermissions(m_dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QString out;
    if (!isInitialised()) {
        if (stage)
            stage(Stage::Initialising);
        PhaseTimer timed("initdb");
        // --no-sync: the files are flushed by syncInBackground below instead.
        // Collation and character classes "C", as the account sets have them:
        // code point order, and citext folding case by the fast ASCII rule.
        const QStringList args{QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-U"),
                               QStringLiteral("postgres"), QStringLiteral("-A"), QStringLiteral("trust"),
                               QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                               QStringLiteral("--lc-collate=C"), QStringLiteral("--lc-ctype=C"),
                               QStringLiteral("--no-sync"), QStringLiteral("--no-instructions")};
        if (!run(bin + QStringLiteral("/initdb"), args, 180000, &out)) {
            m_error = QStringLiteral("initdb failed: ") + out;
            return false;
        }
        if (!m_throwAway)
            syncInBackground(m_dir);
    }
    if (isRunning())
        return true;
    if (stage)
        stage(Stage::Starting);
    PhaseTimer timed("server start");
    // The instance serves this computer alone and is never a replication
    // source, so its WAL carries what crash recovery needs and no more
    // (wal_level=minimal): a table or index made in the transaction that writes
    // it goes to the WAL whole at commit instead of being synced file by file,
    // which made building an account set wait for some 300 file syncs. After a
    // crash, recovery flushes the data folder's file system in one call instead
    // of opening and syncing each of its thousands of files. fsync stays on.
    QStringList args{QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-p"), QString::number(m_port)};
    QStringList settings{QStringLiteral("listen_addresses="), QStringLiteral("unix_socket_directories=") + socketDir(),
                         QStringLiteral("max_connections=100"), QStringLiteral("wal_level=minimal"),
                         QStringLiteral("max_wal_senders=0"), QStringLiteral("recovery_init_sync_method=syncfs")};
    if (m_throwAway)
        settings << QStringLiteral("fsync=off") << QStringLiteral("synchronous_commit=off")
                 << QStringLiteral("full_page_writes=off");
    for (const QString &setting : settings)
        args << QStringLiteral("-c") << setting;
    return startServer(bin + QStringLiteral("/postgres"), args);
}

namespace {

/// True while `pid` runs (a zombie has ended).
bool processRuns(pid_t pid)
{
    if (pid <= 0 || ::kill(pid, 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

bool LocalCluster::startServer(const QString &postgres, const QStringList &args)
{
    // The server is started as pg_ctl starts it, without pg_ctl: a process of
    // its own session, reparented to init, reading nothing and writing to
    // server.log. pg_ctl would cost two more programs (and a shell) before the
    // server's own start and looks whether it is up ten times a second.
    const QString data = m_dir + QStringLiteral("/data");
    const QString log = m_dir + QStringLiteral("/server.log");
    QList<QByteArray> texts{QFile::encodeName(postgres)};
    for (const QString &a : args)
        texts << QFile::encodeName(a);
    std::vector<char *> argv;
    for (QByteArray &t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    const QByteArray dir = QFile::encodeName(m_dir);
    const QByteArray logFile = QFile::encodeName(log);
    const bool asPostgres = runningAsRoot();
    const ServerUser &user = serverUser();
    if (asPostgres && !user.found) {
        m_error = QStringLiteral("system user postgres not found");
        return false;
    }
    int pidPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("cannot start the server: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    sigset_t noSignalsBlocked;
    sigemptyset(&noSignalsBlocked);
    // Between fork and exec only plain system calls: other threads may hold locks.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const pid_t server = ::fork();
        if (server == 0) {
            ::sigprocmask(SIG_SETMASK, &noSignalsBlocked, nullptr);
            if (asPostgres
                && (::syscall(SYS_setgroups, user.groups.size(), user.groups.data()) != 0
                    || ::syscall(SYS_setgid, user.gid) != 0 || ::syscall(SYS_setuid, user.uid) != 0))
                ::_exit(126);
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open(logFile.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (in < 0 || out < 0 || ::chdir(dir.constData()) != 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0
                || ::dup2(out, 2) < 0)
                ::_exit(126);
            // nothing of this program's (its connections, its files) goes with the server
            ::syscall(SYS_close_range, 3U, ~0U, 0U);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        (void)!::write(pidPipe[1], &server, sizeof server);
        ::_exit(0);
    }
    ::close(pidPipe[1]);
    pid_t server = -1;
    if (child > 0) {
        if (::read(pidPipe[0], &server, sizeof server) != ssize_t(sizeof server))
            server = -1;
        ::waitpid(child, nullptr, 0);
    }
    ::close(pidPipe[0]);
    if (server <= 0) {
        m_error = QStringLiteral("cannot start the server");
        return false;
    }
    // up when postmaster.pid names it and says "ready" (the line pg_ctl reads)
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QStringList lines = pidFileLines(data);
        if (lines.size() > 7 && lines.at(0).trimmed().toLongLong() == server
            && lines.at(7).trimmed() == QLatin1String("ready"))
            return true;
        if (!processRuns(server) || waited.elapsed() > 60000) {
            QFile f(log);
            const QString said = f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(2000)) : QString();
            m_error = (processRuns(server) ? QStringLiteral("the server did not come up within 60 s: ")
                                           : QStringLiteral("the server stopped: "))
                + said;
            return false;
        }
        QThread::msleep(5);
    }
}

void LocalCluster::stop()
{
    const QString bin = binDir();
    if (bin.isEmpty() || !isRunning())
        return;
    run(bin + QStringLiteral("/pg_ctl"),
        {QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("-D"),
         m_dir + QStringLiteral("/data")},
        60000);
}

ConnParams LocalCluster::params(const QString &database) const
{
    ConnParams p;
    p.host = socketDir();
    p.port = m_port;
    p.user = superuser();
    p.database = database;
    return p;
}

} // namespace qv

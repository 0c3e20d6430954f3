#include "platform/db/localcluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>
#include <pwd.h>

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

bool LocalCluster::run(const QString &program, const QStringList &args, int timeoutMs, QString *output) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(m_dir);
    if (runningAsRoot()) {
        QStringList a{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program};
        a += args;
        p.start(QStringLiteral("runuser"), a);
    } else {
        p.start(program, args);
    }
    if (!p.waitForStarted(10000))
        return false;
    const bool finished = p.waitForFinished(timeoutMs);
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (output)
        *output = out;
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool LocalCluster::isRunning() const
{
    if (!isInitialised())
        return false;
    const QString bin = binDir();
    return run(bin + QStringLiteral("/pg_ctl"), {QStringLiteral("status"), QStringLiteral("-D"), m_dir + QStringLiteral("/data")}, 10000);
}

bool LocalCluster::start()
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
        QStringList args{QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-U"), QStringLiteral("postgres"),
                  QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                         QStringLiteral("--locale=C.UTF-8")};
        if (m_throwAway)
            args << QStringLiteral("--no-sync");
        if (!run(bin + QStringLiteral("/initdb"), args, 180000, &out)) {
            m_error = QStringLiteral("initdb failed: ") + out;
            return false;
        }
    }
    if (isRunning())
        return true;
    QString opts = QStringLiteral("-c listen_addresses='' -c unix_socket_directories='%1' -p %2 -c max_connections=100")
                       .arg(socketDir())
                       .arg(m_port);
    if (m_throwAway)
        opts += QStringLiteral(" -c fsync=off -c synchronous_commit=off -c full_page_writes=off");
    if (!run(bin + QStringLiteral("/pg_ctl"),
             {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-D"),
              m_dir + QStringLiteral("/data"), QStringLiteral("-l"), m_dir + QStringLiteral("/server.log"), QStringLiteral("-o"), opts},
             90000, &out)) {
        m_error = QStringLiteral("pg_ctl start failed: ") + out;
        return false;
    }
    return true;
}

void LocalCluster::stop()
{
    const QString bin = binDir();
    if (bin.isEmpty() || !isInitialised())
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

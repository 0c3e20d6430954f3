#include "login/connection.h"

#include "platform/core/owned_folder.h"
#include "platform/core/paths.h"
#include "platform/core/phase_clock.h"
#include "platform/core/settings.h"
#include "platform/db/localcluster.h"
#include "scrambler/sp_public_cndj.h"
#include "shell/sp_jdt.h"
#include "shell/sp_public_unit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

namespace qv::login {

namespace {

bool g_throwAway = false;
int g_port = kLocalInstancePort;

// sun_path holds 108 bytes with the terminating zero.
constexpr int kMaxSocketPath = 107;

QString scramble(const QString &plain) { return Tsp_public_cndj_frm().encrypt(plain); }
QString unscramble(const QString &stored) { return Tsp_public_cndj_frm().decrypt(stored); }

QString dataDirHash()
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(dataDir()), QCryptographicHash::Sha1).toHex().left(16));
}

QString socketFile(const QString &dir, int port = localInstancePort())
{
    return dir + QStringLiteral("/.s.PGSQL.%1").arg(port);
}

// The network login's password: 16 letters and digits (no look-alikes such as
// 0/O and 1/l, as an operator types it on the other computers), some 80 bits.
QString newPassword()
{
    static const QLatin1StringView letters("abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString password;
    for (int i = 0; i < 16; ++i)
        password += QLatin1Char(letters.at(QRandomGenerator::system()->bounded(int(letters.size()))));
    return password;
}

// The network login's password, made and stored on first use (an empty or
// damaged file is made again). The file is created for its owner alone
// before anything is written into it.
bool ensurePassword(QString *password, QString *error)
{
    *password = localInstancePassword();
    if (!password->isEmpty())
        return true;
    QDir().mkpath(dataDir());
    const QByteArray path = QFile::encodeName(localInstancePasswordFile());
    ::unlink(path.constData());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("cannot create %1: %2")
                     .arg(localInstancePasswordFile(), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const QByteArray text = newPassword().toLatin1() + '\n';
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    ::close(fd);
    *password = written ? localInstancePassword() : QString();
    if (password->isEmpty()) {
        ::unlink(path.constData());
        *error = QStringLiteral("cannot write %1").arg(localInstancePasswordFile());
        return false;
    }
    return true;
}

// A folder only its owner can enter, owned by `uid`. An existing one is
// accepted only when it is a real folder of that owner with no access for
// others (someone else's folder in /tmp could carry a fake socket); one made
// here is given to `uid` without following a link in its place.
// `mustMake`: an existing one is refused too (*taken tells so).
bool preparePrivateDir(const QString &dir, uid_t uid, gid_t gid, QString *error, bool mustMake = false,
                       bool *taken = nullptr)
{
    const QByteArray path = QFile::encodeName(dir);
    const bool made = ::mkdir(path.constData(), 0700) == 0;
    if (taken)
        *taken = !made && errno == EEXIST;
    if (!made && (errno != EEXIST || mustMake)) {
        *error = QStringLiteral("cannot create %1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const OwnedFolder folder = made ? OwnedFolder::claim(dir, uid, gid, 0700) : OwnedFolder(dir, uid);
    if (!folder.isOpen() || (folder.mode() & 077) != 0) {
        *error = QStringLiteral("%1 is not a private folder of this user").arg(dir);
        return false;
    }
    return true;
}

// The socket folders this user's instances take under /tmp begin so.
QString tmpSocketPrefix() { return QStringLiteral("/tmp/quorvane-%1-").arg(::geteuid()); }

// The socket folder a start of the instance in `instanceDir` took in place
// of the usual one, or empty.
QString keptSocketDir(const QString &instanceDir)
{
    QFile f(keptSocketDirFile(instanceDir));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString dir = QString::fromLatin1(f.readLine(200)).trimmed();
    static const QRegularExpression form(QStringLiteral("^/tmp/quorvane-\\d+-[0-9a-f]{32}$"));
    return form.match(dir).hasMatch() && dir.startsWith(tmpSocketPrefix()) ? dir : QString();
}

// A new private socket folder under /tmp with a name no one can foresee,
// kept for the instance in `instanceDir` (socketDirFor names it from then on).
bool takeFreshSocketDir(const QString &instanceDir, uid_t uid, gid_t gid, QString *socketDir, QString *error)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        quint32 random[4];
        QRandomGenerator::system()->fillRange(random);
        const QString dir =
            tmpSocketPrefix()
            + QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex());
        bool taken = false;
        if (!preparePrivateDir(dir, uid, gid, error, true, &taken)) {
            if (taken)
                continue; // someone made that one too: another name
            return false;
        }
        // the kept name is this user's alone, as every file kept beside the instance
        QSaveFile kept(keptSocketDirFile(instanceDir));
        if (!kept.open(QIODevice::WriteOnly) || !kept.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || kept.write(QFile::encodeName(dir) + '\n') < 0 || !kept.commit()) {
            *error = QStringLiteral("cannot write %1: %2").arg(keptSocketDirFile(instanceDir), kept.errorString());
            QDir().rmdir(dir);
            return false;
        }
        *socketDir = dir;
        return true;
    }
    *error = QStringLiteral("no free socket folder under /tmp");
    return false;
}

// `dataSource`: the server as the operator named it; empty: p's host.
Tserver serverOf(const ConnParams &p, const QString &dataSource = QString())
{
    Tserver s;
    s.DataSource = dataSource.isEmpty() ? p.host : dataSource;
    s.dlm = p.user;
    s.Password = scramble(p.password);
    s.dkh = QString::number(p.port);
    s.serverUser = p.requirePeer;
    return s;
}

} // namespace

// ---------------------------------------------------------------------------

StoredConnection readStoredConnection(const SystemNames &names)
{
    StoredConnection s;
    const Registry reg(names.registryKey());
    const std::pair<const QString *, QString *> values[] = {
        {&kRegDataSource, &s.dataSource}, {&kRegLogin, &s.dlm},          {&kRegPassword, &s.password},
        {&kRegPort, &s.dkh},              {&kRegMode, &s.dlfs},          {&kRegCatalog, &s.initialCatalog},
        {&kRegShowing, &s.showing},       {&kRegServerUser, &s.serverUser}};
    for (const auto &[name, target] : values) {
        if (!reg.valueExists(*name))
            continue;
        s.present << *name;
        *target = reg.readString(*name);
    }
    s.keyExists = !s.present.isEmpty();
    return s;
}

void storeConnection(const Tserver &server, const QString &mode, const SystemNames &names)
{
    Registry reg(names.registryKey());
    reg.writeString(kRegDataSource, server.DataSource);
    reg.writeString(kRegLogin, server.dlm);
    reg.writeString(kRegPassword, server.Password);
    reg.writeString(kRegPort, server.dkh);
    reg.writeString(kRegMode, mode);
    if (server.serverUser.isEmpty())
        reg.deleteValue(kRegServerUser);
    else
        reg.writeString(kRegServerUser, server.serverUser);
}

void storeAccountSetChoice(const QString &ztmc, bool skipNextTime, const SystemNames &names)
{
    Registry reg(names.registryKey());
    reg.writeString(kRegCatalog, ztmc);
    reg.writeString(kRegShowing, skipNextTime ? QStringLiteral("N") : QStringLiteral("Y"));
}

// ---------------------------------------------------------------------------

QString localInstanceDir()
{
    if (LocalCluster::runningAsRoot())
        return QStringLiteral("/var/lib/quorvane/") + dataDirHash();
    return dataDir() + QStringLiteral("/pgsql");
}

QString socketDirFor(const QString &instanceDir)
{
    if (QFile::encodeName(socketFile(instanceDir)).size() <= kMaxSocketPath)
        return instanceDir;
    const QString kept = keptSocketDir(instanceDir);
    return kept.isEmpty() ? tmpSocketPrefix() + dataDirHash() : kept;
}

QString keptSocketDirFile(const QString &instanceDir) { return QDir::cleanPath(instanceDir) + QStringLiteral(".socket"); }

QString localSocketDir() { return socketDirFor(localInstanceDir()); }

void setLocalInstanceThrowAway(bool on) { g_throwAway = on; }

int localInstancePort() { return LocalCluster::keptPort(localInstanceDir(), g_port); }

bool localInstanceListening() { return LocalCluster::keptListening(localInstanceDir()); }

void setLocalInstancePort(int port) { g_port = port; }

QString localInstanceSocket() { return socketFile(localSocketDir()); }

QString localInstancePasswordFile() { return dataFile(QStringLiteral("sa_password.txt")); }

QString localInstancePassword()
{
    QFile f(localInstancePasswordFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString password = QString::fromLatin1(f.readLine(200)).trimmed();
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9]{8,}$"));
    return form.match(password).hasMatch() ? password : QString();
}

QStringList serverSockets(const QStringList &folders)
{
    const QStringList where = folders.isEmpty()
                                  ? QStringList{QStringLiteral("/run/postgresql"), QStringLiteral("/var/run/postgresql"),
                                                QStringLiteral("/tmp")}
                                  : folders;
    QStringList found;
    QSet<QString> seen; // /var/run is /run
    for (const QString &folder : where) {
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || seen.contains(real))
            continue;
        seen.insert(real);
        const QStringList names =
            QDir(folder).entryList({QStringLiteral(".s.PGSQL.*")}, QDir::System | QDir::Hidden, QDir::Name);
        for (const QString &name : names) {
            QString dir;
            int port = 0;
            const QString file = folder + QLatin1Char('/') + name;
            if (splitSocketFile(file, &dir, &port) && acceptedSocket(dir, port))
                found << file;
        }
    }
    return found;
}

bool acceptedSocket(const QString &folder, int port)
{
    ConnParams p;
    p.host = folder;
    p.port = port;
    uid_t uid = 0;
    if (socketServerUid(p, &uid))
        return acceptedServerUser(uid);
    // nothing listens: the file's owner, the user whose server left it there
    struct stat st {};
    return !folder.startsWith(QLatin1Char('@'))
        && ::stat(QFile::encodeName(socketFile(folder, port)).constData(), &st) == 0 && S_ISSOCK(st.st_mode)
        && acceptedServerUser(st.st_uid);
}

bool acceptedServerUser(uid_t uid)
{
    if (uid == 0 || uid == ::geteuid())
        return true;
    struct passwd pw {};
    struct passwd *found = nullptr;
    char buffer[4096];
    return ::getpwnam_r("postgres", &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_uid == uid;
}

bool socketServerUid(const ConnParams &p, uid_t *uid)
{
    // the name libpq connects to: <folder>/.s.PGSQL.<port>, an abstract one
    // when the folder starts with '@' (its first byte then a zero)
    const QByteArray name = QFile::encodeName(p.host) + "/.s.PGSQL." + QByteArray::number(p.port);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool abstract = name.startsWith('@');
    if (abstract)
        address.sun_path[0] = '\0';
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(name.size()) + (abstract ? 0 : 1));
    // non-blocking: a listener that never takes the connection cannot hold the window
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0
                    && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer;
    ::close(fd);
    if (ok)
        *uid = peer.uid;
    return ok;
}

void serverAddress(const QString &server, const QString &port, QString *host, int *portNumber)
{
    *host = server;
    bool ok = false;
    const int number = port.trimmed().toInt(&ok);
    *portNumber = ok && number > 0 && number <= 65535 ? number : kDefaultServerPort;
    splitSocketFile(server, host, portNumber);
}

QString serverNameRefusal(const QString &mode, const QString &server, const QString &port)
{
    const QString host = server.trimmed();
    const bool list = host.contains(QLatin1Char(','));
    if (mode == kModeOtherComputer) {
        if (list || host.startsWith(QLatin1Char('@')) || host.contains(QLatin1Char('/')))
            return kMsgNetworkHostNotOne;
    } else if (list) {
        return kMsgInstanceNotOne;
    }
    return port.contains(QLatin1Char(',')) ? kMsgPortNotOne : QString();
}

bool splitSocketFile(const QString &server, QString *folder, int *port)
{
    static const QRegularExpression form(QStringLiteral("^(/.*)/\\.s\\.PGSQL\\.(\\d{1,5})$"));
    const QRegularExpressionMatch m = form.match(server.trimmed());
    if (!m.hasMatch())
        return false;
    const int p = m.captured(2).toInt();
    if (p <= 0 || p > 65535)
        return false;
    *folder = m.captured(1);
    *port = p;
    return true;
}

bool startLocalInstance(ConnParams *params, QString *error, const Notify &step, bool *created, int *movedFrom)
{
    if (created)
        *created = false;
    if (movedFrom)
        *movedFrom = 0;
    const QString dir = localInstanceDir();
    QString socketDir = localSocketDir();
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (LocalCluster::runningAsRoot()) {
        // root's home is closed to the postgres user: the instance lives where it can reach it,
        // in a folder of root's own that no one else can write (the kept ports lie there too)
        const QString instances = QStringLiteral("/var/lib/quorvane");
        QDir().mkpath(instances);
        if (const OwnedFolder parent = OwnedFolder::claim(instances, 0, 0, 0755); !parent.isOpen()) {
            *error = parent.error();
            return false;
        }
        const struct passwd *pw = ::getpwnam("postgres");
        if (!pw) {
            *error = QStringLiteral("system user postgres not found");
            return false;
        }
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }
    QString password;
    if (!ensurePassword(&password, error))
        return false;
    LocalCluster cluster(dir, localInstancePort());
    cluster.setThrowAway(g_throwAway);
    cluster.setNetworkLogin(kLocalInstanceNetworkUser, password);
    // another program on the port must not leave this computer without its database
    cluster.setPortFallback(true);
    const bool fresh = !cluster.isInitialised();
    if (socketDir != dir) {
        // A folder of that name under /tmp that is not this user's own and
        // private (another user may make it first) is neither used nor a
        // reason to fail: the socket goes to a fresh folder kept for the instance.
        if (!preparePrivateDir(socketDir, uid, gid, error)) {
            qWarning("local database instance: %s: the socket goes to another folder", qPrintable(*error));
            if (!takeFreshSocketDir(dir, uid, gid, &socketDir, error))
                return false;
        }
        cluster.setSocketDir(socketDir);
    }
    const LocalCluster::StageReport stage = [&step](LocalCluster::Stage s) {
        if (step)
            step(s == LocalCluster::Stage::Initialising ? kStepInitialise : kStepStart);
    };
    if (!cluster.start(stage)) {
        *error = cluster.error();
        return false;
    }
    *params = cluster.params(kMaintenanceDb);
    params->user = kLocalInstanceUser;
    if (created)
        *created = fresh;
    if (movedFrom)
        *movedFrom = cluster.movedFrom();
    return true;
}

QString sharingNote(bool withFile, int movedFrom)
{
    const QString password = localInstancePassword();
    if (password.isEmpty())
        return {};
    QStringList addresses;
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            addresses << a.toString();
    addresses << QHostInfo::localHostName();
    const int port = localInstancePort();
    // what other computers type once they can
    const QString later = QStringLiteral("(ip地址或域名 %1,端口号 %2,登录名 %3,登录名密码 %4)。")
                              .arg(addresses.join(QStringLiteral("、")))
                              .arg(port)
                              .arg(kLocalInstanceNetworkUser, password);
    QStringList lines;
    if (!LocalCluster::hasCertificate(localInstanceDir())) {
        // other computers come in over TLS alone
        lines << QStringLiteral("本机自动连接的数据库没有加密证书(生成证书要用openssl程序),其它电脑连接不上,"
                                "暂时只供本机使用;装好openssl后再启动本软件,即可供其它电脑连接")
              << later;
    } else if (localInstanceListening()) {
        if (movedFrom > 0 && movedFrom != port)
            lines << QStringLiteral("端口号%1已被其它程序占用,本机自动连接的数据库这次启动时改用端口号%2,"
                                    "共用它的其它电脑要改用新的端口号连接。")
                         .arg(movedFrom)
                         .arg(port);
        lines << QStringLiteral("其它电脑共用本机自动连接的数据库时,在那台电脑的[连接其它电脑的数据库]页输入:")
              << QStringLiteral("ip地址或域名 %1").arg(addresses.join(QStringLiteral("、")))
              << QStringLiteral("端口号 %1,登录名 %2,登录名密码 %3").arg(port).arg(kLocalInstanceNetworkUser, password);
        if (port != g_port && movedFrom <= 0)
            lines << QStringLiteral("(端口号%1已被其它程序占用,本机的数据库用端口号%2。)").arg(g_port).arg(port);
    } else {
        lines << QStringLiteral("端口号%1起的%2个端口都已被其它程序占用,本机自动连接的数据库暂时只供本机使用,"
                                "其它电脑连接不上;空出端口号%3后,数据库下次启动时即可供其它电脑连接")
                     .arg(port)
                     .arg(LocalCluster::kPortTries)
                     .arg(port)
              << later;
    }
    if (withFile)
        lines << QStringLiteral("登录名密码保存在文件 %1 中(只有本机的这个用户能读)。")
                     .arg(QDir::toNativeSeparators(localInstancePasswordFile()));
    return lines.join(QLatin1Char('\n'));
}

void stopLocalInstance()
{
    LocalCluster cluster(localInstanceDir(), localInstancePort());
    cluster.stop();
}

// ---------------------------------------------------------------------------

ConnParams paramsFor(const Tserver &server, const QString &database)
{
    ConnParams p;
    serverAddress(server.DataSource, server.dkh, &p.host, &p.port);
    p.user = server.dlm;
    p.password = unscramble(server.Password);
    p.database = database;
    p.requireTls = passesTheNetwork(p.host);
    if (!p.requireTls)
        p.requirePeer = server.serverUser;
    return p;
}

bool passesTheNetwork(const QString &host)
{
    // libpq reaches a host named by a path on its Unix socket, an empty one on the default socket
    return !host.isEmpty() && !host.startsWith(QLatin1Char('/')) && !host.startsWith(QLatin1Char('@'));
}

QString unsafeServerMessage(const QString &error)
{
    // libpq's own words, as it says them in English and in Chinese; any
    // other wording falls to the page's general message (nothing was sent either way)
    static const QStringList noTls{QStringLiteral("server does not support SSL"), QStringLiteral("服务器不支持 SSL")};
    static const QStringList noBinding{QStringLiteral("channel binding required"),
                                       QStringLiteral("channel binding is required, but server"),
                                       QStringLiteral("需要通道绑定"), QStringLiteral("服务器的身份验证请求需要但不支持通道绑定")};
    // requirepeer: another user serves the socket (one unknown to the system too)
    static const QStringList otherPeer{QStringLiteral("requirepeer specifies"), QStringLiteral("local user with ID"),
                                       QStringLiteral("期望对方用户指定值为"), QStringLiteral("的本地用户不存在")};
    auto says = [&error](const QStringList &words) {
        return std::any_of(words.cbegin(), words.cend(), [&error](const QString &w) { return error.contains(w); });
    };
    if (says(noTls))
        return kMsgServerOffersNoTls;
    if (says(noBinding))
        return kMsgServerAsksPasswordInClear;
    if (says(otherPeer))
        return kMsgServerOfOtherUser;
    return {};
}

namespace {

// What the check of an account set's scripts reads.
const qv::TableNeeds kSchemaTables{{QStringLiteral("qv_schema_scripts"), QStringLiteral("qv_schema_routines")}, {}};

// A wait for a lock mostly ends at once: the progress window shows only when it does not.
constexpr int kShowWaitAfterMs = 300;

// A connection on a Unix socket with no server user yet (a socket picked or
// typed now, or one stored before the user was kept) takes the user its
// socket's server runs as, when that one is accepted (acceptedServerUser);
// else the operator's refusal is returned and nothing is sent. When nothing
// serves the socket the connection goes on to say so, requiring this
// program's own user, so that a listener coming up meanwhile gets nothing.
QString acceptSocketServer(ConnParams *p, QString *error)
{
    if (passesTheNetwork(p->host))
        return {};
    if (p->host.isEmpty())
        p->host = QStringLiteral("/var/run/postgresql"); // where libpq looks without a host
    if (!p->requirePeer.isEmpty())
        return {};
    uid_t uid = 0;
    if (!socketServerUid(*p, &uid)) {
        p->requirePeer = systemUserName(::geteuid());
        return {};
    }
    p->requirePeer = acceptedServerUser(uid) ? systemUserName(uid) : QString();
    if (!p->requirePeer.isEmpty())
        return {};
    *error = QStringLiteral("the socket of %1 port %2 is served by the system user %3").arg(p->host).arg(p->port).arg(uid);
    return kMsgServerOfOtherUser;
}

// This computer serves its automatic database whichever server a connection
// names (after a reboot another page may name it by address and port): the
// instance made here is started when down. Nothing is made, and a failure
// leaves the connection to go on and say what it finds.
// Returns the port the instance moved from (startLocalInstance).
int startMadeInstance()
{
    if (!LocalCluster(localInstanceDir()).isInitialised() || LocalCluster(localInstanceDir()).isRunning())
        return 0;
    bool started = false;
    int movedFrom = 0;
    QString error;
    ConnParams p;
    qv::runWithProgress(kProgressCaption, kStepStart, [&](const qv::ProgressStep &step) {
        started = startLocalInstance(&p, &error, step, nullptr, &movedFrom);
    });
    if (!started)
        qWarning("local database instance in %s: %s", qPrintable(localInstanceDir()), qPrintable(error));
    return movedFrom;
}

} // namespace

MasterConnection connectMaster(const ServerChoice &choice, const Notify &notify, const SystemNames &names,
                               const QString &scripts)
{
    MasterConnection r;
    auto fail = [&r](const QString &text) {
        closeConnection(kConnCatalogue);
        r.outcome = Outcome::failure(text);
        return r;
    };
    // one server, named the way its page reaches it: nothing is started or dialled for anything else
    if (const QString refused = serverNameRefusal(choice.mode, choice.server, choice.port); !refused.isEmpty())
        return fail(refused);
    const bool automatic = choice.mode == kModeAutomatic;
    // the manual mode may name the local instance by its socket: it is started as in the automatic mode
    const bool ownInstance =
        automatic || (choice.mode == kModeManualLocal && choice.server.trimmed() == localInstanceSocket());
    if (!ownInstance && choice.thisComputerIsServer)
        r.movedFrom = startMadeInstance();
    ConnParams p;
    // the automatic mode's first account set, when the worker could build or check it
    std::optional<Outcome> ensured;
    if (ownInstance) {
        // initdb, the server's start and the account set's build take seconds:
        // a worker does them on connections of its own while the window stays live
        bool started = false;
        QString error;
        const Notify notifyHere = [&notify](const QString &text) {
            if (notify)
                qv::runOnInterfaceThread([&] { notify(text); });
        };
        qv::runWithProgress(kProgressCaption, kStepConnect, [&](const qv::ProgressStep &step) {
            started = startLocalInstance(&p, &error, step, automatic ? &r.created : nullptr, &r.movedFrom);
            if (r.created)
                r.movedFrom = 0; // nobody dialled the instance made now
            if (!started || !automatic)
                return;
            const QString name = QStringLiteral("qv_first_start");
            try {
                QSqlDatabase master = openPg(name, p);
                ensured = ensureFirstAccountSet(master, p, names, notifyHere, scripts, step);
            } catch (const DbError &e) {
                // not up yet: the interface thread tries again below, with the operator's click between
                qWarning("local database instance: %s", qPrintable(e.message));
            }
            closeConnection(name);
        });
        if (!started) {
            qWarning("local database instance in %s: %s", qPrintable(localInstanceDir()), qPrintable(error));
            return fail(kMsgLocalNotStarted);
        }
        if (!automatic) {
            p.user = choice.login;
            p.password = choice.password;
        }
        try {
            openPg(kConnCatalogue, p);
        } catch (const DbError &e) {
            // its socket lies in a folder of its own: another user serving it is no reason to try again
            if (const QString unsafe = unsafeServerMessage(e.detail); !unsafe.isEmpty()) {
                qWarning("local database instance: %s", qPrintable(e.message));
                return fail(unsafe);
            }
            if (notify)
                notify(kMsgLocalRetry);
            try {
                openPg(kConnCatalogue, p);
            } catch (const DbError &again) {
                qWarning("local database instance: %s", qPrintable(again.message));
                const QString unsafeNow = unsafeServerMessage(again.detail);
                return fail(unsafeNow.isEmpty() ? kMsgLocalRetryFailed : unsafeNow);
            }
        }
    } else {
        const QString failure = choice.mode == kModeManualLocal ? kMsgManualFailed : kMsgOtherFailed;
        p.host = choice.server;
        p.user = choice.login;
        p.password = choice.password;
        p.database = kMaintenanceDb;
        if (choice.mode == kModeManualLocal) {
            serverAddress(choice.server, QString(), &p.host, &p.port);
        } else {
            bool ok = false;
            p.port = choice.port.trimmed().toInt(&ok);
            if (!ok || p.port <= 0 || p.port > 65535)
                return fail(failure);
        }
        p.requireTls = passesTheNetwork(p.host);
        if (!p.requireTls)
            p.requirePeer = choice.serverUser;
        QString why;
        if (const QString refused = acceptSocketServer(&p, &why); !refused.isEmpty()) {
            qWarning("connecting to %s:%d: %s", qPrintable(p.host), p.port, qPrintable(why));
            return fail(refused);
        }
        try {
            openPg(kConnCatalogue, p);
        } catch (const DbError &e) {
            qWarning("connecting to %s:%d: %s", qPrintable(p.host), p.port, qPrintable(e.message));
            const QString unsafe = unsafeServerMessage(e.detail);
            return fail(unsafe.isEmpty() ? failure : unsafe);
        }
    }

    Outcome checked = Outcome::success();
    {
        QSqlDatabase master = conn(kConnCatalogue);
        // the catalogue is read on this thread: another session's lock on it
        // is waited for off it first, the window painting meanwhile (the
        // worker's check above met it within the session's lock limit)
        if (ensured)
            checked = *ensured;
        else if (!tablesFree(kConnCatalogue, kCatalogueTables))
            checked = Outcome::failure(kMsgDatabaseBusy);
        else if (automatic)
            checked = ensureFirstAccountSet(master, p, names, notify, scripts);
        if (checked.ok) {
            try {
                if (!hasAccountSet(master, names))
                    checked = Outcome::failure(kMsgNoAccountSet);
            } catch (const DbError &e) {
                qWarning("account-set catalogue: %s", qPrintable(e.message));
                checked = Outcome::failure(busyOr(e, kMsgCatalogueQueryFailed));
            }
        }
    }
    if (!checked.ok)
        return fail(checked.message);
    r.outcome = Outcome::success();
    // the manual mode keeps the instance box's text, a socket file's too
    r.server = serverOf(p, choice.mode == kModeManualLocal ? choice.server : QString());
    return r;
}

bool tablesFree(const QString &connectionName, const qv::TableNeeds &needs)
{
    bool free = true;
    qv::runWithProgress(
        kProgressCaption, kStepWaitForTables,
        [&](const qv::ProgressStep &) {
            try {
                qv::waitForTables(connectionName, needs);
            } catch (const DbError &e) {
                if (qv::gaveUpOnLock(e))
                    free = false;
                else
                    qWarning("waiting for %s: %s", qPrintable(needs.reads.join(QLatin1Char(','))), qPrintable(e.message));
            }
        },
        kShowWaitAfterMs);
    if (!free)
        qWarning("another connection holds a lock on %s", qPrintable((needs.reads + needs.writes).join(QLatin1Char(','))));
    return free;
}

bool gaveUpOnLock(const std::exception &e)
{
    const auto *db = dynamic_cast<const DbError *>(&e);
    return db && qv::gaveUpOnLock(*db);
}

QString busyOr(const std::exception &e, const QString &otherwise) { return qv::failureText(e, otherwise); }

StoredResult connectStored(const SystemNames &names)
{
    StoredResult r;
    r.stored = readStoredConnection(names);
    if (!r.stored.keyExists)
        return r;
    cur_server.DataSource = r.stored.dataSource;
    cur_server.dlm = r.stored.dlm;
    cur_server.Password = r.stored.password;
    cur_server.dkh = r.stored.dkh;
    cur_server.serverUser = r.stored.serverUser;
    r.status = StoredResult::ConnectFailed;
    const bool automatic = r.stored.dlfs == kModeAutomatic;
    if (automatic || (r.stored.dlfs == kModeManualLocal && r.stored.dataSource == localInstanceSocket())) {
        // after a reboot the instance is not running; it may also have moved with the data folder
        // a running instance is still brought up to date by the server's own
        // login, which may wait (for a lock another session holds, within
        // its timeouts): off the interface thread either way, with progress shown
        ConnParams p;
        bool started = true;
        const bool running = LocalCluster(localInstanceDir(), localInstancePort()).isRunning();
        qv::runWithProgress(kProgressCaption, running ? kStepConnect : kStepStart, [&](const qv::ProgressStep &step) {
            started = startLocalInstance(&p, &r.error, step, nullptr, &r.movedFrom);
        });
        if (!started)
            return r;
        if (automatic) {
            cur_server.DataSource = p.host;
            cur_server.dkh = QString::number(p.port);
            cur_server.dlm = p.user; // an older program stored the server's own login
        }
        cur_server.serverUser = p.requirePeer; // whatever was stored: the user the instance runs as
    }
    // the stored server is held to the rule its page keeps (an older program stored what was typed)
    r.message = serverNameRefusal(r.stored.dlfs, cur_server.DataSource, cur_server.dkh);
    if (!r.message.isEmpty()) {
        r.error = QStringLiteral("stored server \"%1\" port \"%2\" refused").arg(cur_server.DataSource, cur_server.dkh);
        return r;
    }
    ConnParams p;
    bool userFirstSeen = false;
    try {
        p = paramsFor(cur_server, kMaintenanceDb); // a damaged stored password throws
        // a socket connection stored before its server user was kept
        userFirstSeen = !p.requireTls && p.requirePeer.isEmpty();
        r.message = acceptSocketServer(&p, &r.error);
        if (!r.message.isEmpty())
            return r;
        openPg(kConnCatalogue, p);
    } catch (const DbError &e) {
        closeConnection(kConnCatalogue);
        r.error = QString::fromUtf8(e.what());
        r.message = unsafeServerMessage(e.detail);
        return r;
    } catch (const std::exception &e) {
        closeConnection(kConnCatalogue);
        r.error = QString::fromUtf8(e.what());
        return r;
    }
    if (userFirstSeen) {
        cur_server.serverUser = p.requirePeer;
        Registry(names.registryKey()).writeString(kRegServerUser, p.requirePeer);
    }
    r.status = StoredResult::Connected;
    return r;
}

Outcome openAccountSet(const Tserver &server, const QString &sjkmc, const QString &scripts)
{
    try {
        openPg(kConnAccountSet, paramsFor(server, sjkmc));
    } catch (const DbError &e) {
        qWarning("opening account set %s: %s", qPrintable(sjkmc), e.what());
        closeConnection(kConnAccountSet);
        const QString unsafe = unsafeServerMessage(e.detail);
        return Outcome::failure(unsafe.isEmpty() ? kMsgAccountSetConnectFailed : unsafe);
    } catch (const std::exception &e) {
        qWarning("opening account set %s: %s", qPrintable(sjkmc), e.what());
        closeConnection(kConnAccountSet);
        return Outcome::failure(kMsgAccountSetConnectFailed);
    }
    QString failure;
    try {
        QSqlDatabase db = conn(kConnAccountSet);
        // a user without rights to change the schema can still open an up-to-date account set
        PhaseTimer timed("scripts check");
        bool pending = false;
        if (!tablesFree(kConnAccountSet, kSchemaTables)) {
            failure = kMsgDatabaseBusy;
        } else {
            qv::LockLimit limit(db);
            pending = scriptsPending(db, scripts);
        }
        // bringing the account set up to date waits for its tables within the
        // session's lock limit, in one transaction: a give-up leaves it as it was
        if (pending)
            applyScripts(db, scripts);
    } catch (const DbError &e) {
        failure = qv::gaveUpOnLock(e) ? kMsgDatabaseBusy : kMsgAccountSetUpdateFailed + e.message;
    }
    if (!failure.isEmpty()) {
        closeConnection(kConnAccountSet);
        return Outcome::failure(failure);
    }
    return Outcome::success();
}

} // namespace qv::login

#include "platform/db/localcluster.h"

#include "platform/core/owned_folder.h"
#include "platform/core/phase_clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

// The user the instance's folder belongs to: the server's when this process
// is root, else this process's own.
uid_t serverUid() { return LocalCluster::runningAsRoot() && serverUser().found ? serverUser().uid : ::geteuid(); }

// The instance's folder and its data folder, never reached through a link:
// when this process is root they belong to the server's user, who may put a
// link anywhere in them (docs/files-and-folders.md).
OwnedFolder instanceFolder(const QString &dir) { return OwnedFolder(dir, serverUid()); }
OwnedFolder dataFolder(const QString &dir) { return instanceFolder(dir).folder(QStringLiteral("data")); }

} // namespace

QString systemUserName(uid_t uid)
{
    struct passwd pw {};
    struct passwd *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

QString LocalCluster::serverSystemUser() { return systemUserName(serverUid()); }

bool LocalCluster::isInitialised() const { return dataFolder(m_dir).hasFile(QStringLiteral("PG_VERSION")); }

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

// The lines of the postmaster.pid of instance `dir`'s running server: its pid
// first, its state ("starting", "ready", "stopping") last.
QStringList pidFileLines(const QString &dir)
{
    QByteArray text;
    if (!dataFolder(dir).read(QStringLiteral("postmaster.pid"), &text, 4096))
        return {};
    return QString::fromLocal8Bit(text).split(QLatin1Char('\n'));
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
    const QStringList lines = pidFileLines(m_dir);
    return !lines.isEmpty() && isPostmasterOf(lines.first().trimmed().toLongLong(), m_dir + QStringLiteral("/data"));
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
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (runningAsRoot()) {
        if (!serverUser().found) {
            m_error = QStringLiteral("system user postgres not found");
            return false;
        }
        uid = serverUser().uid;
        gid = serverUser().gid;
    }
    if (const OwnedFolder folder = OwnedFolder::claim(m_dir, uid, gid, 0700); !folder.isOpen()) {
        m_error = folder.error();
        return false;
    }
    QString out;
    if (!isInitialised()) {
        // initdb makes the data folder or fills an empty one: never one reached through a link
        if (const OwnedFolder data = dataFolder(m_dir); !data.isOpen() && QFileInfo(data.path()).isSymLink()) {
            m_error = data.error();
            return false;
        }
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
    const bool network = !m_networkUser.isEmpty();
    // the network rules depend on it: other computers come in encrypted or not at all
    if (network)
        ensureCertificate();
    bool rulesChanged = false;
    if (network && !writeHostRules(&rulesChanged))
        return false;
    if (isRunning()) {
        // a running server keeps the port and addresses it was started with
        const QStringList lines = pidFileLines(m_dir);
        bool ok = false;
        const int port = lines.value(3).trimmed().toInt(&ok);
        if (ok && port > 0 && port <= 65535)
            m_port = port;
        m_listening = !lines.value(5).trimmed().isEmpty();
        if (network && !bringUpToDate(bin, true, rulesChanged))
            return false;
        keepPort();
        return true;
    }
    m_listening = network;
    if (network && m_portFallback)
        choosePort();
    if (stage)
        stage(Stage::Starting);
    PhaseTimer timed("server start");
    if (!startServer(bin)) {
        // the port was taken between the look and the start: this computer still gets its server
        if (!m_portFallback || !m_listening || !m_error.contains(QLatin1String("could not create any TCP/IP sockets")))
            return false;
        m_listening = false;
        if (!startServer(bin))
            return false;
    }
    if (network && !bringUpToDate(bin, false, false))
        return false;
    keepPort();
    return true;
}

namespace {

// True when a TCP socket of `family` can be bound to every address at `port`
// as the server binds it (address reuse on, IPv6 without IPv4); a family the
// system lacks binds nothing and stands in no one's way.
bool bindable(int family, int port)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno == EAFNOSUPPORT;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    bool bound = false;
    if (family == AF_INET6) {
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_addr = in6addr_any;
        a.sin6_port = htons(quint16(port));
        bound = ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    } else {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        a.sin_port = htons(quint16(port));
        bound = ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    ::close(fd);
    return bound;
}

// An older program kept the port inside the instance's folder.
const QString kOlderPortFile = QStringLiteral("port");

QStringList portFileLines(const QString &dir)
{
    QByteArray text;
    QFile f(LocalCluster::keptPortFile(dir));
    if (f.open(QIODevice::ReadOnly))
        text = f.read(100);
    else
        instanceFolder(dir).read(kOlderPortFile, &text, 100, true);
    return QString::fromLatin1(text).split(QLatin1Char('\n'));
}

const QString kSocketOnly = QStringLiteral("socket only");

} // namespace

QString LocalCluster::keptPortFile(const QString &dir) { return QDir::cleanPath(dir) + QStringLiteral(".port"); }

bool LocalCluster::tcpPortFree(int port)
{
    return port > 0 && port <= 65535 && bindable(AF_INET, port) && bindable(AF_INET6, port);
}

int LocalCluster::keptPort(const QString &dir, int fallback)
{
    bool ok = false;
    const int port = portFileLines(dir).value(0).trimmed().toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : fallback;
}

bool LocalCluster::keptListening(const QString &dir) { return portFileLines(dir).value(1).trimmed() != kSocketOnly; }

void LocalCluster::choosePort()
{
    for (int port = m_port; port < m_port + kPortTries && port <= 65535; ++port)
        if (tcpPortFree(port)) {
            if (port != m_port)
                m_movedFrom = m_port;
            m_port = port;
            m_listening = true;
            return;
        }
    // every port taken: the first one names the socket, and nothing listens on the network
    m_listening = false;
}

void LocalCluster::keepPort() const
{
    if (!m_portFallback)
        return;
    QSaveFile f(keptPortFile(m_dir));
    // its owner's alone before anything is in it, as every file the program
    // keeps (the file it replaces would otherwise lend it its mode)
    if (f.open(QIODevice::WriteOnly) && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && f.write(QString::number(m_port).toLatin1() + '\n' + (m_listening ? QByteArray() : kSocketOnly.toLatin1() + '\n'))
               >= 0
        && f.commit())
        instanceFolder(m_dir).remove(kOlderPortFile);
}

namespace {

const QString kHostRulesFile = QStringLiteral("pg_hba.conf");

// The comment above the network rules in pg_hba.conf.
const QString kHostRulesNote = QStringLiteral("# other computers: the network login alone, with its password");

QByteArray hmacSha256(const QByteArray &key, const QByteArray &message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// The SCRAM-SHA-256 verifier PostgreSQL keeps for `password` (RFC 5802 and
// 7677: PBKDF2-HMAC-SHA-256 over the salt, then the stored and server keys).
// The password is printable ASCII, which SASLprep leaves as it is.
QString scramVerifier(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray key = password.toUtf8();
    QByteArray u = hmacSha256(key, salt + QByteArray("\0\0\0\1", 4));
    QByteArray salted = u;
    for (int i = 1; i < iterations; ++i) {
        u = hmacSha256(key, u);
        for (qsizetype j = 0; j < salted.size(); ++j)
            salted[j] = char(salted[j] ^ u[j]);
    }
    const QByteArray storedKey = QCryptographicHash::hash(hmacSha256(salted, "Client Key"), QCryptographicHash::Sha256);
    const QByteArray serverKey = hmacSha256(salted, "Server Key");
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

// True when the stored verifier `stored` was made from `password`.
bool verifierMatches(const QString &stored, const QString &password)
{
    static const QRegularExpression form(QStringLiteral("^SCRAM-SHA-256\\$(\\d+):([A-Za-z0-9+/=]+)\\$"));
    const QRegularExpressionMatch m = form.match(stored);
    if (!m.hasMatch())
        return false;
    const int iterations = m.captured(1).toInt();
    if (iterations <= 0 || iterations > 1000000)
        return false;
    return scramVerifier(password, QByteArray::fromBase64(m.captured(2).toLatin1()), iterations) == stored;
}

} // namespace

bool LocalCluster::writeHostRules(bool *changed)
{
    *changed = false;
    const OwnedFolder data = dataFolder(m_dir);
    QByteArray text;
    if (!data.read(kHostRulesFile, &text)) {
        m_error = QStringLiteral("cannot read pg_hba.conf: ") + data.error();
        return false;
    }
    const QString before = QString::fromUtf8(text);
    // the socket's rules stay; every network rule (initdb's trusting ones
    // for this computer too) gives way to the password login's
    QStringList rules;
    for (const QString &line : before.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.startsWith(QLatin1String("host")) && t != kHostRulesNote)
            rules << line;
    }
    while (!rules.isEmpty() && rules.last().trimmed().isEmpty())
        rules.removeLast();
    // over TLS only, so the password's exchange and all that follows travel
    // encrypted; without a certificate no network rule at all (this computer
    // serves itself alone until one is made)
    if (hasCertificate()) {
        rules << QString() << kHostRulesNote;
        for (const char *address : {"0.0.0.0/0", "::/0"})
            rules << QStringLiteral("hostssl all %1 %2 scram-sha-256").arg(m_networkUser, QLatin1String(address));
    }
    const QString after = rules.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (after == before)
        return true;
    // written in place: the file keeps its owner (the postgres user when this runs as root)
    if (!data.write(kHostRulesFile, after.toUtf8())) {
        m_error = QStringLiteral("cannot write pg_hba.conf: ") + data.error();
        return false;
    }
    *changed = true;
    return true;
}

namespace {

// Binds the network login's name for the statements below (they read it with current_setting).
void bindNetworkUser(QSqlDatabase db, const QString &user)
{
    exec(db, QStringLiteral("select pg_catalog.set_config('quorvane.network_user', :u, false)"), {{"u", user}});
}

// Run as the instance's own superuser in one database: everything it owns
// there outside the system's schemas and the extensions' members (tables
// with their indexes and sequences, views, routines, types, schemas) goes to
// the network login, which then may use and change it all without being a
// superuser. Objects that follow another (an identity column's sequence, an
// array or row type) move with it. Runs on a start-up connection (its
// search_path pinned) and names every function and table by its schema.
const QString kHandObjectsOver = QStringLiteral(R"(do $$
declare
  owner text := pg_catalog.current_setting('quorvane.network_user');
  me oid := (select r.oid from pg_catalog.pg_roles as r where r.rolname = current_user);
  stmt text;
begin
  for stmt in
    select pg_catalog.format('alter %s %s owner to %I',
                  case c.relkind when 'S' then 'sequence' when 'v' then 'view' when 'm' then 'materialized view'
                                 when 'f' then 'foreign table' when 'c' then 'type' else 'table' end,
                  c.oid::regclass, owner)
      from pg_catalog.pg_class as c join pg_catalog.pg_namespace as n on n.oid = c.relnamespace
     where c.relowner = me and c.relkind in ('r', 'p', 'v', 'm', 'S', 'f', 'c')
       and n.nspname !~ '^pg_' and n.nspname <> 'information_schema'
       and not exists (select 1 from pg_catalog.pg_depend as d
                        where d.classid = 'pg_catalog.pg_class'::regclass and d.objid = c.oid and d.deptype in ('e', 'a', 'i'))
    union all
    select pg_catalog.format('alter %s %s owner to %I',
                  case p.prokind when 'p' then 'procedure' when 'a' then 'aggregate' else 'function' end,
                  p.oid::regprocedure, owner)
      from pg_catalog.pg_proc as p join pg_catalog.pg_namespace as n on n.oid = p.pronamespace
     where p.proowner = me and n.nspname !~ '^pg_' and n.nspname <> 'information_schema'
       and not exists (select 1 from pg_catalog.pg_depend as d
                        where d.classid = 'pg_catalog.pg_proc'::regclass and d.objid = p.oid and d.deptype = 'e')
    union all
    select pg_catalog.format('alter type %s owner to %I', t.oid::regtype, owner)
      from pg_catalog.pg_type as t join pg_catalog.pg_namespace as n on n.oid = t.typnamespace
     where t.typowner = me and t.typtype in ('b', 'd', 'e', 'r') and t.typrelid = 0
       and n.nspname !~ '^pg_' and n.nspname <> 'information_schema'
       and not exists (select 1 from pg_catalog.pg_type as e where e.typarray = t.oid)
       and not exists (select 1 from pg_catalog.pg_depend as d
                        where d.classid = 'pg_catalog.pg_type'::regclass and d.objid = t.oid and d.deptype in ('e', 'i'))
    union all
    select pg_catalog.format('alter schema %I owner to %I', n.nspname, owner)
      from pg_catalog.pg_namespace as n
     where n.nspowner = me and n.nspname !~ '^pg_' and n.nspname <> 'information_schema'
       and not exists (select 1 from pg_catalog.pg_depend as d
                        where d.classid = 'pg_catalog.pg_namespace'::regclass and d.objid = n.oid and d.deptype = 'e')
  loop
    execute stmt;
  end loop;
end $$)");

} // namespace

void LocalCluster::giveNetworkLoginItsRole(QSqlDatabase db)
{
    QSqlQuery q = exec(db,
                       QStringLiteral("select coalesce(rolpassword, ''),"
                                      " rolsuper or rolcreaterole or rolreplication or rolbypassrls"
                                      " or not rolcreatedb or not rolcanlogin"
                                      " or exists (select 1 from pg_catalog.pg_auth_members as m where m.member = a.oid)"
                                      " from pg_catalog.pg_authid as a where rolname::text = :u"),
                       {{"u", m_networkUser}});
    const bool exists = q.next();
    const bool passwordRight = exists && verifierMatches(q.value(0).toString(), m_networkPassword);
    if (exists && passwordRight && !q.value(1).toBool())
        return;
    QString verifier;
    if (!passwordRight) {
        quint32 random[4];
        QRandomGenerator::system()->fillRange(random);
        const QByteArray salt(reinterpret_cast<const char *>(random), sizeof random);
        verifier = scramVerifier(m_networkPassword, salt, 4096);
    }
    // The login may make, own and use databases and nothing beyond them: no
    // superuser (server files and programs, server settings), no other
    // roles, no membership lending it more. The role's name and verifier
    // reach the statement as bound values.
    Transaction t(db);
    exec(db, QStringLiteral("select pg_catalog.set_config('quorvane.network_user', :u, true),"
                            " pg_catalog.set_config('quorvane.network_verifier', :v, true)"),
         {{"u", m_networkUser}, {"v", verifier}});
    execScript(db, QStringLiteral(
                       "do $$ declare"
                       "  u text := pg_catalog.current_setting('quorvane.network_user');"
                       "  v text := pg_catalog.current_setting('quorvane.network_verifier');"
                       "  r regrole;"
                       " begin"
                       " if not exists (select 1 from pg_catalog.pg_roles where rolname::text = u) then"
                       "  execute pg_catalog.format('create role %I', u);"
                       " end if;"
                       " execute pg_catalog.format("
                       "  'alter role %I login nosuperuser createdb nocreaterole noreplication nobypassrls', u);"
                       " if v <> '' then"
                       "  execute pg_catalog.format('alter role %I password %L', u, v);"
                       " end if;"
                       " for r in select m.roleid::regrole from pg_catalog.pg_auth_members as m"
                       "  where m.member = (select oid from pg_catalog.pg_roles where rolname::text = u) loop"
                       "  execute pg_catalog.format('revoke %s from %I', r, u);"
                       " end loop;"
                       " end $$"));
    t.commit();
}

void LocalCluster::handDatabasesOver(QSqlDatabase db)
{
    bindNetworkUser(db, m_networkUser);
    // the catalogue database: the login makes its table (and the text type
    // the table needs) and owns it; the database itself stays the server's
    execScript(db, QStringLiteral(
                       "do $$ declare u text := pg_catalog.current_setting('quorvane.network_user'); begin"
                       " execute pg_catalog.format('grant create on database %I to %I', pg_catalog.current_database(), u);"
                       " if pg_catalog.to_regnamespace('public') is not null then"
                       "  execute pg_catalog.format('grant create on schema public to %I', u);"
                       " end if;"
                       " end $$"));
    execScript(db, kHandObjectsOver);
    // Every other database the login does not own yet (made by an older
    // program, or on the socket as the server's own login) hands over what
    // the server's login holds in it, and then itself. A database the login
    // owns is never entered: whatever is there is the login's to steer, and
    // nothing of the server's is left in it (its ownership went last).
    QStringList others;
    QSqlQuery q = exec(db, QStringLiteral("select d.datname from pg_catalog.pg_database as d"
                                          " where d.datallowconn and not d.datistemplate"
                                          " and d.datname <> pg_catalog.current_database()"
                                          " and d.datdba is distinct from"
                                          " (select r.oid from pg_catalog.pg_roles as r where r.rolname::text = :u)"
                                          " order by d.datname"),
                       {{"u", m_networkUser}});
    while (q.next())
        others << q.value(0).toString();
    static std::atomic<int> serial{0};
    for (const QString &database : others) {
        const QString name = QStringLiteral("qv_local_hand_over_%1").arg(++serial);
        try {
            {
                QSqlDatabase other = openPg(name, startupParams(database));
                bindNetworkUser(other, m_networkUser);
                execScript(other, kHandObjectsOver);
            }
            closeConnection(name);
            exec(db, QStringLiteral("select pg_catalog.set_config('quorvane.database', :d, false)"), {{"d", database}});
            execScript(db, QStringLiteral("do $$ begin execute pg_catalog.format('alter database %I owner to %I',"
                                          " pg_catalog.current_setting('quorvane.database'),"
                                          " pg_catalog.current_setting('quorvane.network_user'));"
                                          " end $$"));
        } catch (const DbError &e) {
            // the others still go over; this one at the next start
            qWarning("local database instance: handing %s over: %s", qPrintable(database), qPrintable(e.message));
        }
        closeConnection(name);
    }
}

namespace {

const QString kCertificateFile = QStringLiteral("server.crt");
const QString kKeyFile = QStringLiteral("server.key");
QString certificateFile(const QString &dir) { return dir + QStringLiteral("/data/") + kCertificateFile; }
QString keyFile(const QString &dir) { return dir + QStringLiteral("/data/") + kKeyFile; }

} // namespace

bool LocalCluster::hasCertificate(const QString &dir)
{
    const OwnedFolder data = dataFolder(dir);
    return data.hasFile(kCertificateFile) && data.hasFile(kKeyFile);
}

bool LocalCluster::hasCertificate() const { return hasCertificate(m_dir); }

void LocalCluster::ensureCertificate()
{
    if (hasCertificate())
        return;
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        qWarning("local database instance: openssl not found, no certificate: other computers cannot log in");
        return;
    }
    // Made by the server's own user (the key must be its), self-signed:
    // other computers' default (sslmode "prefer") encrypts without asking
    // who signed it. An elliptic-curve key takes a moment where RSA takes seconds.
    // Whatever stands in their place (a link too) goes first.
    const OwnedFolder data = dataFolder(m_dir);
    data.remove(kCertificateFile);
    data.remove(kKeyFile);
    QString host = QSysInfo::machineHostName().trimmed();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9.-]{1,64}$"));
    if (!plain.match(host).hasMatch())
        host = QStringLiteral("quorvane");
    QString out;
    const bool made =
        run(openssl,
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), keyFile(m_dir), QStringLiteral("-out"), certificateFile(m_dir),
             QStringLiteral("-days"), QStringLiteral("36500"), QStringLiteral("-subj"), QStringLiteral("/CN=") + host,
             QStringLiteral("-batch")},
            60000, &out);
    // the server refuses a key others may read
    const bool keyPrivate = made && data.setMode(kKeyFile, 0600);
    if (!made || !keyPrivate || !hasCertificate()) {
        qWarning("local database instance: no certificate made, other computers cannot log in: %s",
                 qPrintable((made ? data.error() : out).trimmed()));
        data.remove(kCertificateFile);
        data.remove(kKeyFile);
    }
}

namespace {

// The start-up work gave up waiting: a lock held elsewhere (lock_timeout) or
// a statement that ran too long (statement_timeout).
bool gaveUp(const DbError &e)
{
    return e.sqlState == QLatin1String("55P03") || e.sqlState == QLatin1String("57014");
}

} // namespace

bool LocalCluster::settleRunningServer(QSqlDatabase db, bool rulesChanged)
{
    // The settings come from the functions behind pg_settings, never from
    // the view itself: any login may lock that view (it may update it), and
    // a function takes no lock another session can hold.
    QSqlQuery q = exec(db, QStringLiteral("select pg_catalog.current_setting('listen_addresses'), s.setting, s.source"
                                          " from pg_catalog.pg_show_all_settings() as s where s.name = 'ssl'"));
    q.next();
    // a server an older program started listens on no address
    // (with the port fallback, one left on its socket because its port was taken: once the port is free)
    bool restart = q.value(0).toString() != QLatin1String("*") && (!m_portFallback || tcpPortFree(m_port));
    // one started without TLS takes it up by a reload (a server
    // started here without a certificate was told so on its command
    // line, which only a restart changes)
    const bool encrypts = q.value(1).toString() == QLatin1String("on") || !hasCertificate();
    const bool sslByReload = q.value(2).toString() != QLatin1String("command line");
    restart = restart || (!encrypts && !sslByReload && m_listening);
    if (!restart && !encrypts && sslByReload) {
        execScript(db, QStringLiteral("alter system set ssl = on"));
        rulesChanged = true;
    }
    if (!restart && rulesChanged)
        scalar(db, QStringLiteral("select pg_catalog.pg_reload_conf()"));
    return restart;
}

bool LocalCluster::bringUpToDate(const QString &bin, bool wasRunning, bool rulesChanged)
{
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("qv_local_cluster_%1").arg(++serial);
    bool restart = false;
    try {
        QSqlDatabase db = openPg(name, startupParams(QStringLiteral("postgres")));
        if (wasRunning) {
            try {
                restart = settleRunningServer(db, rulesChanged);
            } catch (const DbError &e) {
                if (!gaveUp(e))
                    throw;
                // the server serves on as it is; the next start looks again
                qWarning("local database instance: its settings are left for the next start: %s", qPrintable(e.message));
                restart = false;
            }
        }
        if (!restart) {
            try {
                giveNetworkLoginItsRole(db);
            } catch (const DbError &e) {
                if (!gaveUp(e))
                    throw;
                // the login keeps its role and password as they are until a start gets through
                qWarning("local database instance: the role of %s is left for the next start: %s",
                         qPrintable(m_networkUser), qPrintable(e.message));
            }
            try {
                handDatabasesOver(db);
            } catch (const DbError &e) {
                // this computer still gets its server; the next start tries again
                qWarning("local database instance: handing the databases to %s: %s", qPrintable(m_networkUser),
                         qPrintable(e.message));
            }
        }
    } catch (const DbError &e) {
        m_error = QStringLiteral("network login: ") + e.message;
        closeConnection(name);
        return false;
    }
    closeConnection(name);
    if (!restart)
        return true;
    m_listening = true;
    stop();
    return startServer(bin) && bringUpToDate(bin, false, false);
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

bool LocalCluster::startServer(const QString &bin)
{
    // The instance is never a replication source, so its WAL carries what
    // crash recovery needs and no more (wal_level=minimal): a table or index
    // made in the transaction that writes it goes to the WAL whole at commit
    // instead of being synced file by file, which made building an account
    // set wait for some 300 file syncs. After a crash, recovery flushes the
    // data folder's file system in one call instead of opening and syncing
    // each of its thousands of files. fsync stays on.
    const QString postgres = bin + QStringLiteral("/postgres");
    QStringList args{QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-p"), QString::number(m_port)};
    QStringList settings{QStringLiteral("listen_addresses=") + (m_listening ? QStringLiteral("*") : QString()),
                         QStringLiteral("unix_socket_directories=") + socketDir(),
                         QStringLiteral("max_connections=100"), QStringLiteral("wal_level=minimal"),
                         QStringLiteral("max_wal_senders=0"), QStringLiteral("recovery_init_sync_method=syncfs")};
    // Other computers come in over TLS alone. Said on the command line
    // either way, which beats a setting left in the data folder (a server
    // without a certificate would not start with ssl on).
    settings << (!m_networkUser.isEmpty() && hasCertificate() ? QStringLiteral("ssl=on") : QStringLiteral("ssl=off"));
    if (m_throwAway)
        settings << QStringLiteral("fsync=off") << QStringLiteral("synchronous_commit=off")
                 << QStringLiteral("full_page_writes=off");
    for (const QString &setting : settings)
        args << QStringLiteral("-c") << setting;
    // The server is started as pg_ctl starts it, without pg_ctl: a process of
    // its own session, reparented to init, reading nothing and writing to
    // server.log. pg_ctl would cost two more programs (and a shell) before the
    // server's own start and looks whether it is up ten times a second.
    const QString logName = QStringLiteral("server.log");
    const QString log = m_dir + QLatin1Char('/') + logName;
    // the log is the server's own file: whatever else stands in its place (a link) goes
    const OwnedFolder folder = instanceFolder(m_dir);
    if (!folder.hasFile(logName) && !folder.remove(logName)) {
        m_error = folder.error();
        return false;
    }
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
            const int out = ::open(logFile.constData(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, 0600);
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
        const QStringList lines = pidFileLines(m_dir);
        if (lines.size() > 7 && lines.at(0).trimmed().toLongLong() == server
            && lines.at(7).trimmed() == QLatin1String("ready"))
            return true;
        if (!processRuns(server) || waited.elapsed() > 60000) {
            QByteArray said;
            folder.readTail(logName, &said, 2000);
            m_error = (processRuns(server) ? QStringLiteral("the server did not come up within 60 s: ")
                                           : QStringLiteral("the server stopped: "))
                + QString::fromLocal8Bit(said);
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
    p.requirePeer = serverSystemUser();
    return p;
}

ConnParams LocalCluster::startupParams(const QString &database) const
{
    ConnParams p = params(database);
    // no schema the network login may create in (nor its "$user" schema)
    // is searched, whatever the database or a login set for itself
    p.settings << QStringLiteral("search_path=pg_catalog,pg_temp");
    // whatever another session holds (the network login's open transaction
    // on its own role, say) never holds this program's start: the work gives
    // up and is taken up again at the next start
    p.settings << QStringLiteral("lock_timeout=%1").arg(kStartupLockTimeoutMs)
               << QStringLiteral("statement_timeout=%1").arg(kStartupStatementTimeoutMs);
    return p;
}

} // namespace qv

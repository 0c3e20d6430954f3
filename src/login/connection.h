#pragma once
// The database server the program works with: the three ways to reach it
// (the program's own local instance, a server of this computer, a server of
// another computer), the stored connection in the registry stand-in, and the
// connections ADOConnection3 (the server's maintenance database, with the
// account-set catalogue) and ADOConnection1 (the chosen account set).
// Nothing here shows a message: results carry the operator's text.
#include "login/account_sets.h"
#include "login/system_names.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/scripts.h"
#include "shell/sp_public_unit.h"

#include <QString>

#include <sys/types.h>

namespace qv::login {

/// Connection modes as stored in "Dlfs".
inline const QString kModeAutomatic = QStringLiteral("1");   ///< the program's own local instance
inline const QString kModeManualLocal = QStringLiteral("2"); ///< a server of this computer
inline const QString kModeOtherComputer = QStringLiteral("3");

/// The local instance's port unless set otherwise: the port other computers
/// reach it on, and the name of its socket ("Dkh" of the automatic mode).
constexpr int kLocalInstancePort = 7878;
/// PostgreSQL's standard port, used for the servers of this computer.
constexpr int kDefaultServerPort = 5432;
/// Login of the local instance for other computers, with the password of
/// this installation (localInstancePassword). It owns the account sets and
/// is no superuser.
inline const QString kLocalInstanceNetworkUser = QStringLiteral("sa");
/// Login of the local instance on this computer (it trusts its private
/// socket: no password): the same as other computers', so that whatever this
/// computer makes they may use, and nothing more.
inline const QString kLocalInstanceUser = kLocalInstanceNetworkUser;

// ---------------------------------------------------------------------------
// The stored connection (registry stand-in, key systemNames().registryKey())

inline const QString kRegDataSource = QStringLiteral("Data Source");
inline const QString kRegLogin = QStringLiteral("dlm");
inline const QString kRegPassword = QStringLiteral("Password");
inline const QString kRegPort = QStringLiteral("Dkh");
inline const QString kRegMode = QStringLiteral("Dlfs");
inline const QString kRegCatalog = QStringLiteral("Initial Catalog");
inline const QString kRegShowing = QStringLiteral("Showing");
/// The system user the stored server of a Unix socket runs as (Tserver::serverUser).
inline const QString kRegServerUser = QStringLiteral("ServerUser");

/// The values of the stored connection; a missing value reads as empty and
/// is listed as missing.
struct StoredConnection {
    bool keyExists = false; ///< at least one value is stored
    QString dataSource, dlm, password /*scrambled*/, dkh, dlfs, initialCatalog, showing, serverUser;
    QStringList present;    ///< names of the values that exist
    bool has(const QString &valueName) const { return present.contains(valueName); }
};
StoredConnection readStoredConnection(const SystemNames &names = systemNames());
/// Writes "Data Source", "dlm", "Password" (scrambled, as in the record),
/// "Dkh", "Dlfs" and the server's system user of a socket connection
/// (kRegServerUser, removed for any other). The store file is private to the user.
void storeConnection(const Tserver &server, const QString &mode, const SystemNames &names = systemNames());
/// Writes "Initial Catalog" (the display name) and "Showing" ("N" when the
/// account-set window is to be skipped next time, else "Y").
void storeAccountSetChoice(const QString &ztmc, bool skipNextTime, const SystemNames &names = systemNames());

// ---------------------------------------------------------------------------
// The program's own local instance

/// The instance folder: under /var/lib/quorvane/ (owned by postgres) when the
/// program runs as root, else "pgsql" in the data folder. One per data folder.
QString localInstanceDir();
/// The folder of its socket: the instance folder, or a private folder under
/// /tmp when that path would be too long for a socket name.
QString localSocketDir();
/// The socket folder for an instance folder: itself, or, when its socket path
/// would pass 107 bytes, a folder under /tmp: /tmp/quorvane-<uid>-<hash of the
/// data folder>, unless a start found that name taken by a folder not this
/// user's own and private (another user may make it first) and took a fresh
/// one, /tmp/quorvane-<uid>-<random>, kept in keptSocketDirFile.
QString socketDirFor(const QString &instanceDir);
/// The file beside instance folder `instanceDir` naming the socket folder a
/// start took in place of the usual one (readable by its owner only).
QString keptSocketDirFile(const QString &instanceDir);
/// The port of the local instance: the one its last start took (the next
/// free one when kLocalInstancePort was taken by another program), before
/// its first start kLocalInstancePort unless set (tests take a free one, as
/// several instances may run on one computer).
int localInstancePort();
void setLocalInstancePort(int port);
/// The local instance's socket file: its name in the instance box.
QString localInstanceSocket();
/// The file of the data folder holding the network login's password
/// (readable by its owner only).
QString localInstancePasswordFile();
/// That password, or empty when the instance never started here.
QString localInstancePassword();
/// False when the instance's last start found its port and the next ones
/// taken and left it on its socket alone (see localInstancePort).
bool localInstanceListening();
/// What other computers type to share the automatic database of this
/// computer: its addresses, the port, the login and the password (or, when
/// the instance listens on no address, why they cannot yet); `withFile` adds
/// where the password is kept. Empty before the instance was made here.
/// `movedFrom`: the port the instance left at this start because another
/// program held it (startLocalInstance), said first, as the other computers
/// dial it still.
QString sharingNote(bool withFile = false, int movedFrom = 0);
/// The socket files of the PostgreSQL servers running on this computer found
/// in `folders` (the standard socket folders when empty), in name order: only
/// those whose owner is an accepted server user (acceptedServerUser), as
/// anyone may put a socket in a shared folder such as /tmp.
QStringList serverSockets(const QStringList &folders = {});
/// True when the Unix socket `folder` (a path, or an abstract name starting
/// with '@') and `port` is served by an accepted server user: the user the
/// kernel names for the process listening there (socketServerUid, what
/// libpq's requirepeer checks), or, when nothing listens, the owner of the
/// socket file; false when there is neither.
bool acceptedSocket(const QString &folder, int port);
/// True for the system users whose server on a Unix socket is sent a login:
/// root, the system's database user (postgres) and the user running the
/// program; never another ordinary user of the computer.
bool acceptedServerUser(uid_t uid);
/// The system user of the process serving the Unix socket of `p` (p.host a
/// folder, or an abstract name starting with '@', and p.port), asked of the
/// kernel without a byte sent; false when nothing serves it.
bool socketServerUid(const ConnParams &p, uid_t *uid);
/// Where a server box's text (`server`, with the stored or typed port
/// `port`) leads: a host name or address, a socket folder, or a socket file
/// split into its folder and port (splitSocketFile). A port that is no
/// number from 1 to 65535 reads as kDefaultServerPort.
void serverAddress(const QString &server, const QString &port, QString *host, int *portNumber);
/// The operator's text when a server box cannot name one server the way
/// `mode` reaches it, else empty. libpq tries each entry of a list (a comma)
/// in turn, a socket among them included, so a list is never accepted, in
/// the server nor in the port; the network page (kModeOtherComputer) takes
/// a host name or address, never a socket path (one starting with '/' or
/// '@', or holding a '/'). 手动连接 takes a socket folder or file too, which
/// then must pass the server user check (acceptedSocket). Said for what the
/// operator types and for the stored connection read at start alike.
QString serverNameRefusal(const QString &mode, const QString &server, const QString &port);
/// The server and port of a server named by its socket file
/// ("/run/postgresql/.s.PGSQL.5433" → "/run/postgresql", 5433); false for
/// any other name.
bool splitSocketFile(const QString &server, QString *folder, int *port);

/// initdb on first use, start when not running; other computers reach it on
/// its port as kLocalInstanceNetworkUser with the password of this
/// installation (made on first use, kept in localInstancePasswordFile). An
/// instance made or started by an older program is brought up to this.
/// When kLocalInstancePort (or the port it took before) is taken by another
/// program it starts on the next free port, or on its socket alone.
/// Returns the parameters to reach its maintenance database through the
/// socket, or sets *error (technical text) and returns false.
/// `step` (optional, any thread) hears kStepInitialise / kStepStart before
/// those steps run; `created` (optional) tells whether this start made the
/// instance; `movedFrom` (optional) gets the port it kept before when this
/// start found that taken and moved (0 when it kept its port). Blocks: the
/// windows call it through runWithProgress.
bool startLocalInstance(ConnParams *params, QString *error, const Notify &step = {}, bool *created = nullptr,
                        int *movedFrom = nullptr);
/// Stops the local instance when it runs (tests; the program leaves it running).
void stopLocalInstance();
/// Test clusters skip fsync (never for an operator's data).
void setLocalInstanceThrowAway(bool on);

// ---------------------------------------------------------------------------
// Connecting

/// What the connection window's boxes say.
struct ServerChoice {
    QString mode;     ///< kModeAutomatic, kModeManualLocal or kModeOtherComputer
    QString server;   ///< host name, address, socket folder or socket file (modes 2 and 3)
    QString login;
    QString password; ///< in clear
    QString port;     ///< mode 3 only; mode 2 uses kDefaultServerPort
    /// The system user a server on a Unix socket must run as (the stored
    /// one, with 上次设置); empty: the one serving it now, when accepted.
    QString serverUser;
    /// 自动连接 is selected on the first page, whichever page connects: the
    /// instance made here is started (when down) before any connection.
    bool thisComputerIsServer = false;
};

/// Result of connectMaster: on success `server` is what cur_server receives
/// (password scrambled).
struct MasterConnection {
    Outcome outcome;
    Tserver server;
    bool created = false; ///< the automatic mode made the local instance
    /// The instance made here (not made now) moved from this port at this
    /// start: the other computers must be told (sharingNote); else 0.
    int movedFrom = 0;
};

/// Opens ADOConnection3 on the chosen server's maintenance database, as the
/// connect button does: starts the local instance in the automatic mode, and
/// in the manual mode when the instance box names its socket (with one retry
/// after `notify` told the operator); with `thisComputerIsServer` any mode
/// first starts the instance made here when it is down (failures are left to
/// the connection itself); runs ensureFirstAccountSet there in the
/// automatic mode, and requires a catalogued account set of this system and
/// version. A server named by its socket file is reached on that socket's port.
/// On failure ADOConnection3 is closed and nothing is stored.
MasterConnection connectMaster(const ServerChoice &choice, const Notify &notify,
                               const SystemNames &names = systemNames(), const QString &scripts = scriptsDir());

/// Connection parameters for a database of the server in `server`; a server
/// reached over the network must encrypt and bind the password to it
/// (passesTheNetwork), whichever page chose it; one on a Unix socket must run
/// as server.serverUser (ConnParams::requirePeer).
ConnParams paramsFor(const Tserver &server, const QString &database);
/// True when a connection to `host` goes over TCP (a host name or address,
/// the computer's own loopback too: any local program may hold a port), not
/// a Unix socket (a path): such a connection requires TLS and SCRAM with
/// channel binding (ConnParams::requireTls).
bool passesTheNetwork(const QString &host);
/// The operator's text for a connection refused because of the server
/// before the password was sent: requireTls (it offers no TLS, or asks for
/// the password in clear or without channel binding) or requirePeer (its
/// socket is served by another system user); empty for any other failure.
/// `error`: DbError::detail.
QString unsafeServerMessage(const QString &error);

/// Result of connectStored.
struct StoredResult {
    enum Status {
        NoStoredConnection, ///< no registry key: the connection window comes first
        ConnectFailed,      ///< server unreachable, login refused, local instance not started
        Connected           ///< ADOConnection3 is open on the stored server
    };
    Status status = NoStoredConnection;
    StoredConnection stored; ///< the values read (Initial Catalog, Showing …)
    QString error;           ///< technical text when ConnectFailed
    /// ConnectFailed because the server was refused before the password was
    /// sent (unsafeServerMessage): the operator's text, said before the
    /// connection window; else empty.
    QString message;
    int movedFrom = 0;       ///< as MasterConnection::movedFrom
};

/// Start-up: reads the stored connection into cur_server and opens
/// ADOConnection3 on that server's maintenance database; in the automatic mode
/// it first starts the local instance when it is not running, and brings a
/// running one up to date, on a worker with the progress window either way.
/// A socket connection requires the stored server user; one stored before
/// that was kept is accepted once from its socket's present server
/// (acceptedServerUser), whose user is then stored with it.
StoredResult connectStored(const SystemNames &names = systemNames());

/// Opens ADOConnection1 on the account set `sjkmc` of the server in `server`
/// and brings it up to date with the scripts it has not had yet. On failure
/// ADOConnection1 is closed and the outcome carries the message.
Outcome openAccountSet(const Tserver &server, const QString &sjkmc, const QString &scripts = scriptsDir());

// Operator texts of the connection steps.
inline const QString kMsgLocalNotStarted =
    QStringLiteral("连接失败,未开启<<迷你SQL2000>>,如不知道怎么处理,可以跟我们的客服联系!");
inline const QString kMsgLocalRetry = QStringLiteral("接下来会自动连接数据库服务器!");
inline const QString kMsgLocalRetryFailed =
    QStringLiteral("连接失败,可能是登录名密码不正确,或未正常开启<<迷你SQL2000>>!");
inline const QString kMsgManualFailed = QStringLiteral("连接失败,如不知道怎么处理,可以跟我们的客服联系!");
inline const QString kMsgOtherFailed = QStringLiteral("连接失败,请输入正确的数据,确保与其它电脑的网络是连通的!");
inline const QString kMsgServerOffersNoTls =
    QStringLiteral("连接失败,数据库服务器不提供加密连接,为了安全,登录名密码没有发送!");
inline const QString kMsgServerAsksPasswordInClear =
    QStringLiteral("连接失败,数据库服务器要求不加密(或没有通道绑定)地验证登录名密码,为了安全,登录名密码没有发送!");
inline const QString kMsgServerOfOtherUser =
    QStringLiteral("连接失败,这个数据库服务器由本机的其它用户运行,不是认可的用户(root、postgres、当前用户或第一次连接时的用户),"
                   "为了安全,登录名密码没有发送!");
inline const QString kMsgNetworkHostNotOne =
    QStringLiteral("ip地址或域名只能是一个主机名或IP地址,不能是多个地址(用逗号隔开),也不能是套接字路径!");
inline const QString kMsgInstanceNotOne =
    QStringLiteral("实例名只能是一个主机名、一个套接字文件夹或一个套接字文件,不能是用逗号隔开的多个!");
inline const QString kMsgPortNotOne = QStringLiteral("端口号只能是一个,不能是用逗号隔开的多个!");
inline const QString kMsgAccountSetConnectFailed = QStringLiteral("数据库连接失败!");
/// Another connection held a lock a statement needed past the session's
/// limit (qv::kLockTimeoutMs); the data layer's own text.
using qv::kMsgDatabaseBusy;
/// The progress window's step while the start or the login waits for a lock.
inline const QString kStepWaitForTables = QStringLiteral("等待数据库(有其它连接锁住了所需的数据)");

/// The program's own statements at its start and at the login go on the
/// interface thread's connections. Before them, the tables they need are
/// waited for off that thread (qv::waitForTables on a connection made like
/// `connectionName`, at most kReadLockTimeoutMs) while the window paints, the
/// progress window showing only once the wait has taken a moment. False
/// when another connection held one of them past the limit: the caller says
/// kMsgDatabaseBusy and runs none of them. Any other failure of the wait is
/// logged and left to the statements to meet. The statements themselves run
/// under a qv::LockLimit, so a lock taken in between cannot hold the window
/// beyond the limit either.
bool tablesFree(const QString &connectionName, const qv::TableNeeds &needs);
/// True when `e` is a lock the program gave up on (qv::gaveUpOnLock).
bool gaveUpOnLock(const std::exception &e);
/// kMsgDatabaseBusy when `e` is a lock the program gave up on, else `otherwise`.
QString busyOr(const std::exception &e, const QString &otherwise);

inline const QString kMsgAccountSetUpdateFailed = QStringLiteral("更新数据库时出现错误,");

} // namespace qv::login

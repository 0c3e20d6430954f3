// A login goes over a Unix socket only to a server the operator accepted:
// another ordinary user of the computer may listen on a socket name in a
// shared folder (/tmp), either before anything runs there or once the
// operator's own server there is down, and answer with a request for the
// password in clear. Such a socket is neither offered in the instance list
// nor sent a password, however the connection names it; the program's own
// instance and the system database user's server still connect.
#include "fixture.h"

#include "login/sp_userenter.h"
#include "platform/core/paths.h"
#include "platform/db/localcluster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <cstring>
#include <utility>

namespace socketlogin {

using namespace qv::login;
using qvtest::child;

const QString kPasswordTyped = QStringLiteral("Secret-pw-4711");

// --- the other user's listener -------------------------------------------------

bool readFully(int fd, char *buffer, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

quint32 int32At(const char *b)
{
    return (quint32(uchar(b[0])) << 24) | (quint32(uchar(b[1])) << 16) | (quint32(uchar(b[2])) << 8) | quint32(uchar(b[3]));
}

// One client of the listener, in the child: the startup message ('S' on the
// report pipe; a TLS or GSS request is declined first), a request for the
// password in clear, then the type of the next message ('p': the password came).
void serveOne(int client, int report)
{
    char head[8];
    char body[4096];
    for (;;) {
        if (!readFully(client, head, 4))
            return;
        const quint32 length = int32At(head);
        if (length < 8 || length - 4 > sizeof body || !readFully(client, body, length - 4))
            return;
        const quint32 code = int32At(body);
        if (code != 80877103 && code != 80877104)
            break;
        if (::write(client, "N", 1) != 1)
            return;
    }
    (void)!::write(report, "S", 1);
    static const char clearTextRequest[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
    if (::write(client, clearTextRequest, sizeof clearTextRequest) != ssize_t(sizeof clearTextRequest))
        return;
    char type = 0;
    if (readFully(client, &type, 1))
        (void)!::write(report, &type, 1);
}

/// A process of system user `uid` listening on <folder>/.s.PGSQL.<port>
/// (its socket file then that user's), as a script of another user of the
/// computer would: it asks every client for the password in clear and tells
/// what it heard (heard()). Needs root; stopped and its socket removed at the end.
class OtherUsersListener {
public:
    OtherUsersListener(const QString &folder, int port, uid_t uid)
        : m_socket(folder + QStringLiteral("/.s.PGSQL.%1").arg(port))
    {
        int ready[2], report[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0)
            return;
        const QByteArray path = QFile::encodeName(m_socket);
        m_pid = ::fork();
        if (m_pid == 0) {
            // the child: system calls only
            ::close(ready[0]);
            ::close(report[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
                ::_exit(1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0)
                ::_exit(2);
            if (::write(ready[1], "R", 1) != 1)
                ::_exit(3);
            for (;;) {
                const int client = ::accept(fd, nullptr, nullptr);
                if (client < 0)
                    continue;
                serveOne(client, report[1]);
                ::close(client);
            }
        }
        ::close(ready[1]);
        ::close(report[1]);
        m_report = report[0];
        char c = 0;
        m_ok = m_pid > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        ::fcntl(m_report, F_SETFL, O_NONBLOCK);
    }
    ~OtherUsersListener()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_report >= 0)
            ::close(m_report);
        ::unlink(QFile::encodeName(m_socket).constData());
    }
    OtherUsersListener(const OtherUsersListener &) = delete;
    OtherUsersListener &operator=(const OtherUsersListener &) = delete;

    bool ok() const { return m_ok; }
    QString socket() const { return m_socket; }
    /// What the listener heard since the last call: 'S' for each startup
    /// message, then the type of the message after its request ('p': a password).
    QByteArray heard()
    {
        // a client that already returned has written all it will; the child may still be reading the rest
        pollfd p{m_report, POLLIN, 0};
        QByteArray got;
        while (::poll(&p, 1, got.isEmpty() ? 0 : 200) > 0) {
            char buffer[64];
            const ssize_t n = ::read(m_report, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        m_heard += got;
        return std::exchange(m_heard, {});
    }

private:
    QString m_socket;
    pid_t m_pid = -1;
    int m_report = -1;
    bool m_ok = false;
    QByteArray m_heard;
};

// A uid no user of this computer has, for a listener whose user libpq cannot name.
uid_t unnamedUid()
{
    uid_t uid = 1001;
    while (::getpwuid(uid))
        ++uid;
    return uid;
}

// A socket name in /tmp nobody holds: the folder where PostgreSQL puts its
// socket by default, which every user of the computer may write to.
int freeSocketPortInTmp()
{
    for (;;) {
        const int port = qvtest::freeTcpPort();
        if (!QFileInfo::exists(QStringLiteral("/tmp/.s.PGSQL.%1").arg(port)))
            return port;
    }
}

class SocketLogin : public qvtest::UiTest {
protected:
    QString stored(const QString &name) { return qv::Registry(guard.names.registryKey()).readString(name); }
    bool storedHas(const QString &name) { return qv::Registry(guard.names.registryKey()).valueExists(name); }
    // what the instance box of the manual mode offers
    static QStringList offered(Tsp_server_frm *w)
    {
        auto *box = child<QComboBox>(w, QStringLiteral("ComboBox1"));
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    static void fillManual(Tsp_server_frm *w, const QString &server, const QString &login, const QString &password)
    {
        child<QRadioButton>(w, QStringLiteral("RadioButton2"))->click();
        child<QComboBox>(w, QStringLiteral("ComboBox1"))->setEditText(server);
        child<QLineEdit>(w, QStringLiteral("Edit20"))->setText(login);
        child<QLineEdit>(w, QStringLiteral("Edit1"))->setText(password);
    }

    logintest::FlowGuard guard;
};

TEST_F(SocketLogin, AnotherUsersSocketIsNeitherOfferedNorSentThePassword)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a listener of another system user needs root to start it";
    const QString me = qv::systemUserName(::geteuid());
    struct Listener {
        const char *name;
        uid_t uid;
    };
    const struct passwd *nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const Listener listeners[] = {{"an ordinary user", nobody->pw_uid}, {"a uid without a name", unnamedUid()}};
    // how the connection comes to name the socket
    enum Way { Typed, LastSettings, StoredNamingItsUser, StoredBeforeUsersWereKept };
    const struct {
        const char *name;
        Way way;
    } ways[] = {
        {"typed (or picked) in the instance box", Typed},
        {"the stored connection through 上次设置", LastSettings},
        {"the stored connection at start, its server user stored", StoredNamingItsUser},
        {"the stored connection at start, stored by an older program", StoredBeforeUsersWereKept},
    };
    for (const Listener &l : listeners) {
        SCOPED_TRACE(l.name);
        OtherUsersListener listener(QStringLiteral("/tmp"), freeSocketPortInTmp(), l.uid);
        ASSERT_TRUE(listener.ok());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(listener.socket()).constData(), &st), 0);
        ASSERT_EQ(st.st_uid, l.uid);

        // the instance list does not offer it
        showConnectionWindow();
        EXPECT_FALSE(offered(sp_server_frm).contains(listener.socket())) << offered(sp_server_frm).join(u' ').toStdString();
        EXPECT_FALSE(serverSockets({QStringLiteral("/tmp")}).contains(listener.socket()));
        delete sp_server_frm;

        for (const auto &way : ways) {
            SCOPED_TRACE(way.name);
            QFile::remove(qv::Registry::fileName());
            rec().clear();
            if (way.way != Typed) {
                // a PostgreSQL of one's own used to serve this name, and is down now
                Tserver before;
                before.DataSource = listener.socket();
                before.dlm = QStringLiteral("postgres");
                before.Password = logintest::scrambled(kPasswordTyped);
                before.dkh = QString::number(kDefaultServerPort);
                if (way.way != StoredBeforeUsersWereKept)
                    before.serverUser = me;
                storeConnection(before, kModeManualLocal);
                // the instance list offers the last server only while an accepted user serves it
                showConnectionWindow();
                EXPECT_FALSE(offered(sp_server_frm).contains(listener.socket()))
                    << offered(sp_server_frm).join(u' ').toStdString();
                delete sp_server_frm;
            }
            if (way.way == Typed || way.way == LastSettings) {
                showConnectionWindow();
                Tsp_server_frm *w = sp_server_frm;
                ASSERT_NE(w, nullptr);
                fillManual(w, listener.socket(), QStringLiteral("postgres"), kPasswordTyped);
                if (way.way == LastSettings)
                    child<QCheckBox>(w, QStringLiteral("CheckBox1"))->click();
                QStringList said{kMsgServerOfOtherUser};
                if (!QFile::exists(qv::dataFile(QStringLiteral("user.txt"))))
                    said.prepend(logintest::kFirstRun);
                rec().clear();
                w->SpeedButton1Click();
                qvtest::pump();
                EXPECT_EQ(rec().texts(), said);
                EXPECT_EQ(sp_server_frm, w) << "the window stays for another try";
            } else {
                // a plain start of the program
                choose_first_window();
                qvtest::pump();
                EXPECT_EQ(rec().texts(), QStringList{kMsgServerOfOtherUser});
                ASSERT_NE(sp_server_frm, nullptr);
                EXPECT_TRUE(sp_server_frm->isVisible()) << "then the connection window";
            }
            EXPECT_EQ(guard.loginShown, 0);
            EXPECT_FALSE(qv::conn(qv::kConnCatalogue).isOpen());
            EXPECT_EQ(stored(kRegServerUser), way.way == StoredNamingItsUser || way.way == LastSettings ? me : QString())
                << "nothing stored";
            delete sp_server_frm;
            EXPECT_FALSE(listener.heard().contains('p')) << "the password went to the other user's listener";
        }
    }
}

// libpq tries each host of a list in turn, a socket among them, where TLS is
// void and, with a network host first, no server user is required. So the
// network page takes one host name or address, 手动连接 one server (a socket
// there passes the server user check), the port one port; a stored
// connection read at start is held to the same rule, and the data layer
// refuses a list, TLS on a socket and a server user on a network host. The
// other user's listener, on the port the rows name, hears nothing at all:
// not even a startup message (the login name and the database).
TEST_F(SocketLogin, HostListsAndSocketsOffTheirPageReachNoListener)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a listener of another system user needs root to start it";
    const struct passwd *nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const int port = freeSocketPortInTmp(); // nothing listens on 127.0.0.1 there either
    OtherUsersListener listener(QStringLiteral("/tmp"), port, nobody->pw_uid);
    ASSERT_TRUE(listener.ok());
    const QString n = QString::number(port);
    const QString socketFile = listener.socket();

    enum Way { NetworkPage, NetworkLastSettings, ManualTyped, StoredAtStart };
    const struct {
        const char *name;
        Way way;
        QString mode, server, port, message;
    } rows[] = {
        {"network page: an address, then the socket folder", NetworkPage, kModeOtherComputer,
         QStringLiteral("127.0.0.1,/tmp"), n, kMsgNetworkHostNotOne},
        {"network page: the socket folder, then an address", NetworkPage, kModeOtherComputer,
         QStringLiteral("/tmp,127.0.0.1"), n, kMsgNetworkHostNotOne},
        {"network page: the socket folder", NetworkPage, kModeOtherComputer, QStringLiteral("/tmp"), n,
         kMsgNetworkHostNotOne},
        {"network page: an abstract socket name", NetworkPage, kModeOtherComputer, QStringLiteral("@tmp"), n,
         kMsgNetworkHostNotOne},
        {"network page: a name holding a path", NetworkPage, kModeOtherComputer, QStringLiteral("localhost/tmp"), n,
         kMsgNetworkHostNotOne},
        {"network page: a port list", NetworkPage, kModeOtherComputer, QStringLiteral("127.0.0.1"),
         n + QStringLiteral(",") + n, kMsgPortNotOne},
        {"network page, 上次设置: a stored list", NetworkLastSettings, kModeOtherComputer,
         QStringLiteral("127.0.0.1,/tmp"), n, kMsgNetworkHostNotOne},
        {"手动连接: an address, then the socket folder", ManualTyped, kModeManualLocal,
         QStringLiteral("localhost,/tmp"), QString(), kMsgInstanceNotOne},
        {"手动连接: another socket, then the listener's", ManualTyped, kModeManualLocal,
         QStringLiteral("/nonexistent,") + socketFile, QString(), kMsgInstanceNotOne},
        {"stored network connection: an address, then the socket folder", StoredAtStart, kModeOtherComputer,
         QStringLiteral("127.0.0.1,/tmp"), n, kMsgNetworkHostNotOne},
        {"stored network connection: the socket folder", StoredAtStart, kModeOtherComputer, QStringLiteral("/tmp"), n,
         kMsgNetworkHostNotOne},
        {"stored network connection: a port list", StoredAtStart, kModeOtherComputer, QStringLiteral("127.0.0.1"),
         n + QStringLiteral(",5432"), kMsgPortNotOne},
        {"stored 手动连接: an address, then the socket folder", StoredAtStart, kModeManualLocal,
         QStringLiteral("127.0.0.1,/tmp"), n, kMsgInstanceNotOne},
        {"stored 手动连接: the socket folder, then an address", StoredAtStart, kModeManualLocal,
         QStringLiteral("/tmp,127.0.0.1"), n, kMsgInstanceNotOne},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(qv::Registry::fileName());
        rec().clear();
        if (row.way == NetworkLastSettings || row.way == StoredAtStart) {
            Tserver before;
            before.DataSource = row.server;
            before.dlm = QStringLiteral("sa");
            before.Password = logintest::scrambled(kPasswordTyped);
            before.dkh = row.port;
            storeConnection(before, row.mode);
        }
        QStringList said{row.message};
        if (row.way == StoredAtStart) {
            // a plain start of the program says why, then shows the connection window
            choose_first_window();
            qvtest::pump();
            ASSERT_NE(sp_server_frm, nullptr);
            EXPECT_TRUE(sp_server_frm->isVisible());
            // nor is a list offered as the last server
            EXPECT_FALSE(offered(sp_server_frm).contains(row.server));
        } else {
            showConnectionWindow();
            Tsp_server_frm *w = sp_server_frm;
            ASSERT_NE(w, nullptr);
            if (row.way == ManualTyped) {
                fillManual(w, row.server, QStringLiteral("postgres"), kPasswordTyped);
                if (!QFile::exists(qv::dataFile(QStringLiteral("user.txt"))))
                    said.prepend(logintest::kFirstRun);
            } else {
                child<QTabWidget>(w, QStringLiteral("PageControl1"))->setCurrentIndex(1);
                if (row.way == NetworkLastSettings) {
                    child<QCheckBox>(w, QStringLiteral("CheckBox2"))->click();
                } else {
                    child<QLineEdit>(w, QStringLiteral("Edit2"))->setText(row.server);
                    child<QLineEdit>(w, QStringLiteral("Edit3"))->setText(row.port);
                    child<QLineEdit>(w, QStringLiteral("Edit21"))->setText(QStringLiteral("sa"));
                    child<QLineEdit>(w, QStringLiteral("Edit4"))->setText(kPasswordTyped);
                }
            }
            w->SpeedButton1Click();
            qvtest::pump();
            EXPECT_EQ(sp_server_frm, w) << "the window stays for another try";
            EXPECT_EQ(stored(kRegMode), row.way == ManualTyped || row.way == NetworkPage ? QString() : row.mode)
                << "nothing stored";
        }
        EXPECT_EQ(rec().texts(), said);
        EXPECT_EQ(guard.loginShown, 0);
        EXPECT_FALSE(qv::conn(qv::kConnCatalogue).isOpen());
        delete sp_server_frm;
        EXPECT_EQ(listener.heard(), QByteArray()) << "the other user's listener was sent a startup";
    }

    // the data layer: one host, TLS over the network alone, the server user on a socket alone
    const struct {
        const char *name;
        QString host;
        bool tls;
        QString peer;
    } params[] = {
        {"a list with TLS required", QStringLiteral("127.0.0.1,/tmp"), true, QString()},
        {"a list with the server user required", QStringLiteral("/nonexistent,/tmp"), false,
         qv::systemUserName(::geteuid())},
        {"TLS required on a socket", QStringLiteral("/tmp"), true, QString()},
        {"a server user required on a network host", QStringLiteral("127.0.0.1"), false,
         qv::systemUserName(::geteuid())},
    };
    for (const auto &c : params) {
        SCOPED_TRACE(c.name);
        qv::ConnParams p;
        p.host = c.host;
        p.port = port;
        p.user = QStringLiteral("sa");
        p.password = kPasswordTyped;
        p.database = QStringLiteral("postgres");
        p.requireTls = c.tls;
        p.requirePeer = c.peer;
        EXPECT_THROW(qv::openPg(QStringLiteral("list_probe"), p), qv::DbError);
        qv::closeConnection(QStringLiteral("list_probe"));
        EXPECT_EQ(listener.heard(), QByteArray()) << "the other user's listener was sent a startup";
    }
}

} // namespace socketlogin

// The network login keeps its password: a connection over TCP requires TLS
// and SCRAM bound to it, so a listener on the port that offers no TLS, or
// asks for the password in clear (or in any way without channel binding),
// never receives it, whether the operator typed it on the network page or
// the stored connection dials it at the next start (which then says why, as
// the page does, before the connection window).
#include "fixture.h"
#include "login/sp_userenter.h"
#include "support/fake_servers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace qv::login;
using qvtest::child;

const QString kTypedPassword = QStringLiteral("Secret-pw-4711");

class UnsafeServer : public qvtest::UiTest {
protected:
    QString stored(const QString &name) { return qv::Registry(guard.names.registryKey()).readString(name); }

    logintest::FlowGuard guard;
};

TEST_F(UnsafeServer, IsRefusedWithItsReasonAndNeverGetsThePassword)
{
    ASSERT_TRUE(qvtest::testCertificates().ok) << qvtest::testCertificates().error.toStdString();
    struct Case {
        const char *name;
        qvtest::FakePostgresOptions server;
        QString message;
    };
    const Case cases[] = {
        {"no TLS, then a clear-text password", {false, 3, {}}, kMsgServerOffersNoTls},
        {"TLS, then a clear-text password", {true, 3, {}}, kMsgServerAsksPasswordInClear},
        {"TLS, then an MD5 password", {true, 5, {}}, kMsgServerAsksPasswordInClear},
        {"TLS, then SCRAM without channel binding", {true, 10, "SCRAM-SHA-256"}, kMsgServerAsksPasswordInClear},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::FakePostgres fake(c.server);
        const QString port = QString::number(fake.port());

        // the network page, as the operator types it
        showConnectionWindow();
        Tsp_server_frm *w = sp_server_frm;
        ASSERT_NE(w, nullptr);
        child<QTabWidget>(w, QStringLiteral("PageControl1"))->setCurrentIndex(1);
        child<QLineEdit>(w, QStringLiteral("Edit2"))->setText(QStringLiteral("127.0.0.1"));
        child<QLineEdit>(w, QStringLiteral("Edit3"))->setText(port);
        child<QLineEdit>(w, QStringLiteral("Edit21"))->setText(QStringLiteral("sa"));
        child<QLineEdit>(w, QStringLiteral("Edit4"))->setText(kTypedPassword);
        rec().clear();
        w->SpeedButton1Click();
        qvtest::pump();
        EXPECT_EQ(rec().texts(), QStringList{c.message});
        EXPECT_EQ(sp_server_frm, w) << "the window stays for another try";
        EXPECT_EQ(stored(kRegMode), QString()) << "nothing stored";
        delete sp_server_frm;

        // the stored connection of a workstation that chose this server before
        Tserver server;
        server.DataSource = QStringLiteral("127.0.0.1");
        server.dkh = port;
        server.dlm = QStringLiteral("sa");
        server.Password = logintest::scrambled(kTypedPassword);
        storeConnection(server, kModeOtherComputer);
        const StoredResult again = connectStored();
        EXPECT_EQ(again.status, StoredResult::ConnectFailed);
        EXPECT_EQ(unsafeServerMessage(again.error).isEmpty(), false) << again.error.toStdString();
        EXPECT_EQ(again.message, c.message);
        qv::closeConnection(qv::kConnCatalogue);
        // a plain start of the program says why, then shows the connection window
        rec().clear();
        choose_first_window();
        qvtest::pump();
        EXPECT_EQ(rec().texts(), QStringList{c.message});
        ASSERT_NE(sp_server_frm, nullptr);
        EXPECT_TRUE(sp_server_frm->isVisible());
        EXPECT_EQ(guard.loginShown, 0);
        delete sp_server_frm;
        QFile::remove(qv::Registry::fileName());

        // what the listener heard: every attempt asked for TLS first, and no password came
        const QList<qvtest::PostgresRecord> sessions = fake.sessions();
        ASSERT_FALSE(sessions.isEmpty());
        for (const qvtest::PostgresRecord &r : sessions) {
            EXPECT_TRUE(r.tlsAsked);
            EXPECT_FALSE(r.messageTypes.contains('p')) << r.messageTypes.toStdString();
            EXPECT_TRUE(r.passwordMessages.isEmpty());
            if (!r.user.isEmpty()) {
                EXPECT_TRUE(r.encrypted) << "a startup in clear";
            }
        }
    }
}

// Which connections must encrypt: every one over TCP (another computer's
// address, this computer's name or loopback), none on a Unix socket.
TEST_F(UnsafeServer, EveryConnectionOverTcpRequiresTls)
{
    struct Case {
        QString dataSource;
        bool tls;
    };
    const Case cases[] = {
        {QStringLiteral("192.168.1.20"), true},
        {QStringLiteral("shop-server"), true},
        {QStringLiteral("localhost"), true},
        {QStringLiteral("127.0.0.1"), true},
        {QStringLiteral("::1"), true},
        {QStringLiteral("/run/postgresql"), false},
        {QStringLiteral("/run/postgresql/.s.PGSQL.5433"), false},
        {QString(), false},
    };
    for (const Case &c : cases) {
        Tserver server;
        server.DataSource = c.dataSource;
        server.dkh = QStringLiteral("5432");
        EXPECT_EQ(paramsFor(server, QStringLiteral("postgres")).requireTls, c.tls) << c.dataSource.toStdString();
    }
}

} // namespace

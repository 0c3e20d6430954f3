// The connection window and the account-set window against the test server,
// reached the way the "other computer" mode reaches any server: host, port,
// login and password. The server's maintenance database gets a catalogue row
// for this test's system name.
#include "fixture.h"

#include "platform/core/paths.h"
#include "platform/db/localcluster.h"
#include "shell/help_window.h"
#include "shell/sp_public_unit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTextBrowser>

#include <sys/stat.h>

namespace {

using namespace qv::login;
using qvtest::child;

using logintest::kFirstRun;

// The grid row showing a display name (the catalogue's order is by database name).
int rowOf(QTableView *grid, const QString &ztmc)
{
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data().toString() == ztmc)
            return r;
    return -1;
}

class Windows : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        master = qv::openPg(QStringLiteral("test_master"), qvtest::server(kMaintenanceDb));
        createCatalogue(master);
        sjkmc = qvtest::createDatabase();
        drop.names << sjkmc;
        catalogueAccountSet(master, {sjkmc, QStringLiteral("账套甲"), names.xtmc, names.xtbb, QString()});
    }
    void TearDown() override
    {
        qv::exec(master, QStringLiteral("delete from wqx_sp_ztglb where yycx = :x"), {{"x", names.xtmc}});
        master = QSqlDatabase();
        qv::closeConnection(QStringLiteral("test_master"));
        UiTest::TearDown();
    }

    Tsp_server_frm *openConnectionWindow(const QString &fh = kOpenedAtStart)
    {
        showConnectionWindow(fh);
        return sp_server_frm;
    }
    // The test server as 手动连接 names it: its socket file (the network
    // page takes host names and addresses alone), or its host name.
    static QString testServerName()
    {
        const qv::ConnParams p = qvtest::server();
        return passesTheNetwork(p.host) ? p.host : p.host + QStringLiteral("/.s.PGSQL.%1").arg(p.port);
    }
    // Fills 手动连接 with the test server.
    void fillManual(Tsp_server_frm *w, const QString &password)
    {
        const qv::ConnParams p = qvtest::server();
        child<QRadioButton>(w, QStringLiteral("RadioButton2"))->click();
        child<QComboBox>(w, QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("  ") + testServerName() + QStringLiteral(" "));
        child<QLineEdit>(w, QStringLiteral("Edit20"))->setText(p.user);
        child<QLineEdit>(w, QStringLiteral("Edit1"))->setText(password);
    }
    QString stored(const QString &name) { return qv::Registry(names.registryKey()).readString(name); }

    logintest::FlowGuard guard;
    const SystemNames &names = guard.names;
    logintest::DropLater drop;
    QSqlDatabase master;
    QString sjkmc;
};

TEST_F(Windows, ConnectionIsStoredScrambledAndReused)
{
    const qv::ConnParams p = qvtest::server();
    const QString server = testServerName();
    // the test server trusts its socket, so any password gets in; a real one would be checked
    const QString password = p.password.isEmpty() ? QStringLiteral("Kx9-密码-secret") : p.password;
    Tsp_server_frm *w = openConnectionWindow();
    fillManual(w, password);
    w->SpeedButton1Click();
    qvtest::pump();

    const QStringList firstRun = QFile::exists(qv::dataFile(QStringLiteral("user.txt"))) ? QStringList{}
                                                                                          : QStringList{kFirstRun};
    EXPECT_EQ(rec().texts(), firstRun);
    EXPECT_EQ(sp_server_frm, nullptr);
    ASSERT_NE(sp_zt_select_frm, nullptr);
    EXPECT_TRUE(sp_zt_select_frm->isVisible());
    EXPECT_EQ(guard.programEnded, 0);
    EXPECT_EQ(cur_server.DataSource, server);
    EXPECT_EQ(cur_server.dlm, p.user);
    EXPECT_EQ(cur_server.Password, logintest::scrambled(password));
    EXPECT_EQ(cur_server.dkh, QString::number(p.port));

    EXPECT_EQ(stored(kRegDataSource), server);
    EXPECT_EQ(stored(kRegLogin), p.user);
    EXPECT_EQ(stored(kRegPassword), logintest::scrambled(password));
    EXPECT_EQ(stored(kRegPort), QString::number(p.port));
    EXPECT_EQ(stored(kRegMode), kModeManualLocal);
    const QByteArray bytes = logintest::registryBytes();
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    EXPECT_FALSE(bytes.contains("Kx9"));
    EXPECT_TRUE(bytes.contains(logintest::scrambled(password).toLatin1()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(qv::Registry::fileName()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // the start-up's reconnection uses the stored values
    qv::closeConnection(qv::kConnCatalogue);
    cur_server = Tserver{};
    const StoredResult again = connectStored();
    ASSERT_EQ(again.status, StoredResult::Connected) << again.error.toStdString();
    EXPECT_TRUE(qv::conn(qv::kConnCatalogue).isOpen());
    EXPECT_EQ(cur_server.Password, logintest::scrambled(password));
    EXPECT_EQ(findAccountSet(qv::conn(qv::kConnCatalogue), names, QStringLiteral("账套甲")), sjkmc);

    // "上次设置": the page's boxes take the stored values, the password still scrambled
    delete sp_zt_select_frm;
    w = openConnectionWindow(kOpenedFromAccountSets);
    child<QRadioButton>(w, QStringLiteral("RadioButton2"))->click();
    auto *last = child<QCheckBox>(w, QStringLiteral("CheckBox1"));
    last->click();
    EXPECT_TRUE(last->isChecked());
    EXPECT_EQ(child<QComboBox>(w, QStringLiteral("ComboBox1"))->currentText(), server);
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Edit20"))->text(), p.user);
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Edit1"))->text(), logintest::scrambled(password));
    EXPECT_FALSE(child<QLineEdit>(w, QStringLiteral("Edit1"))->isEnabled());
    rec().clear();
    w->SpeedButton1Click();
    qvtest::pump();
    EXPECT_EQ(rec().texts(), firstRun);
    EXPECT_EQ(cur_server.Password, logintest::scrambled(password));
    EXPECT_EQ(sp_server_frm, nullptr);

    // the network page's "上次设置" wants a stored connection of its own mode
    rec().clear();
    w = openConnectionWindow();
    child<QTabWidget>(w, QStringLiteral("PageControl1"))->setCurrentIndex(1);
    child<QCheckBox>(w, QStringLiteral("CheckBox2"))->click();
    EXPECT_EQ(rec().last(), QStringLiteral("没有上次设置,请手动输入!"));
    EXPECT_FALSE(child<QCheckBox>(w, QStringLiteral("CheckBox2"))->isChecked());
    EXPECT_TRUE(child<QLineEdit>(w, QStringLiteral("Edit4"))->isEnabled());
}

TEST_F(Windows, ShowingTheWindowRestoresTheStoredMode)
{
    // the last server: the test server, by its socket while an accepted user serves it
    const QString lastServer = testServerName();
    qv::Registry reg(names.registryKey());
    reg.writeString(kRegMode, kModeManualLocal);
    reg.writeString(kRegDataSource, lastServer);
    Tsp_server_frm *w = openConnectionWindow();
    // without "Showing" the stored mode is not looked at
    EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("RadioButton1"))->isChecked());
    EXPECT_FALSE(child<QWidget>(w, QStringLiteral("Panel4"))->isVisible());
    // this computer's servers: the program's own instance, the standard
    // server, the servers running here, and the one used last time
    auto *instances = child<QComboBox>(w, QStringLiteral("ComboBox1"));
    QStringList items;
    for (int i = 0; i < instances->count(); ++i)
        items << instances->itemText(i);
    QStringList expected = QStringList{localInstanceSocket(), QStringLiteral("localhost")} + serverSockets();
    if (!expected.contains(lastServer))
        expected << lastServer;
    EXPECT_EQ(items, expected);
    EXPECT_EQ(instances->currentText(), QString());
    // the sharing note waits for the automatic database of this data folder
    EXPECT_TRUE(child<QWidget>(w, QStringLiteral("sharingNote"))->isHidden());
    delete w;

    reg.writeString(kRegShowing, QStringLiteral("Y"));
    w = openConnectionWindow();
    EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("RadioButton2"))->isChecked());
    EXPECT_TRUE(child<QWidget>(w, QStringLiteral("Panel4"))->isVisible());
    EXPECT_EQ(child<QTabWidget>(w, QStringLiteral("PageControl1"))->currentIndex(), 0);
    delete w;

    reg.writeString(kRegMode, kModeOtherComputer);
    w = openConnectionWindow();
    EXPECT_EQ(child<QTabWidget>(w, QStringLiteral("PageControl1"))->currentIndex(), 1);
    // the last server of the manual mode is offered in its mode only
    instances = child<QComboBox>(w, QStringLiteral("ComboBox1"));
    EXPECT_EQ(instances->findText(lastServer), -1);
    EXPECT_EQ(instances->itemText(0), localInstanceSocket());
}

// A server running here is found by its socket file, which names its folder
// and port; other names are no socket files.
TEST_F(Windows, ServersAreFoundAndReachedByTheirSockets)
{
    const qv::ConnParams test = qvtest::server();
    if (!test.host.startsWith(QLatin1Char('/')))
        GTEST_SKIP() << "the test server is reached by TCP";
    const QString socket = test.host + QStringLiteral("/.s.PGSQL.%1").arg(test.port);
    EXPECT_EQ(serverSockets({test.host, qvtest::tempDir()}), QStringList{socket});
    QString folder;
    int port = 0;
    ASSERT_TRUE(splitSocketFile(socket, &folder, &port));
    EXPECT_EQ(folder, test.host);
    EXPECT_EQ(port, test.port);
    for (const char *other : {"localhost", "/run/postgresql", "/tmp/.s.PGSQL.x", "/tmp/.s.PGSQL.70000", "a/.s.PGSQL.5"})
        EXPECT_FALSE(splitSocketFile(QString::fromLatin1(other), &folder, &port)) << other;

    // the manual mode reaches it on that port, and 上次设置 brings the socket file back
    Tsp_server_frm *w = openConnectionWindow();
    child<QRadioButton>(w, QStringLiteral("RadioButton2"))->click();
    child<QComboBox>(w, QStringLiteral("ComboBox1"))->setEditText(socket);
    child<QLineEdit>(w, QStringLiteral("Edit20"))->setText(test.user);
    child<QLineEdit>(w, QStringLiteral("Edit1"))->setText(test.password);
    w->SpeedButton1Click();
    qvtest::pump();
    EXPECT_EQ(stored(kRegDataSource), socket);
    EXPECT_EQ(stored(kRegPort), QString::number(test.port));
    EXPECT_EQ(paramsFor(cur_server, QStringLiteral("x")).host, test.host);
    EXPECT_EQ(paramsFor(cur_server, QStringLiteral("x")).port, test.port);

    // the user its server runs as (the system's database user when the tests
    // run as root) is accepted, stored with it and required from then on
    const QString serverUser = qv::LocalCluster::serverSystemUser();
    EXPECT_EQ(cur_server.serverUser, serverUser);
    EXPECT_EQ(stored(kRegServerUser), serverUser);
    EXPECT_EQ(paramsFor(cur_server, QStringLiteral("x")).requirePeer, serverUser);
    // at the next start; a connection an older program stored takes the user then
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "stored by an older program" : "stored with its user");
        qv::closeConnection(qv::kConnCatalogue);
        if (older)
            qv::Registry(names.registryKey()).deleteValue(kRegServerUser);
        cur_server = Tserver{};
        const StoredResult again = connectStored();
        ASSERT_EQ(again.status, StoredResult::Connected) << again.error.toStdString();
        EXPECT_EQ(again.message, QString());
        EXPECT_EQ(cur_server.serverUser, serverUser);
        EXPECT_EQ(stored(kRegServerUser), serverUser);
    }
    // a stored user the server does not run as: refused before anything is sent
    qv::closeConnection(qv::kConnCatalogue);
    qv::Registry(names.registryKey()).writeString(kRegServerUser, QStringLiteral("nobody"));
    const StoredResult refused = connectStored();
    EXPECT_EQ(refused.status, StoredResult::ConnectFailed);
    EXPECT_EQ(refused.message, kMsgServerOfOtherUser) << refused.error.toStdString();
    EXPECT_FALSE(qv::conn(qv::kConnCatalogue).isOpen());
}

// Before any login there is no main window: 帮助 still shows the page on
// connecting, in the program's own help window.
TEST_F(Windows, HelpShowsTheConnectionPageWithoutAMainWindow)
{
    Tsp_server_frm *w = openConnectionWindow();
    child<QPushButton>(w, QStringLiteral("SpeedButton_help"))->click();
    ASSERT_NE(help_window, nullptr);
    EXPECT_TRUE(help_window->isVisible());
    QUrl page = QUrl::fromLocalFile(qv::programDir() + QStringLiteral("/help/start.htm"));
    page.setFragment(QStringLiteral("connect"));
    EXPECT_EQ(help_window->browser()->source(), page);
    EXPECT_TRUE(rec().messages.isEmpty());
    delete help_window;
    delete w;
}

TEST_F(Windows, RefusalsAndFailuresLeaveNothingStored)
{
    const qv::ConnParams p = qvtest::server();
    QTcpServer probe; // a port nobody listens on
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString closedPort = QString::number(probe.serverPort());
    probe.close();
    SystemNames unknown = names;
    unknown.xtmc += QStringLiteral("u");

    struct Case {
        const char *what;
        int page;
        QStringList boxes; // instance/host, port, login
        bool otherSystem;
        QStringList messages;
    };
    const QString noSet = QStringLiteral("您还没有创建数据库,请先使用数据库管理工具创建数据库!");
    const QString otherFailed = QStringLiteral("连接失败,请输入正确的数据,确保与其它电脑的网络是连通的!");
    const Case cases[] = {
        {"empty host", 1, {QStringLiteral(" "), QStringLiteral("5432"), QStringLiteral("sa")}, false,
         {QStringLiteral("ip地址或域名不能为空!")}},
        {"empty port", 1, {QStringLiteral("h"), QString(), QStringLiteral("sa")}, false, {QStringLiteral("端口号不能为空!")}},
        {"empty login", 1, {QStringLiteral("h"), QStringLiteral("1"), QString()}, false, {QStringLiteral("登录名不能为空!")}},
        {"port not a number", 1, {QStringLiteral("127.0.0.1"), QStringLiteral("54x"), p.user}, false, {otherFailed}},
        {"unreachable server", 1, {QStringLiteral("127.0.0.1"), closedPort, p.user}, false, {otherFailed}},
        {"no account set of this system", 0, {testServerName(), QString(), p.user}, true, {kFirstRun, noSet}},
        {"empty instance", 0, {QString(), QString(), QStringLiteral("sa")}, false,
         {kFirstRun, QStringLiteral("实例名不能为空!")}},
        {"empty local login", 0, {QStringLiteral("localhost"), QString(), QStringLiteral("  ")}, false,
         {kFirstRun, QStringLiteral("登录名不能为空!")}},
        {"unreachable local server", 0, {QStringLiteral("/nonexistent-socket-dir"), QString(), QStringLiteral("sa")},
         false, {kFirstRun, QStringLiteral("连接失败,如不知道怎么处理,可以跟我们的客服联系!")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        rec().clear();
        setSystemNames(c.otherSystem ? unknown : names);
        Tsp_server_frm *w = openConnectionWindow();
        if (c.page == 1) {
            child<QTabWidget>(w, QStringLiteral("PageControl1"))->setCurrentIndex(1);
            child<QLineEdit>(w, QStringLiteral("Edit2"))->setText(c.boxes.at(0));
            child<QLineEdit>(w, QStringLiteral("Edit3"))->setText(c.boxes.at(1));
            child<QLineEdit>(w, QStringLiteral("Edit21"))->setText(c.boxes.at(2));
        } else {
            child<QRadioButton>(w, QStringLiteral("RadioButton2"))->click();
            child<QComboBox>(w, QStringLiteral("ComboBox1"))->setEditText(c.boxes.at(0));
            child<QLineEdit>(w, QStringLiteral("Edit20"))->setText(c.boxes.at(2));
        }
        // Enter in a box connects
        QTest::keyClick(child<QLineEdit>(w, c.page == 1 ? QStringLiteral("Edit21") : QStringLiteral("Edit20")),
                        Qt::Key_Return);
        qvtest::pump();
        EXPECT_EQ(rec().texts(), c.messages);
        EXPECT_EQ(sp_server_frm, w); // the window stays open for another try
        EXPECT_EQ(sp_zt_select_frm, nullptr);
        EXPECT_FALSE(QSqlDatabase::contains(qv::kConnCatalogue));
        EXPECT_FALSE(readStoredConnection().keyExists);
        EXPECT_EQ(cur_server.DataSource, QString());
        delete w;
    }
    setSystemNames(names);

    // closing without success: at start-up the program ends, from the account-set window it goes back there
    Tsp_server_frm *w = openConnectionWindow();
    QTest::keyClick(child<QLineEdit>(w, QStringLiteral("Edit3")), Qt::Key_Escape);
    qvtest::pump();
    EXPECT_EQ(guard.programEnded, 1);
    EXPECT_EQ(sp_server_frm, nullptr);
    qv::openPg(qv::kConnCatalogue, p);
    w = openConnectionWindow(kOpenedFromAccountSets);
    w->close();
    qvtest::pump();
    EXPECT_EQ(guard.programEnded, 1);
    ASSERT_NE(sp_zt_select_frm, nullptr);
    EXPECT_TRUE(sp_zt_select_frm->isVisible());
}

TEST_F(Windows, AccountSetWindowOpensTheChosenSetAndRemembersIt)
{
    const qv::ConnParams p = qvtest::server();
    const QString second = qvtest::createDatabase();
    drop.names << second;
    catalogueAccountSet(master, {second, QStringLiteral("账套乙"), names.xtmc, names.xtbb, QStringLiteral("第二套")});
    catalogueAccountSet(master, {names.xtmc + QStringLiteral("_gone"), QStringLiteral("账套丙"), names.xtmc,
                                 names.xtbb, QString()});
    cur_server = Tserver{p.host, p.user, logintest::scrambled(p.password), QString::number(p.port), p.requirePeer};
    qv::openPg(qv::kConnCatalogue, p);
    qv::Registry(names.registryKey()).writeString(kRegCatalog, QStringLiteral("账套甲"));

    showAccountSetWindow();
    Tsp_zt_select_frm *w = sp_zt_select_frm;
    auto *grid = child<QTableView>(w, QStringLiteral("DBGridEh1"));
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_FALSE(child<QPushButton>(w, QStringLiteral("SpeedButton3"))->isVisible());
    EXPECT_FALSE(child<QCheckBox>(w, QStringLiteral("CheckBox1"))->isChecked());
    // the remembered display name is current
    EXPECT_EQ(grid->model()->index(w->currentRow(), 0).data().toString(), QStringLiteral("账套甲"));

    // a row whose database is gone: the window stays for another choice
    grid->setCurrentIndex(grid->model()->index(rowOf(grid, QStringLiteral("账套丙")), 0));
    ASSERT_EQ(grid->model()->index(w->currentRow(), 0).data().toString(), QStringLiteral("账套丙"));
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据库连接失败!")});
    EXPECT_EQ(guard.loginShown, 0);
    EXPECT_EQ(stored(kRegCatalog), QStringLiteral("账套甲"));

    grid->setCurrentIndex(grid->model()->index(rowOf(grid, QStringLiteral("账套乙")), 0));
    w->Label1Click();
    EXPECT_TRUE(child<QCheckBox>(w, QStringLiteral("CheckBox1"))->isChecked());
    w->SpeedButton1Click();
    qvtest::pump();
    EXPECT_EQ(rec().texts().size(), 1);
    EXPECT_EQ(guard.loginShown, 1);
    EXPECT_EQ(guard.programEnded, 0);
    EXPECT_EQ(sp_zt_select_frm, nullptr);
    EXPECT_EQ(qv::scalar(qv::conn(qv::kConnAccountSet), QStringLiteral("select current_database()")).toString(), second);
    EXPECT_EQ(stored(kRegCatalog), QStringLiteral("账套乙"));
    EXPECT_EQ(stored(kRegShowing), QStringLiteral("N"));

    // next time: the tick is remembered, an unknown display name leaves the last row current
    qv::Registry(names.registryKey()).writeString(kRegCatalog, QStringLiteral("没有这个账套"));
    showAccountSetWindow();
    w = sp_zt_select_frm;
    grid = child<QTableView>(w, QStringLiteral("DBGridEh1"));
    EXPECT_TRUE(child<QCheckBox>(w, QStringLiteral("CheckBox1"))->isChecked());
    EXPECT_EQ(w->currentRow(), 2);
    w->Label1Click();
    grid->setCurrentIndex(grid->model()->index(rowOf(grid, QStringLiteral("账套甲")), 0));
    w->SpeedButton1Click();
    qvtest::pump();
    EXPECT_EQ(stored(kRegShowing), QStringLiteral("Y"));
    EXPECT_EQ(guard.loginShown, 2);

    // closing before a choice ends the program
    showAccountSetWindow();
    sp_zt_select_frm->SpeedButton2Click();
    qvtest::pump();
    EXPECT_EQ(guard.programEnded, 1);

    // no catalogue connection: nothing to choose from
    qv::closeConnection(qv::kConnCatalogue);
    rec().clear();
    showAccountSetWindow();
    sp_zt_select_frm->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("没有要选择的数据库,可能数据库连接中断引起的!")});
}

} // namespace

namespace {

using namespace qv::login;

class LocalPlace : public qvtest::UiTest {
protected:
    logintest::FlowGuard guard;
};

TEST_F(LocalPlace, SocketMovesToAShortPrivateFolderWhenThePathIsTooLong)
{
    EXPECT_EQ(socketDirFor(QStringLiteral("/srv/q")), QStringLiteral("/srv/q"));
    const QString deep = QStringLiteral("/srv/") + QString(90, QLatin1Char('d'));
    const QString moved = socketDirFor(deep);
    EXPECT_TRUE(moved.startsWith(QStringLiteral("/tmp/quorvane-%1-").arg(::geteuid()))) << moved.toStdString();
    EXPECT_LE(QFile::encodeName(moved + QStringLiteral("/.s.PGSQL.7878")).size(), 107);
    // another data folder, another instance: the short folders differ too
    qputenv("QUORVANE_HOME", qvtest::tempDir().toLocal8Bit());
    EXPECT_NE(socketDirFor(deep), moved);
}

TEST_F(LocalPlace, InstanceThatCannotStartIsReported)
{
    // a file where the instance folder should be: initdb cannot run there
    const logintest::InstanceParentFolder parent; // also where the program never ran
    const QString dir = localInstanceDir();
    ASSERT_FALSE(QFile::exists(dir));
    {
        QFile blocker(dir);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    showConnectionWindow();
    sp_server_frm->SpeedButton1Click();
    QFile::remove(dir);
    EXPECT_EQ(rec().texts(),
              (QStringList{QStringLiteral("本软件要存数据在电脑上,如遇到有杀毒软件提醒,请放心使用,允许通过!"),
                           QStringLiteral("连接失败,未开启<<迷你SQL2000>>,如不知道怎么处理,可以跟我们的客服联系!")}));
    EXPECT_NE(sp_server_frm, nullptr);
    EXPECT_FALSE(readStoredConnection().keyExists);
}

} // namespace

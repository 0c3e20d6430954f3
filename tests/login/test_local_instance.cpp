// The automatic mode: the program's own PostgreSQL instance for a data folder,
// started by the connection window, holding the first account set; and a
// password-checking login on it for the manual mode. One instance serves the
// suite (initdb takes seconds); it is stopped and removed at the end.
#include "fixture.h"
#include "support/local_instance.h"

#include "login/sp_sjqk.h"
#include "login/sp_userenter.h"

#include "platform/core/paths.h"
#include "platform/db/localcluster.h"
#include "shell/cur_user.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_rights.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTcpServer>
#include <QTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace qv::login;
using qvtest::child;

using logintest::kFirstRun;

/// Watches the interface thread while the program's own path runs: a 10 ms
/// timer's ticks (a window that froze lets none through) and the progress
/// windows shown, with the steps they named.
class PaintWatch {
public:
    PaintWatch()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++ticks;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->objectName() == QLatin1String("sp_jdt_frm"))
                    steps << child<QLabel>(top, QStringLiteral("Label1"))->text();
        });
    }
    /// Runs `path` watched; how long it took, in ms.
    qint64 run(const std::function<void()> &path)
    {
        ticks = 0;
        steps.clear();
        m_timer.start();
        QElapsedTimer clock;
        clock.start();
        path();
        const qint64 took = clock.elapsed();
        m_timer.stop();
        qvtest::pump();
        return took;
    }
    /// A window that froze lets through hardly a tick; a busy machine still
    /// lets through one every half second.
    bool froze(qint64 took) const { return ticks <= took / 500; }
    int ticks = 0;
    QSet<QString> steps;

private:
    QTimer m_timer;
};

class LocalInstance : public qvtest::UiTest {
protected:
    static QString &suiteHome()
    {
        static QString home;
        return home;
    }
    static std::unique_ptr<logintest::InstanceParentFolder> &parentFolder()
    {
        static std::unique_ptr<logintest::InstanceParentFolder> folder;
        return folder;
    }
    static void SetUpTestSuite()
    {
        suiteHome() = qvtest::tempDir();
        qputenv("QUORVANE_HOME", suiteHome().toLocal8Bit());
        parentFolder() = std::make_unique<logintest::InstanceParentFolder>();
        setLocalInstanceThrowAway(true);
    }
    static void TearDownTestSuite()
    {
        qputenv("QUORVANE_HOME", suiteHome().toLocal8Bit());
        qvtest::removeLocalInstance();
        parentFolder().reset();
        setLocalInstanceThrowAway(false);
    }
    void SetUp() override
    {
        UiTest::SetUp();
        // the instance belongs to the data folder: every test of the suite uses the same one
        qputenv("QUORVANE_HOME", suiteHome().toLocal8Bit());
        QFile::remove(qv::Registry::fileName());
    }

    QString stored(const QString &name) { return qv::Registry(names.registryKey()).readString(name); }
    /// The instance's own superuser on its socket (the program never logs in so).
    static qv::ConnParams serverAdmin(const QString &database = QStringLiteral("postgres"))
    {
        qv::LocalCluster cluster(localInstanceDir(), localInstancePort());
        if (localSocketDir() != localInstanceDir())
            cluster.setSocketDir(localSocketDir());
        return cluster.params(database);
    }
    /// Another computer's login as sa over the network.
    static qv::ConnParams remoteSa(const QString &database = QStringLiteral("postgres"))
    {
        qv::ConnParams remote;
        remote.host = QStringLiteral("127.0.0.1");
        remote.port = localInstancePort();
        remote.user = QStringLiteral("sa");
        remote.password = localInstancePassword();
        remote.database = database;
        return remote;
    }
    /// Runs `script` on a connection of its own.
    static void run(const qv::ConnParams &p, const QString &script)
    {
        try {
            qv::execScript(qv::openPg(QStringLiteral("local_script"), p), script);
        } catch (const qv::DbError &e) {
            ADD_FAILURE() << e.message.toStdString() << " in " << script.toStdString();
        }
        qv::closeConnection(QStringLiteral("local_script"));
    }
    /// The program's next start with its automatic connection stored, as
    /// it connects when it starts (the instance started when it is down).
    static StoredResult startTheProgram()
    {
        const StoredResult r = connectAsTheProgramStarts();
        qv::closeConnection(qv::kConnCatalogue);
        return r;
    }
    /// The same, its catalogue connection left open for the caller to look at.
    static StoredResult connectAsTheProgramStarts()
    {
        Tserver server;
        server.DataSource = localSocketDir();
        server.dlm = QStringLiteral("sa");
        server.dkh = QString::number(localInstancePort());
        storeConnection(server, kModeAutomatic);
        cur_server = Tserver{};
        return connectStored();
    }
    /// sa's role as the server tells it: superuser=createrole=its memberships.
    static QString saRole()
    {
        const QStringList rows = qvtest::rowsOf(
            qv::openPg(QStringLiteral("local_probe"), serverAdmin()),
            QStringLiteral("select a.rolsuper, a.rolcreaterole, (select count(*) from pg_auth_members as m"
                           " where m.member = a.oid) from pg_roles as a where a.rolname = 'sa'"));
        qv::closeConnection(QStringLiteral("local_probe"));
        return rows.join(QLatin1Char('|'));
    }
    /// sa from another computer with libpq's `sslmode`: "encrypted", "in clear" or "refused".
    static QString saOverTheNetwork(const char *sslmode)
    {
        const QString name = QStringLiteral("sa_tls_probe");
        QString said = QStringLiteral("refused");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(localInstancePort());
            db.setUserName(QStringLiteral("sa"));
            db.setPassword(localInstancePassword());
            db.setDatabaseName(QStringLiteral("postgres"));
            db.setConnectOptions(QStringLiteral("connect_timeout=5 sslmode=") + QLatin1String(sslmode));
            if (db.open()) {
                QSqlQuery q(db);
                said = q.exec(QStringLiteral("select ssl from pg_stat_ssl where pid = pg_backend_pid()")) && q.next()
                           && q.value(0).toBool()
                           ? QStringLiteral("encrypted")
                           : QStringLiteral("in clear");
            }
        }
        QSqlDatabase::removeDatabase(name);
        return said;
    }
    /// What saOverTheNetwork answers once the server took up a reload (it
    /// answers the next connections), within a few seconds.
    static QString saOverTheNetworkSettled(const char *sslmode, const QString &expected)
    {
        QElapsedTimer waited;
        waited.start();
        QString said = saOverTheNetwork(sslmode);
        while (said != expected && waited.elapsed() < 5000) {
            QThread::msleep(10);
            said = saOverTheNetwork(sslmode);
        }
        return said;
    }
    /// The running server's process.
    static qint64 serverPid()
    {
        QFile f(localInstanceDir() + QStringLiteral("/data/postmaster.pid"));
        return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : 0;
    }
    /// Starts the stopped instance as a program before TLS did: listening
    /// on every address, nothing said about ssl.
    static bool startAsAnOlderProgram()
    {
        QProcess p;
        p.setWorkingDirectory(localInstanceDir());
        if (qv::LocalCluster::runningAsRoot()) {
            const struct passwd *pw = ::getpwnam("postgres");
            if (!pw)
                return false;
            const uid_t uid = pw->pw_uid;
            const gid_t gid = pw->pw_gid;
            p.setChildProcessModifier([uid, gid] {
                if (::syscall(SYS_setgroups, 0, nullptr) != 0 || ::syscall(SYS_setgid, gid) != 0
                    || ::syscall(SYS_setuid, uid) != 0)
                    ::_exit(126);
            });
        }
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(qv::LocalCluster::binDir() + QStringLiteral("/pg_ctl"),
                {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-s"), QStringLiteral("-D"),
                 localInstanceDir() + QStringLiteral("/data"), QStringLiteral("-l"),
                 localInstanceDir() + QStringLiteral("/server.log"), QStringLiteral("-o"),
                 QStringLiteral("-p %1 -c listen_addresses='*' -c unix_socket_directories='%2'")
                     .arg(localInstancePort())
                     .arg(localSocketDir())});
        const bool started = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!started)
            ADD_FAILURE() << p.readAll().toStdString();
        return started;
    }
    /// Starts the instance and catalogues an account set of this system named
    /// after it + `suffix`; the maintenance database's parameters.
    qv::ConnParams startWithAccountSet(const char *suffix)
    {
        qv::ConnParams local;
        QString error;
        EXPECT_TRUE(startLocalInstance(&local, &error)) << error.toStdString();
        {
            QSqlDatabase a = qv::openPg(QStringLiteral("local_admin"), local);
            createCatalogue(a);
            catalogueAccountSet(a, {names.xtmc + QLatin1String(suffix), QStringLiteral("账套"), names.xtmc, names.xtbb,
                                    QString()});
        }
        qv::closeConnection(QStringLiteral("local_admin"));
        return local;
    }
    logintest::FlowGuard guard;
    const SystemNames &names = guard.names;
};

TEST_F(LocalInstance, FirstStartCreatesTheAccountSetAndTheNextStartReusesIt)
{
    showConnectionWindow();
    Tsp_server_frm *w = sp_server_frm;
    ASSERT_TRUE(child<QRadioButton>(w, QStringLiteral("RadioButton1"))->isChecked());

    // the interface thread stays live while the instance and the account set
    // are made: a timer keeps firing and the progress window names each step
    int ticks = 0;
    QStringList steps;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->objectName() != QLatin1String("sp_jdt_frm"))
                continue;
            const QString text = child<QLabel>(top, QStringLiteral("Label1"))->text();
            if (steps.isEmpty() || steps.last() != text)
                steps << text;
        }
    });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    w->SpeedButton1Click();
    const qint64 took = clock.elapsed();
    timer.stop();
    EXPECT_GT(ticks, took / 10 / 4) << ticks << " ticks in " << took << " ms";
    const qsizetype init = steps.indexOf(kStepInitialise);
    const qsizetype create = steps.indexOf(kStepCreate);
    EXPECT_GE(init, 0) << steps.join('|').toStdString();
    EXPECT_GT(create, init) << steps.join('|').toStdString();
    qvtest::pump();
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top->objectName() == QLatin1String("sp_jdt_frm")) << "progress window left open";
    // the instance was made: the operator hears once what other computers type and where the password is
    ASSERT_EQ(rec().texts().size(), 2) << rec().texts().join('|').toStdString();
    EXPECT_EQ(rec().texts().first(), kFirstRun);
    const QString made = rec().texts().last();
    ASSERT_EQ(sp_server_frm, nullptr);

    // where the instance lives and who owns it
    const QString dir = localInstanceDir();
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/data/PG_VERSION")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    if (qv::LocalCluster::runningAsRoot()) {
        EXPECT_TRUE(dir.startsWith(QStringLiteral("/var/lib/quorvane/")));
        EXPECT_EQ(st.st_uid, ::getpwnam("postgres")->pw_uid);
    } else {
        EXPECT_EQ(dir, qv::dataDir() + QStringLiteral("/pgsql"));
    }

    // the stored connection: the local socket, no password
    EXPECT_EQ(stored(kRegMode), QStringLiteral("1"));
    EXPECT_EQ(stored(kRegDataSource), localSocketDir());
    EXPECT_EQ(stored(kRegLogin), QStringLiteral("sa"));
    EXPECT_EQ(stored(kRegPassword), QString());
    EXPECT_EQ(stored(kRegPort), QString::number(localInstancePort()));
    // its socket's server must run as the user the instance runs as (postgres under root)
    const QString serverUser = qv::LocalCluster::runningAsRoot() ? QStringLiteral("postgres")
                                                                 : qv::systemUserName(::geteuid());
    EXPECT_EQ(stored(kRegServerUser), serverUser);
    EXPECT_EQ(cur_server.serverUser, serverUser);

    // the network login's password, made for this installation and kept for its owner alone
    const QString password = localInstancePassword();
    EXPECT_EQ(password.size(), 16);
    ASSERT_EQ(::stat(QFile::encodeName(localInstancePasswordFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(made.contains(QStringLiteral("端口号 %1,登录名 sa,登录名密码 %2").arg(localInstancePort()).arg(password)))
        << made.toStdString();
    EXPECT_TRUE(made.contains(localInstancePasswordFile())) << made.toStdString();
    EXPECT_FALSE(made.contains(QStringLiteral("占用"))) << made.toStdString();

    // the first account set is listed and opens
    ASSERT_NE(sp_zt_select_frm, nullptr);
    EXPECT_EQ(sp_zt_select_frm->currentRow(), 0);
    sp_zt_select_frm->SpeedButton1Click();
    qvtest::pump();
    ASSERT_EQ(guard.loginShown, 1);
    QSqlDatabase db = qv::conn(qv::kConnAccountSet);
    EXPECT_EQ(qv::scalar(db, QStringLiteral("select current_database()")).toString(), names.firstAccountSetName());
    EXPECT_EQ(qv::scalar(db, QStringLiteral("select czyxm from sp_czyb where czybh = '00000'")).toString(),
              QStringLiteral("管理员"));
    qv::exec(db, QStringLiteral("insert into sp_gsxxb (gsmc) values ('第一次启动')"));
    db = QSqlDatabase();
    qv::closeConnection(qv::kConnAccountSet);
    qv::closeConnection(qv::kConnCatalogue);

    // the next start finds the instance stopped (a reboot) and starts it again
    stopLocalInstance();
    cur_server = Tserver{};
    const StoredResult again = connectStored();
    ASSERT_EQ(again.status, StoredResult::Connected) << again.error.toStdString();
    EXPECT_EQ(cur_server.serverUser, serverUser);
    EXPECT_EQ(paramsFor(cur_server, QStringLiteral("x")).requirePeer, serverUser);
    EXPECT_EQ(again.stored.initialCatalog, QStringLiteral("数据库(自动)"));
    const QString sjkmc = findAccountSet(qv::conn(qv::kConnCatalogue), names, again.stored.initialCatalog);
    ASSERT_EQ(sjkmc, names.firstAccountSetName());
    ASSERT_TRUE(openAccountSet(cur_server, sjkmc).ok);
    EXPECT_EQ(qv::scalar(qv::conn(qv::kConnAccountSet), QStringLiteral("select count(*) from sp_gsxxb")).toInt(), 1);

    // connecting again in the automatic mode neither rebuilds nor re-catalogues it;
    // the first page tells what other computers type, the password unchanged
    rec().clear();
    showConnectionWindow();
    const QString note = child<QPlainTextEdit>(sp_server_frm, QStringLiteral("sharingNote"))->toPlainText();
    EXPECT_TRUE(note.contains(QStringLiteral("端口号 %1,登录名 sa,登录名密码 %2").arg(localInstancePort()).arg(password)))
        << note.toStdString();
    sp_server_frm->SpeedButton1Click();
    qvtest::pump();
    EXPECT_EQ(rec().texts(), QStringList{kFirstRun});
    EXPECT_EQ(listAccountSets(qv::conn(qv::kConnCatalogue), names).size(), 1);
    EXPECT_EQ(qv::scalar(qv::conn(qv::kConnAccountSet), QStringLiteral("select gsmc from sp_gsxxb")).toString(),
              QStringLiteral("第一次启动"));
    EXPECT_EQ(localInstancePassword(), password);
}

// Another computer reaches the instance over the network as sa with this
// installation's password; a wrong password, and any other login, are refused.
TEST_F(LocalInstance, OtherComputersLogInOverTheNetworkWithThePassword)
{
    qv::ConnParams local;
    QString error;
    ASSERT_TRUE(startLocalInstance(&local, &error)) << error.toStdString();
    const QString password = localInstancePassword();
    ASSERT_FALSE(password.isEmpty());

    struct Case {
        const char *name;
        QString user, password;
        bool in;
    };
    const Case cases[] = {
        {"sa with the password", QStringLiteral("sa"), password, true},
        {"sa with a wrong password", QStringLiteral("sa"), password + QStringLiteral("x"), false},
        {"sa without a password", QStringLiteral("sa"), QString(), false},
        {"postgres, trusted on the socket only", QStringLiteral("postgres"), QString(), false},
        {"postgres with sa's password", QStringLiteral("postgres"), password, false},
    };
    for (const Case &c : cases) {
        qv::ConnParams remote;
        remote.host = QStringLiteral("127.0.0.1");
        remote.port = localInstancePort();
        remote.user = c.user;
        remote.password = c.password;
        remote.database = QStringLiteral("postgres");
        bool in = false;
        try {
            QSqlDatabase db = qv::openPg(QStringLiteral("remote"), remote);
            in = qv::scalar(db, QStringLiteral("select current_user")).toString() == c.user;
        } catch (const qv::DbError &) {
        }
        qv::closeConnection(QStringLiteral("remote"));
        EXPECT_EQ(in, c.in) << c.name;
    }
}

// Another computer's sa, over the network and encrypted, makes an account
// set, logs in, approves a document, brings the account set up to date and
// clears its data; beyond the databases it can do nothing: no server
// programs or files, no server settings, no roles.
TEST_F(LocalInstance, TheNetworkLoginRunsAccountSetsAndNothingBeyond)
{
    qv::ConnParams local;
    QString error;
    ASSERT_TRUE(startLocalInstance(&local, &error)) << error.toStdString();
    EXPECT_EQ(local.user, QStringLiteral("sa")) << "this computer uses the same login";
    const QString sjkmc = names.xtmc + QStringLiteral("_remote");
    try {
        QSqlDatabase master = qv::openPg(QStringLiteral("remote_master"), remoteSa());
        EXPECT_EQ(qv::scalar(master, QStringLiteral("select ssl from pg_stat_ssl where pid = pg_backend_pid()"))
                      .toString(),
                  QStringLiteral("true"));
        if (!catalogueExists(master))
            createCatalogue(master);
        createAccountSet(master, remoteSa(), {sjkmc, QStringLiteral("远程账套"), names.xtmc, names.xtbb, QString()});
        EXPECT_EQ(findAccountSet(master, names, QStringLiteral("远程账套")), sjkmc);
    } catch (const qv::DbError &e) {
        ADD_FAILURE() << e.message.toStdString();
    }
    qv::closeConnection(QStringLiteral("remote_master"));

    // the login opens it as the program does, a changed routine brought up to date by sa
    Tserver server;
    server.DataSource = QStringLiteral("127.0.0.1");
    server.dkh = QString::number(localInstancePort());
    server.dlm = QStringLiteral("sa");
    server.Password = logintest::scrambled(localInstancePassword());
    {
        QSqlDatabase db = qv::openPg(QStringLiteral("remote_set"), remoteSa(sjkmc));
        qv::exec(db, QStringLiteral("update qv_schema_routines set hash = 'changed' where file = 'steps.sql'"));
    }
    qv::closeConnection(QStringLiteral("remote_set"));
    const Outcome opened = openAccountSet(server, sjkmc);
    ASSERT_TRUE(opened.ok) << opened.message.toStdString();
    QSqlDatabase db = qv::conn(qv::kConnAccountSet);
    EXPECT_NE(qv::scalar(db, QStringLiteral("select hash from qv_schema_routines where file = 'steps.sql'")).toString(),
              QStringLiteral("changed"));
    EXPECT_EQ(qv::scalar(db, QStringLiteral("select czyxm from sp_czyb where czybh = '00000'")).toString(),
              QStringLiteral("管理员"));

    // a purchase receipt approved as the program approves it
    qv::execScript(db, QStringLiteral(
                           "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc)"
                           " values ('CJ2612170001', '2026-12-17', 'CK0001', '总仓', '00001', '恒丰食品贸易有限公司');"
                           "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je)"
                           " values ('CJ2612170001', '00001', '个', 10, 3.5, 35)"));
    {
        qv::Transaction tx(db);
        qv::exec(db, QStringLiteral("select * from doc_step_run(null::sp_cgjhb, 'CJ2612170001', 'sh', 'cgjh_sh',"
                                    " cast(:user as jsonb), '', null, cast(:money as jsonb))"),
                 {{"user", QStringLiteral(R"({"czybh":"00000","czyxm":"管理员"})")},
                  {"money", QStringLiteral(R"({"scale":2})")}});
        tx.commit();
    }
    EXPECT_EQ(qvtest::rowsOf(db, QStringLiteral("select sfsh, shrxm from sp_cgjhb")),
              QStringList{QStringLiteral("Y=管理员")});

    // every item of the data clearing
    QList<ClearItem> items;
    QSqlQuery q = qv::exec(db, QStringLiteral("select qkmc, bm from sp_sjqkb order by px, id"));
    while (q.next())
        items.append({q.value(0).toString(), q.value(1).toString()});
    ASSERT_FALSE(items.isEmpty());
    try {
        clearServerData(db, items, {});
    } catch (const qv::DbError &e) {
        ADD_FAILURE() << e.message.toStdString();
    }
    EXPECT_EQ(qv::scalar(db, QStringLiteral("select count(*) from sp_cgjhb")).toInt(), 0);

    // nothing beyond the databases
    qv::execScript(db, QStringLiteral("create temporary table qv_out (line text)"));
    const char *refused[] = {
        "copy qv_out from program 'id'",
        "copy (select 1) to program 'cat'",
        "copy (select 1) to '/tmp/qv_sa_wrote'",
        "select pg_read_file('PG_VERSION')",
        "select pg_ls_dir('.')",
        "alter system set work_mem = '8MB'",
        "select pg_reload_conf()",
        "create role qv_other",
        "alter role sa superuser",
        "grant pg_execute_server_program to sa",
        "grant pg_read_server_files to sa",
    };
    for (const char *sql : refused) {
        SCOPED_TRACE(sql);
        QString state = QStringLiteral("ran");
        try {
            qv::execScript(db, QString::fromLatin1(sql));
        } catch (const qv::DbError &e) {
            state = e.sqlState;
        }
        EXPECT_EQ(state, QStringLiteral("42501")) << "refused for want of the privilege";
    }
    db = QSqlDatabase();
    qv::closeConnection(qv::kConnAccountSet);
    {
        QSqlDatabase master = qv::openPg(QStringLiteral("remote_master"), remoteSa());
        qv::exec(master, QStringLiteral("delete from wqx_sp_ztglb where sjkmc = :s"), {{"s", sjkmc}});
        qv::execScript(master, QStringLiteral("drop database %1 with (force)").arg(qv::quoteIdent(sjkmc)));
    }
    qv::closeConnection(QStringLiteral("remote_master"));
}

// A function made by sa that, run by anyone else, writes a row into its
// database's marker table and makes sa a superuser; then does what the
// function it stands for does.
QString plantedTrap(const QString &function, const QString &passOn)
{
    return QStringLiteral("create function %1 returns text language plpgsql as $f$ begin"
                          " if current_user <> 'sa' then"
                          "  insert into public.qv_marker values ('%1', current_user);"
                          "  begin execute 'alter role sa superuser'; exception when others then null; end;"
                          " end if;"
                          " return %2; end $f$")
        .arg(function, passOn);
}

// Whatever sa makes (over the network, with the password every workstation
// has) in the catalogue database or in a database of its own never runs as
// the server's own login at the program's start: neither on the running
// instance nor once it is started again. sa stays no superuser and the
// plants' marker tables stay empty.
TEST_F(LocalInstance, NothingTheNetworkLoginPlantsRunsAsTheServersLogin)
{
    const StoredResult first = startTheProgram();
    ASSERT_EQ(first.status, StoredResult::Connected) << first.error.toStdString();
    const QString own = names.xtmc + QStringLiteral("_planted");
    const QString catalogue = QStringLiteral("postgres");
    const QString passOnFormat = QStringLiteral("pg_catalog.format($1, variadic array[$2::text, $3])");
    struct Plant {
        const char *name;
        QString database;
        QString byAdmin; ///< what the server's administrator did before, or nothing
        QString plant;   ///< as sa over the network
        QString undo;    ///< as the server's own login
    };
    const Plant plants[] = {
        {"format(text, name, text) in the catalogue database's public schema", catalogue, QString(),
         plantedTrap(QStringLiteral("public.format(text, name, text)"), passOnFormat),
         QStringLiteral("drop function if exists public.format(text, name, text)")},
        {"current_setting(text) in a database of sa's, first on the path it set there", own, QString(),
         plantedTrap(QStringLiteral("public.current_setting(text)"), QStringLiteral("pg_catalog.current_setting($1)"))
             + QStringLiteral("; alter database %1 set search_path = public, pg_catalog").arg(qv::quoteIdent(own)),
         QStringLiteral("drop function if exists public.current_setting(text);"
                        " alter database %1 reset search_path")
             .arg(qv::quoteIdent(own))},
        {"format(text, name, text) in a schema named after the server's login, public closed", catalogue,
         QStringLiteral("revoke create on schema public from sa"),
         QStringLiteral("create schema postgres; ") + plantedTrap(QStringLiteral("postgres.format(text, name, text)"), passOnFormat),
         QStringLiteral("drop schema if exists postgres cascade; grant create on schema public to sa")},
    };
    const auto undoAll = qScopeGuard([&] {
        for (const Plant &p : plants)
            run(serverAdmin(p.database), p.undo);
        run(serverAdmin(), QStringLiteral("alter role sa nosuperuser; drop table if exists public.qv_marker"));
        run(serverAdmin(), QStringLiteral("drop database if exists %1 with (force)").arg(qv::quoteIdent(own)));
    });
    run(remoteSa(), QStringLiteral("create database %1").arg(qv::quoteIdent(own)));
    for (const QString &database : {catalogue, own})
        run(remoteSa(database), QStringLiteral("create table public.qv_marker (plant text, who text)"));
    const auto marked = [&] {
        QStringList rows;
        for (const QString &database : {catalogue, own}) {
            rows << qvtest::rowsOf(qv::openPg(QStringLiteral("local_probe"), serverAdmin(database)),
                                   QStringLiteral("select plant, who from public.qv_marker"));
            qv::closeConnection(QStringLiteral("local_probe"));
        }
        return rows.join(QLatin1Char('|'));
    };
    const QString noSuperuser = QStringLiteral("false=false=0");

    // each on its own, the instance running
    for (const Plant &p : plants) {
        SCOPED_TRACE(p.name);
        if (!p.byAdmin.isEmpty())
            run(serverAdmin(p.database), p.byAdmin);
        run(remoteSa(p.database), p.plant);
        const StoredResult again = startTheProgram();
        EXPECT_EQ(again.status, StoredResult::Connected) << again.error.toStdString();
        EXPECT_EQ(saRole(), noSuperuser);
        EXPECT_EQ(marked(), QString());
        // the next plant alone
        run(serverAdmin(p.database), p.undo);
        run(serverAdmin(), QStringLiteral("alter role sa nosuperuser"));
        for (const QString &database : {catalogue, own})
            run(serverAdmin(database), QStringLiteral("delete from public.qv_marker"));
    }

    // all of them, the instance started again (a reboot)
    for (const Plant &p : plants) {
        if (!p.byAdmin.isEmpty())
            run(serverAdmin(p.database), p.byAdmin);
        run(remoteSa(p.database), p.plant);
    }
    stopLocalInstance();
    const StoredResult restarted = startTheProgram();
    EXPECT_EQ(restarted.status, StoredResult::Connected) << restarted.error.toStdString();
    EXPECT_EQ(saRole(), noSuperuser);
    EXPECT_EQ(marked(), QString());
}

// An instance an older program left with sa a superuser (with more roles'
// rights) has it demoted at the program's start, running or started again.
TEST_F(LocalInstance, AnOlderProgramsSuperuserLoginIsDemoted)
{
    const StoredResult first = startTheProgram();
    ASSERT_EQ(first.status, StoredResult::Connected) << first.error.toStdString();
    const auto demote = qScopeGuard([] {
        run(serverAdmin(), QStringLiteral("alter role sa nosuperuser nocreaterole;"
                                          " revoke pg_execute_server_program, pg_read_server_files from sa"));
    });
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "started again" : "running");
        run(serverAdmin(), QStringLiteral("alter role sa superuser createrole;"
                                          " grant pg_execute_server_program, pg_read_server_files to sa"));
        ASSERT_EQ(saRole(), QStringLiteral("true=true=2"));
        if (restarted)
            stopLocalInstance();
        const StoredResult again = startTheProgram();
        EXPECT_EQ(again.status, StoredResult::Connected) << again.error.toStdString();
        EXPECT_EQ(saRole(), QStringLiteral("false=false=0"));
        QString state = QStringLiteral("ran");
        try {
            qv::execScript(qv::openPg(QStringLiteral("remote"), remoteSa()),
                           QStringLiteral("copy (select 1) to program 'cat'"));
        } catch (const qv::DbError &e) {
            state = e.sqlState;
        }
        qv::closeConnection(QStringLiteral("remote"));
        EXPECT_EQ(state, QStringLiteral("42501"));
    }
}

// sa changed its own password once (the start-up work gives the
// installation's back) and begins changing it again in a transaction it
// leaves open. The program's next start, by its own path, gives up on that
// lock within its timeout, shows its progress window meanwhile (the window
// never freezes), and reaches the account-set window while sa still holds
// the lock; the start after, the lock gone, does what was left.
TEST_F(LocalInstance, TheNetworkLoginCanNeverHoldTheStart)
{
    startWithAccountSet("_held");
    const auto reachableWith = [](const QString &password) {
        qv::ConnParams p = remoteSa();
        p.password = password;
        bool in = false;
        try {
            in = qv::scalar(qv::openPg(QStringLiteral("sa_probe"), p), QStringLiteral("select 1")).toInt() == 1;
        } catch (const qv::DbError &) {
        }
        qv::closeConnection(QStringLiteral("sa_probe"));
        return in;
    };
    const QString installation = localInstancePassword();
    const QString own = QStringLiteral("changed-by-sa");
    run(remoteSa(), QStringLiteral("alter role sa password '%1'").arg(own));
    const QString held = QStringLiteral("sa_holds");
    const auto letGo = qScopeGuard([&held] { qv::closeConnection(held); });
    qv::ConnParams holder = remoteSa();
    holder.password = own;
    // a start that waits for sa ends when the server ends sa's idle transaction
    holder.settings << QStringLiteral("idle_in_transaction_session_timeout=30000");
    qv::execScript(qv::openPg(held, holder), QStringLiteral("begin; alter role sa password 'changed-again'"));
    const auto stillHeld = [&held] {
        try {
            return qv::scalar(qv::conn(held), QStringLiteral("select pg_current_xact_id_if_assigned() is not null")).toBool();
        } catch (const qv::DbError &) {
            return false;
        }
    };
    ASSERT_TRUE(stillHeld());

    // the program's start: the stored automatic connection, the account-set window next
    Tserver server;
    server.DataSource = localSocketDir();
    server.dlm = QStringLiteral("sa");
    server.dkh = QString::number(localInstancePort());
    storeConnection(server, kModeAutomatic);
    PaintWatch watch;
    const auto startOnce = [&] {
        delete sp_zt_select_frm;
        qv::closeConnection(qv::kConnCatalogue);
        cur_server = Tserver{};
        rec().clear();
        return watch.run([] { choose_first_window(); });
    };
    const qint64 took = startOnce();
    ASSERT_NE(sp_zt_select_frm, nullptr) << rec().texts().join('|').toStdString();
    EXPECT_EQ(sp_server_frm, nullptr) << "the start went on to the account sets";
    EXPECT_TRUE(stillHeld()) << "the start waited until sa let go (" << took << " ms)";
    EXPECT_LT(took, 30000);
    EXPECT_FALSE(watch.steps.isEmpty()) << "no progress window while the start waited";
    EXPECT_FALSE(watch.froze(took)) << watch.ticks << " ticks in " << took << " ms: the window froze";
    EXPECT_TRUE(reachableWith(own)) << "sa's role was left as it was";

    // sa lets go: the next start gives the installation's password back
    qv::closeConnection(held);
    startOnce();
    ASSERT_NE(sp_zt_select_frm, nullptr) << rec().texts().join('|').toStdString();
    EXPECT_TRUE(reachableWith(installation));
    EXPECT_FALSE(reachableWith(own));
}

/// The first account set of this system on the running instance (made
/// when missing), with the automatic connection stored; its name.
static QString firstAccountSetOnTheInstance(const SystemNames &system)
{
    qv::ConnParams local;
    QString error;
    EXPECT_TRUE(startLocalInstance(&local, &error)) << error.toStdString();
    try {
        QSqlDatabase master = qv::openPg(QStringLiteral("local_admin"), local);
        EXPECT_TRUE(ensureFirstAccountSet(master, local, system, {}).ok);
    } catch (const qv::DbError &e) {
        ADD_FAILURE() << e.message.toStdString();
    }
    qv::closeConnection(QStringLiteral("local_admin"));
    Tserver server;
    server.DataSource = localSocketDir();
    server.dlm = QStringLiteral("sa");
    server.dkh = QString::number(localInstancePort());
    storeConnection(server, kModeAutomatic);
    return system.firstAccountSetName();
}

/// sa from another computer takes `lock` in a transaction it leaves open on
/// connection `name` (the server ends it after 10 s: what the old way waited).
static void saHolds(const QString &name, const QString &database, const QString &lock, const qv::ConnParams &sa)
{
    qv::ConnParams holder = sa;
    holder.database = database;
    holder.settings << QStringLiteral("idle_in_transaction_session_timeout=10000");
    qv::execScript(qv::openPg(name, holder), QStringLiteral("begin; ") + lock);
}

/// Whether the session `name` still holds its transaction's locks.
static bool stillHolds(const QString &name)
{
    try {
        return qv::scalar(qv::conn(name), QStringLiteral("select count(*) > 0 from pg_locks where pid = pg_backend_pid()"
                                                         " and locktype = 'relation' and relation > 16384"))
            .toBool();
    } catch (const qv::DbError &) {
        return false; // the server ended sa's transaction: the program waited that long
    }
}

// sa holds, in a transaction it leaves open, a lock the program's own path
// needs: the settings view the start-up work read, the catalogue, the tables
// the login window reads when it opens and at 确定 (a read, a write). The
// start or the login ends within the lock limit while sa still holds it, the
// window painting meanwhile: past the settings the start goes on (the server
// left as it is), past any other lock the program says the database is busy.
TEST_F(LocalInstance, NoLockTheNetworkLoginHoldsFreezesTheStartOrTheLogin)
{
    // the login checks its account set carries this system's name
    SystemNames system = names;
    system.xtmc = QStringLiteral("quorvane");
    setSystemNames(system);
    const QString sjkmc = firstAccountSetOnTheInstance(system);
    const auto ended = qScopeGuard([] {
        delete sp_userenter_frm;
        qv::closeConnection(qv::kConnAccountSet);
    });

    enum class Path { Start, LoginOpens, LoginConfirmed };
    struct Case {
        const char *name;
        bool inAccountSet; ///< the lock is on the account set, else on the catalogue database
        QString lock;
        Path path;
        bool busy; ///< the program says the database is busy, else it goes on
    };
    const Case cases[] = {
        {"the settings view", false, QStringLiteral("lock table pg_catalog.pg_settings in access exclusive mode"),
         Path::Start, false},
        {"the catalogue", false, QStringLiteral("lock table wqx_sp_ztglb in access exclusive mode"), Path::Start, true},
        {"the companies as the login window opens", true,
         QStringLiteral("lock table sp_gsxxb in access exclusive mode"), Path::LoginOpens, true},
        {"the operators at 确定", true, QStringLiteral("lock table sp_czyb in access exclusive mode"),
         Path::LoginConfirmed, true},
        {"the operation log at 确定", true, QStringLiteral("lock table sp_czrzb in share mode"), Path::LoginConfirmed,
         true},
    };
    const QString held = QStringLiteral("sa_holds_a_lock");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        delete sp_userenter_frm;
        delete sp_zt_select_frm;
        delete sp_server_frm;
        qv::closeConnection(qv::kConnAccountSet);
        qv::closeConnection(qv::kConnCatalogue);
        cur_server = Tserver{};
        cur_user = Tsp_user{};
        // the login path starts from the opened account set, its window open for 确定
        if (c.path != Path::Start) {
            const StoredResult started = connectStored();
            ASSERT_EQ(started.status, StoredResult::Connected) << started.error.toStdString();
            ASSERT_TRUE(openAccountSet(cur_server, sjkmc).ok);
            if (c.path == Path::LoginConfirmed)
                showLoginWindow();
        }
        qv::ConnParams holder = remoteSa(c.inAccountSet ? sjkmc : QStringLiteral("postgres"));
        // the old way waited until the server ended sa's idle transaction
        holder.settings << QStringLiteral("idle_in_transaction_session_timeout=10000");
        const auto letGo = qScopeGuard([&held] { qv::closeConnection(held); });
        qv::execScript(qv::openPg(held, holder), QStringLiteral("begin; ") + c.lock);

        rec().clear();
        PaintWatch watch;
        const qint64 took = watch.run([&c] {
            switch (c.path) {
            case Path::Start:
                choose_first_window();
                break;
            case Path::LoginOpens:
                showLoginWindow();
                break;
            case Path::LoginConfirmed:
                child<QLineEdit>(sp_userenter_frm, QStringLiteral("Edit1"))->setText(kAdminOperator);
                sp_userenter_frm->SpeedButton1Click();
                break;
            }
        });
        bool stillHeld = false;
        try {
            stillHeld = qv::scalar(qv::conn(held), QStringLiteral("select count(*) from pg_locks where pid = pg_backend_pid()"
                                                                 " and locktype = 'relation' and mode <> 'AccessShareLock'"))
                            .toInt()
                == 1;
        } catch (const qv::DbError &) {
            // the server ended sa's transaction: the program waited that long
        }
        EXPECT_TRUE(stillHeld) << "it ended only when sa let go (" << took << " ms)";
        EXPECT_LT(took, qv::kReadLockTimeoutMs + 30000); // bounded: sa holds it until the test lets go
        EXPECT_FALSE(watch.froze(took)) << watch.ticks << " ticks in " << took << " ms: the window froze";
        EXPECT_EQ(watch.steps.contains(kStepWaitForTables), c.busy) << "the progress window names the wait while it lasts";
        EXPECT_EQ(rec().texts(), c.busy ? QStringList{kMsgDatabaseBusy} : QStringList{})
            << rec().texts().join('|').toStdString();
        switch (c.path) {
        case Path::Start:
            // past the settings to the account sets; past the catalogue to the connection window
            EXPECT_EQ(sp_zt_select_frm != nullptr, !c.busy);
            EXPECT_EQ(sp_server_frm != nullptr, c.busy);
            break;
        case Path::LoginOpens:
            ASSERT_NE(sp_userenter_frm, nullptr);
            EXPECT_EQ(child<QComboBox>(sp_userenter_frm, QStringLiteral("ComboBox1"))->count(), 0);
            // sa lets go: 确定 reads what the opening could not, and logs in
            qv::closeConnection(held);
            rec().clear();
            sp_userenter_frm->SpeedButton1Click();
            EXPECT_EQ(rec().texts(), QStringList{}) << rec().texts().join('|').toStdString();
            EXPECT_EQ(cur_user.czybh, kAdminOperator);
            break;
        case Path::LoginConfirmed:
            ASSERT_NE(sp_userenter_frm, nullptr);
            EXPECT_EQ(cur_user.czybh, QString()) << "nobody logged in";
            break;
        }
    }
}

// sa holds, in a transaction it leaves open, the catalogue the connection
// window's 连接 reads: 自动连接 and the network page give up within the lock
// limit with the busy message while sa still holds it, the window painting
// meanwhile; once sa lets go, 连接 goes through.
TEST_F(LocalInstance, NoLockTheNetworkLoginHoldsFreezesTheConnectionWindow)
{
    firstAccountSetOnTheInstance(names);
    struct Case {
        const char *name;
        ServerChoice choice;
    };
    const Case cases[] = {
        {"自动连接", {kModeAutomatic, {}, {}, {}, {}, {}, true}},
        {"the network page", {kModeOtherComputer, QStringLiteral("127.0.0.1"), QStringLiteral("sa"),
                              localInstancePassword(), QString::number(localInstancePort()), {}, false}},
    };
    const QString held = QStringLiteral("sa_holds_the_catalogue");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qv::closeConnection(qv::kConnCatalogue);
        const auto letGo = qScopeGuard([&held] { qv::closeConnection(held); });
        saHolds(held, QStringLiteral("postgres"), QStringLiteral("lock table wqx_sp_ztglb in access exclusive mode"),
                remoteSa());
        MasterConnection r;
        PaintWatch watch;
        const qint64 took = watch.run([&] { r = connectMaster(c.choice, {}, names); });
        EXPECT_TRUE(stillHolds(held)) << "it ended only when sa let go (" << took << " ms)";
        EXPECT_LT(took, qv::kLockTimeoutMs + 30000); // bounded: sa holds it until the test lets go
        EXPECT_FALSE(watch.froze(took)) << watch.ticks << " ticks in " << took << " ms: the window froze";
        EXPECT_FALSE(r.outcome.ok);
        EXPECT_EQ(r.outcome.message, kMsgDatabaseBusy);

        qv::closeConnection(held);
        r = connectMaster(c.choice, {}, names);
        EXPECT_TRUE(r.outcome.ok) << r.outcome.message.toStdString();
    }
    qv::closeConnection(qv::kConnCatalogue);
}

// An upgrade of the program brings the account set up to date as it is
// opened, in one transaction. sa holds a table the upgrade changes (an open
// list's read lock is enough for an alter table): the opening gives up
// within the lock limit with the busy message, and nothing of the upgrade
// stays, not even what it did before it met the lock; once sa lets go the
// same opening applies it whole.
TEST_F(LocalInstance, AnUpgradeMeetingALockGivesUpWholeWithinTheLimit)
{
    const QString sjkmc = firstAccountSetOnTheInstance(names);
    // the shipped scripts and one an upgrade of the program brings
    const QString scripts = qvtest::tempDir() + QStringLiteral("/upgrade");
    ASSERT_TRUE(QDir().mkpath(scripts));
    const QDir shipped(qv::scriptsDir());
    for (const QString &f : shipped.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        ASSERT_TRUE(QFile::link(shipped.filePath(f), scripts + QLatin1Char('/') + f)) << f.toStdString();
    {
        QFile upgrade(scripts + QStringLiteral("/9999_upgrade_probe.sql"));
        ASSERT_TRUE(upgrade.open(QIODevice::WriteOnly));
        upgrade.write("create table qv_upgrade_probe (id integer);\n"
                      "alter table sp_spb add column qv_upgrade_column integer;\n");
    }
    const auto upgraded = [&sjkmc] {
        const QStringList rows = qvtest::rowsOf(
            qv::openPg(QStringLiteral("local_probe"), serverAdmin(sjkmc)),
            QStringLiteral("select to_regclass('qv_upgrade_probe') is not null,"
                           " exists (select 1 from information_schema.columns where table_name = 'sp_spb'"
                           " and column_name = 'qv_upgrade_column'),"
                           " exists (select 1 from qv_schema_scripts where script = '9999_upgrade_probe.sql')"));
        qv::closeConnection(QStringLiteral("local_probe"));
        return rows.join(QLatin1Char('|'));
    };
    ASSERT_EQ(upgraded(), QStringLiteral("false=false=false"));

    const StoredResult started = connectStored();
    ASSERT_EQ(started.status, StoredResult::Connected) << started.error.toStdString();
    const QString held = QStringLiteral("sa_reads_the_goods");
    const auto letGo = qScopeGuard([&held] {
        qv::closeConnection(held);
        qv::closeConnection(qv::kConnAccountSet);
    });
    saHolds(held, sjkmc, QStringLiteral("lock table sp_spb in access share mode"), remoteSa());
    QElapsedTimer clock;
    clock.start();
    const Outcome opened = openAccountSet(cur_server, sjkmc, scripts);
    const qint64 took = clock.elapsed();
    EXPECT_TRUE(stillHolds(held)) << "it ended only when sa let go (" << took << " ms)";
    EXPECT_LT(took, qv::kLockTimeoutMs + 30000); // bounded: sa holds it until the test lets go
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.message, kMsgDatabaseBusy);
    EXPECT_EQ(upgraded(), QStringLiteral("false=false=false")) << "the upgrade was rolled back whole";

    qv::closeConnection(held);
    const Outcome again = openAccountSet(cur_server, sjkmc, scripts);
    EXPECT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_EQ(upgraded(), QStringLiteral("true=true=true"));
    // the suite's other tests open the account set with the shipped scripts
    run(serverAdmin(sjkmc), QStringLiteral("drop table qv_upgrade_probe; alter table sp_spb drop column qv_upgrade_column;"
                                           " delete from qv_schema_scripts where script = '9999_upgrade_probe.sql'"));
}

// The shell that starts the program may carry libpq's variables: an
// address that would take the socket login to the network, a service file
// naming another server, a TLS mode, a peer, settings. The start-up login
// stays on the instance's socket all the same; the variables the program
// clears at its start (clearLibpqEnvironment, main's first step) are gone,
// so the server's session settings are its own too.
TEST_F(LocalInstance, LibpqsEnvironmentChangesNoConnection)
{
    const StoredResult first = startTheProgram();
    ASSERT_EQ(first.status, StoredResult::Connected) << first.error.toStdString();
    const QString serviceFile = qvtest::tempDir() + QStringLiteral("/pg_service.conf");
    {
        QFile f(serviceFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[elsewhere]\nhost=127.0.0.1\nhostaddr=127.0.0.1\nport=%1\nsslmode=disable\n")
                    .arg(localInstancePort())
                    .toUtf8());
    }
    using Vars = QList<QPair<const char *, QString>>;
    struct Case {
        const char *name;
        Vars vars;
        bool clearedAtStart; ///< the program's start cleared them first
    };
    const Case cases[] = {
        {"PGHOSTADDR", {{"PGHOSTADDR", QStringLiteral("127.0.0.1")}}, false},
        {"a service file", {{"PGSERVICE", QStringLiteral("elsewhere")}, {"PGSERVICEFILE", serviceFile}}, false},
        {"TLS mode, peer, password, options",
         {{"PGSSLMODE", QStringLiteral("disable")},
          {"PGREQUIREPEER", QStringLiteral("nobody")},
          {"PGPASSWORD", QStringLiteral("guess")},
          {"PGGSSENCMODE", QStringLiteral("require")},
          {"PGTARGETSESSIONATTRS", QStringLiteral("standby")}},
         false},
        {"all of them and the session's settings, cleared at the start",
         {{"PGHOSTADDR", QStringLiteral("127.0.0.1")},
          {"PGSERVICE", QStringLiteral("elsewhere")},
          {"PGSERVICEFILE", serviceFile},
          {"PGTZ", QStringLiteral("America/New_York")},
          {"PGDATESTYLE", QStringLiteral("SQL, DMY")},
          {"PGOPTIONS", QStringLiteral("-c lock_timeout=0")}},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &[name, value] : c.vars)
            qputenv(name, value.toLocal8Bit());
        const auto unset = qScopeGuard([&c] {
            for (const auto &[name, value] : c.vars)
                qunsetenv(name);
        });
        if (c.clearedAtStart) {
            QStringList expected;
            for (const auto &[name, value] : c.vars)
                expected << QString::fromLatin1(name);
            QStringList cleared = qv::clearLibpqEnvironment();
            cleared.sort();
            expected.sort();
            EXPECT_EQ(cleared, expected);
            for (const auto &[name, value] : c.vars)
                EXPECT_FALSE(qEnvironmentVariableIsSet(name)) << name;
        }
        const StoredResult r = connectAsTheProgramStarts();
        ASSERT_EQ(r.status, StoredResult::Connected) << r.error.toStdString();
        const QStringList session = qvtest::rowsOf(
            qv::conn(qv::kConnCatalogue),
            QStringLiteral("select inet_client_addr() is null, current_user, current_setting('lock_timeout')"));
        EXPECT_EQ(session, QStringList{QStringLiteral("true=sa=3s")}) << "on the socket, as sa, with the lock limit";
        if (c.clearedAtStart) {
            const QStringList settings = qvtest::rowsOf(
                qv::conn(qv::kConnCatalogue), QStringLiteral("select current_setting('TimeZone') <> 'America/New_York',"
                                                             " current_setting('DateStyle') like 'ISO%'"));
            EXPECT_EQ(settings, QStringList{QStringLiteral("true=true")});
        }
        qv::closeConnection(qv::kConnCatalogue);
    }
}

// The port kept beside the instance is its owner's alone, as the files of
// the data folder are, also where an older program left it open to others.
TEST_F(LocalInstance, TheKeptPortIsItsOwnersAlone)
{
    const mode_t umask = ::umask(022);
    const auto restore = qScopeGuard([umask] { ::umask(umask); });
    const QString file = qv::LocalCluster::keptPortFile(localInstanceDir());
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "an older program's file" : "a new file");
        if (older)
            ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                        | QFile::ReadOther));
        else
            QFile::remove(file);
        const StoredResult r = startTheProgram();
        ASSERT_EQ(r.status, StoredResult::Connected) << r.error.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// Other computers come in over TLS alone: a login that will not encrypt is
// refused, whatever its password.
TEST_F(LocalInstance, TheNetworkLoginComesInOverTlsAlone)
{
    const StoredResult started = startTheProgram();
    ASSERT_EQ(started.status, StoredResult::Connected) << started.error.toStdString();
    struct Case {
        const char *sslmode;
        const char *said;
    };
    const Case cases[] = {
        {"disable", "refused"}, {"allow", "encrypted"}, {"prefer", "encrypted"}, {"require", "encrypted"}};
    for (const Case &c : cases)
        EXPECT_EQ(saOverTheNetwork(c.sslmode), QLatin1String(c.said)) << c.sslmode;
}

// An instance an older program started without TLS (taking sa's password
// in clear) takes TLS up at the program's start without its server being
// started again; while no certificate can be made (no openssl) it admits
// no network login at all, and the connection window says so.
TEST_F(LocalInstance, AnOlderInstanceWithoutTlsIsEncryptedWithoutARestart)
{
    const StoredResult first = startTheProgram();
    ASSERT_EQ(first.status, StoredResult::Connected) << first.error.toStdString();
    // the server an older program left running: no certificate, no ssl, clear-text password rules
    run(serverAdmin(), QStringLiteral("alter system reset ssl"));
    stopLocalInstance();
    const QString data = localInstanceDir() + QStringLiteral("/data");
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("/server.key")));
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("/server.crt")));
    const QString hbaFile = data + QStringLiteral("/pg_hba.conf");
    {
        QFile hba(hbaFile);
        ASSERT_TRUE(hba.open(QIODevice::WriteOnly | QIODevice::Truncate));
        hba.write("local all all trust\n\n# other computers: the network login alone, with its password\n"
                  "host all sa 0.0.0.0/0 scram-sha-256\nhost all sa ::/0 scram-sha-256\n");
    }
    ASSERT_TRUE(startAsAnOlderProgram());
    const qint64 pid = serverPid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(saOverTheNetwork("prefer"), QStringLiteral("in clear"));
    const auto rules = [&] {
        QFile hba(hbaFile);
        return hba.open(QIODevice::ReadOnly) ? QString::fromUtf8(hba.readAll()) : QString();
    };

    // no openssl to make the certificate with: no network login at all
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    qputenv("PATH", qvtest::tempDir().toLocal8Bit());
    StoredResult again = startTheProgram();
    EXPECT_EQ(again.status, StoredResult::Connected) << again.error.toStdString();
    EXPECT_EQ(serverPid(), pid);
    EXPECT_FALSE(rules().contains(QStringLiteral("host"))) << rules().toStdString();
    EXPECT_EQ(saOverTheNetworkSettled("prefer", QStringLiteral("refused")), QStringLiteral("refused"));
    EXPECT_TRUE(sharingNote().contains(QStringLiteral("没有加密证书"))) << sharingNote().toStdString();

    // with it: TLS by a reload, the same server
    qputenv("PATH", path);
    again = startTheProgram();
    EXPECT_EQ(again.status, StoredResult::Connected) << again.error.toStdString();
    EXPECT_EQ(serverPid(), pid);
    EXPECT_TRUE(rules().endsWith(QStringLiteral("hostssl all sa 0.0.0.0/0 scram-sha-256\n"
                                                "hostssl all sa ::/0 scram-sha-256\n")))
        << rules().toStdString();
    EXPECT_EQ(saOverTheNetworkSettled("prefer", QStringLiteral("encrypted")), QStringLiteral("encrypted"));
    EXPECT_EQ(saOverTheNetwork("disable"), QStringLiteral("refused"));
    EXPECT_TRUE(sharingNote().contains(QStringLiteral("登录名 sa,登录名密码"))) << sharingNote().toStdString();
}

// A server this program started while no certificate could be made was told
// "ssl off" on its command line, which no reload changes: once the
// certificate is made it is started again, encrypted.
TEST_F(LocalInstance, AServerStartedWithoutACertificateIsEncryptedOnceItHasOne)
{
    const StoredResult first = startTheProgram();
    ASSERT_EQ(first.status, StoredResult::Connected) << first.error.toStdString();
    stopLocalInstance();
    const QString data = localInstanceDir() + QStringLiteral("/data");
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("/server.key")));
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("/server.crt")));
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    qputenv("PATH", qvtest::tempDir().toLocal8Bit());
    StoredResult again = startTheProgram();
    EXPECT_EQ(again.status, StoredResult::Connected) << again.error.toStdString();
    const qint64 pid = serverPid();
    EXPECT_EQ(saOverTheNetwork("prefer"), QStringLiteral("refused"));

    qputenv("PATH", path);
    again = startTheProgram();
    EXPECT_EQ(again.status, StoredResult::Connected) << again.error.toStdString();
    EXPECT_NE(serverPid(), pid);
    EXPECT_EQ(saOverTheNetwork("prefer"), QStringLiteral("encrypted"));
    EXPECT_EQ(saOverTheNetwork("disable"), QStringLiteral("refused"));
}

// On this computer the manual mode names the instance by its socket file: the
// connection starts it when it is down, reaches it there, and the stored
// connection starts it again on the next start.
TEST_F(LocalInstance, TheManualModeReachesTheInstanceByItsSocket)
{
    startWithAccountSet("_own");
    stopLocalInstance();

    showConnectionWindow();
    Tsp_server_frm *w = sp_server_frm;
    auto *instances = child<QComboBox>(w, QStringLiteral("ComboBox1"));
    ASSERT_EQ(instances->itemText(0), localInstanceSocket());
    child<QRadioButton>(w, QStringLiteral("RadioButton2"))->click();
    instances->setEditText(localInstanceSocket());
    w->SpeedButton1Click();
    qvtest::pump();
    EXPECT_EQ(sp_server_frm, nullptr) << rec().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(kRegMode), kModeManualLocal);
    EXPECT_EQ(stored(kRegDataSource), localInstanceSocket());
    EXPECT_EQ(stored(kRegPort), QString::number(localInstancePort()));
    EXPECT_EQ(stored(kRegServerUser), qv::LocalCluster::serverSystemUser());
    qv::closeConnection(qv::kConnCatalogue);

    // whatever user was stored with it, the instance's own is required
    qv::Registry(names.registryKey()).writeString(kRegServerUser, QStringLiteral("nobody"));
    stopLocalInstance();
    const StoredResult again = connectStored();
    EXPECT_EQ(again.status, StoredResult::Connected) << again.error.toStdString();
    EXPECT_EQ(cur_server.serverUser, qv::LocalCluster::serverSystemUser());
    qv::exec(qv::conn(qv::kConnCatalogue), QStringLiteral("delete from wqx_sp_ztglb where yycx = :x"),
             {{"x", names.xtmc}});
}

// An instance made and left running by an older program (no network rules,
// no sa, listening on no address, no password file, every database and
// table the server's own login's) is brought up to this when the program
// starts it, with its data.
TEST_F(LocalInstance, AnOlderProgramsInstanceIsBroughtUpToDate)
{
    qv::ConnParams local;
    QString error;
    ASSERT_TRUE(startLocalInstance(&local, &error)) << error.toStdString();
    {
        QSqlDatabase db = qv::openPg(QStringLiteral("older"), serverAdmin());
        qv::execScript(db, QStringLiteral("drop database if exists qv_older"));
        // what sa owns goes back to the server's login, in every database
        QStringList databases;
        QSqlQuery q = qv::exec(db, QStringLiteral("select datname from pg_database where datallowconn"));
        while (q.next())
            databases << q.value(0).toString();
        for (const QString &database : databases) {
            qv::execScript(qv::openPg(QStringLiteral("older_each"), serverAdmin(database)),
                           QStringLiteral("reassign owned by sa to postgres; drop owned by sa"));
            qv::closeConnection(QStringLiteral("older_each"));
        }
        for (const char *sql : {"drop role sa", "create database qv_older"})
            qv::execScript(db, QString::fromLatin1(sql));
        qv::execScript(qv::openPg(QStringLiteral("older_each"), serverAdmin(QStringLiteral("qv_older"))),
                       QStringLiteral("create table t (id bigint generated by default as identity, a text);"
                                      "create function f() returns integer language sql as 'select 1'"));
        qv::closeConnection(QStringLiteral("older_each"));
    }
    qv::closeConnection(QStringLiteral("older"));
    stopLocalInstance();
    const QString hbaFile = localInstanceDir() + QStringLiteral("/data/pg_hba.conf");
    {
        QFile hba(hbaFile);
        ASSERT_TRUE(hba.open(QIODevice::WriteOnly | QIODevice::Truncate));
        hba.write("local all all trust\nhost all all 127.0.0.1/32 trust\nhost all all ::1/128 trust\n");
    }
    ASSERT_TRUE(QFile::remove(localInstancePasswordFile()));
    // nor a certificate
    const QString key = localInstanceDir() + QStringLiteral("/data/server.key");
    ASSERT_TRUE(QFile::remove(key));
    ASSERT_TRUE(QFile::remove(localInstanceDir() + QStringLiteral("/data/server.crt")));
    qv::LocalCluster older(localInstanceDir(), localInstancePort());
    if (localSocketDir() != localInstanceDir())
        older.setSocketDir(localSocketDir());
    older.setThrowAway(true);
    ASSERT_TRUE(older.start()) << older.error().toStdString();

    ASSERT_TRUE(startLocalInstance(&local, &error)) << error.toStdString();
    const QString password = localInstancePassword();
    ASSERT_EQ(password.size(), 16);
    QFile hba(hbaFile);
    ASSERT_TRUE(hba.open(QIODevice::ReadOnly));
    const QString rules = QString::fromUtf8(hba.readAll());
    EXPECT_TRUE(rules.startsWith(QStringLiteral("local all all trust\n"))) << rules.toStdString();
    EXPECT_FALSE(rules.contains(QStringLiteral("trust\nhost"))) << rules.toStdString();
    EXPECT_TRUE(rules.contains(QStringLiteral("hostssl all sa 0.0.0.0/0 scram-sha-256"))) << rules.toStdString();

    // sa is no superuser now, owns the database and what it holds, and its
    // connection is encrypted with the certificate made for the instance
    EXPECT_EQ(QFile::permissions(key) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    try {
        QSqlDatabase db = qv::openPg(QStringLiteral("remote"), remoteSa(QStringLiteral("qv_older")));
        EXPECT_EQ(qv::scalar(db, QStringLiteral("select current_database()")).toString(), QStringLiteral("qv_older"));
        EXPECT_EQ(qv::scalar(db, QStringLiteral("select ssl from pg_stat_ssl where pid = pg_backend_pid()")).toString(),
                  QStringLiteral("true"));
        EXPECT_EQ(qvtest::rowsOf(db, QStringLiteral("select rolsuper, rolcreatedb, rolcreaterole from pg_roles"
                                                     " where rolname = current_user")),
                  QStringList{QStringLiteral("false=true=false")});
        qv::execScript(db, QStringLiteral("alter table t add column b text; insert into t (a) values ('x');"
                                          "create or replace function f() returns integer language sql as 'select 2'"));
        EXPECT_EQ(qv::scalar(db, QStringLiteral("select f() + count(*) from t")).toInt(), 3);
        EXPECT_EQ(qv::scalar(db, QStringLiteral("select pg_get_userbyid(datdba) from pg_database"
                                                " where datname = current_database()"))
                      .toString(),
                  QStringLiteral("sa"));
    } catch (const qv::DbError &e) {
        ADD_FAILURE() << e.message.toStdString();
    }
    qv::closeConnection(QStringLiteral("remote"));
    {
        QSqlDatabase db = qv::openPg(QStringLiteral("older"), local);
        qv::exec(db, QStringLiteral("drop database qv_older"));
    }
    qv::closeConnection(QStringLiteral("older"));
}

TEST_F(LocalInstance, WrongPasswordIsRefusedWithTheModesMessage)
{
    qv::ConnParams local;
    QString error;
    ASSERT_TRUE(startLocalInstance(&local, &error)) << error.toStdString();
    const qv::ConnParams admin = serverAdmin();
    {
        QSqlDatabase a = qv::openPg(QStringLiteral("local_admin"), admin);
        qv::execScript(a, QStringLiteral("drop role if exists qv_pwtest; create role qv_pwtest login password 'Right-pw1'"));
        createCatalogue(a);
        catalogueAccountSet(a, {names.xtmc + QStringLiteral("_set"), QStringLiteral("账套"), names.xtmc, names.xtbb,
                                QString()});
        // this role must give its password, even on the socket that trusts everyone else,
        // and comes in over TLS as the network login does
        QFile hba(localInstanceDir() + QStringLiteral("/data/pg_hba.conf"));
        ASSERT_TRUE(hba.open(QIODevice::ReadOnly));
        const QByteArray rules = hba.readAll();
        hba.close();
        if (!rules.startsWith("local all qv_pwtest")) {
            ASSERT_TRUE(hba.open(QIODevice::WriteOnly | QIODevice::Truncate));
            hba.write("local all qv_pwtest scram-sha-256\nhostssl all qv_pwtest 127.0.0.1/32 scram-sha-256\n" + rules);
            hba.close();
        }
        qv::exec(a, QStringLiteral("select pg_reload_conf()"));
    }
    qv::closeConnection(QStringLiteral("local_admin"));

    // the reload is asynchronous: wait until the server asks for the password
    qv::ConnParams probe = admin;
    probe.user = QStringLiteral("qv_pwtest");
    probe.password = QStringLiteral("wrong");
    QElapsedTimer t;
    t.start();
    bool refused = false;
    while (!refused && t.elapsed() < 30000) {
        try {
            qv::openPg(QStringLiteral("probe"), probe);
            QThread::msleep(20);
        } catch (const qv::DbError &) {
            refused = true;
        }
        qv::closeConnection(QStringLiteral("probe"));
    }
    ASSERT_TRUE(refused);

    // the "other computer" page, on this computer's address and the instance's port
    showConnectionWindow();
    Tsp_server_frm *w = sp_server_frm;
    child<QTabWidget>(w, QStringLiteral("PageControl1"))->setCurrentIndex(1);
    child<QLineEdit>(w, QStringLiteral("Edit2"))->setText(QStringLiteral("127.0.0.1"));
    child<QLineEdit>(w, QStringLiteral("Edit3"))->setText(QString::number(admin.port));
    child<QLineEdit>(w, QStringLiteral("Edit21"))->setText(QStringLiteral("qv_pwtest"));
    child<QLineEdit>(w, QStringLiteral("Edit4"))->setText(QStringLiteral("wrong"));
    rec().clear();
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("连接失败,请输入正确的数据,确保与其它电脑的网络是连通的!")});
    child<QLineEdit>(w, QStringLiteral("Edit4"))->setText(QStringLiteral("Right-pw1"));
    rec().clear();
    w->SpeedButton1Click();
    qvtest::pump();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(kRegLogin), QStringLiteral("qv_pwtest"));
    EXPECT_EQ(stored(kRegPassword), logintest::scrambled(QStringLiteral("Right-pw1")));
    EXPECT_FALSE(logintest::registryBytes().contains("Right-pw1"));
}

// With 自动连接 selected on the first page (as the window opens), a
// connection through the second page to this computer's address and port
// starts the instance made here when it is down (after a reboot); with
// 手动连接 selected it starts nothing.
TEST_F(LocalInstance, TheSecondPageStartsTheInstanceMadeHere)
{
    startWithAccountSet("_page2");
    const QString password = localInstancePassword();
    struct Case {
        const char *mode;
        bool automatic;
        QStringList texts;
    };
    const Case cases[] = {
        {"手动连接 selected", false, {QStringLiteral("连接失败,请输入正确的数据,确保与其它电脑的网络是连通的!")}},
        {"自动连接 selected", true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        qv::closeConnection(qv::kConnCatalogue);
        stopLocalInstance();
        ASSERT_FALSE(qv::LocalCluster(localInstanceDir()).isRunning());
        showConnectionWindow();
        Tsp_server_frm *w = sp_server_frm;
        if (!c.automatic)
            child<QRadioButton>(w, QStringLiteral("RadioButton2"))->click();
        child<QTabWidget>(w, QStringLiteral("PageControl1"))->setCurrentIndex(1);
        child<QLineEdit>(w, QStringLiteral("Edit2"))->setText(QStringLiteral("127.0.0.1"));
        child<QLineEdit>(w, QStringLiteral("Edit3"))->setText(QString::number(localInstancePort()));
        child<QLineEdit>(w, QStringLiteral("Edit21"))->setText(QStringLiteral("sa"));
        child<QLineEdit>(w, QStringLiteral("Edit4"))->setText(password);
        rec().clear();
        w->SpeedButton1Click();
        qvtest::pump();
        EXPECT_EQ(rec().texts(), c.texts);
        EXPECT_EQ(qv::LocalCluster(localInstanceDir()).isRunning(), c.automatic);
        EXPECT_EQ(sp_server_frm == nullptr, c.automatic);
        if (c.automatic) {
            EXPECT_EQ(stored(kRegMode), kModeOtherComputer);
            EXPECT_EQ(stored(kRegDataSource), QStringLiteral("127.0.0.1"));
            EXPECT_EQ(stored(kRegPort), QString::number(localInstancePort()));
            // encrypted, the password proven by SCRAM bound to the TLS channel (required, so it was);
            // and so the stored connection reconnects
            for (int start = 0; start < 2; ++start) {
                QSqlDatabase master = qv::conn(qv::kConnCatalogue);
                EXPECT_TRUE(master.connectOptions().contains(QStringLiteral("channel_binding=require")));
                EXPECT_EQ(qv::scalar(master, QStringLiteral("select ssl from pg_stat_ssl where pid = pg_backend_pid()"))
                              .toString(),
                          QStringLiteral("true"));
                master = QSqlDatabase();
                qv::closeConnection(qv::kConnCatalogue);
                const StoredResult again = connectStored();
                ASSERT_EQ(again.status, StoredResult::Connected) << again.error.toStdString();
            }
        } else {
            delete sp_server_frm;
        }
    }
    qv::exec(qv::conn(qv::kConnCatalogue), QStringLiteral("delete from wqx_sp_ztglb where yycx = :x"),
             {{"x", names.xtmc}});
}

// What a file of root's is: its bytes, mode, owner and last change.
struct RootFileState {
    QByteArray bytes;
    mode_t mode = 0;
    uid_t uid = 0;
    qint64 changed = 0;
    bool operator==(const RootFileState &) const = default;
};

RootFileState rootFileState(const QString &file)
{
    RootFileState state;
    struct stat st {};
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return state;
    state.mode = st.st_mode;
    state.uid = st.st_uid;
    state.changed = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        state.bytes = f.readAll();
    return state;
}

// A symbolic link at `link` to `target` in place of the file there, made as
// the server's user would make it.
void plantLink(const QString &target, const QString &link)
{
    QFile::remove(link);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0) << link.toStdString();
    if (qv::LocalCluster::runningAsRoot())
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), ::getpwnam("postgres")->pw_uid, ::getpwnam("postgres")->pw_gid), 0);
}

// The instance's folder belongs to the server's user (postgres when the
// program runs as root), who may put a link wherever the program reads or
// writes there: at every start the program reaches nothing through one. Each
// link points at a file of this user's that the server's user cannot read,
// holding bytes that would show (as the kept port, or in the start's error)
// were the link followed. The file stays as it was, nothing of it is told, and
// the program starts, or refuses saying which file it found so.
TEST_F(LocalInstance, ALinkInTheInstanceFolderIsNeverFollowed)
{
    qv::ConnParams local;
    QString error;
    ASSERT_TRUE(startLocalInstance(&local, &error)) << error.toStdString();
    const QString dir = localInstanceDir();
    const int port = localInstancePort();

    // an older program kept the port inside the folder: it still counts until the port is kept beside it
    ASSERT_TRUE(QFile::remove(qv::LocalCluster::keptPortFile(dir)));
    {
        QFile older(dir + QStringLiteral("/port"));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write(QByteArray::number(port + 1) + '\n');
    }
    EXPECT_EQ(localInstancePort(), port + 1);
    ASSERT_TRUE(startLocalInstance(&local, &error)) << error.toStdString();
    EXPECT_EQ(localInstancePort(), port); // the running server's, kept beside the folder now
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/port")));

    const QString secrets = qvtest::tempDir(); // this user's alone
    const QString target = secrets + QStringLiteral("/target");
    const QString targetFolder = secrets + QStringLiteral("/folder");
    const QStringList targets{target, targetFolder + QStringLiteral("/pg_hba.conf")};
    // each case meets the files as they were made
    auto makeTargets = [&targets] {
        for (const QString &file : targets) {
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile::remove(file);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("4242\nnobody else's line\n");
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        }
    };
    const QString data = dir + QStringLiteral("/data");
    const QString realOpenssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    const QByteArray path = qgetenv("PATH");
    const QString tools = qvtest::tempDir();
    ASSERT_EQ(::chmod(QFile::encodeName(tools).constData(), 0755), 0);

    struct Case {
        const char *place;   // the link, in the instance's folder
        bool serverDown;     // the start that meets it starts the server
        bool starts;         // else the start is refused, its error naming `refusal`
        const char *refusal;
        std::function<void()> plant, restore;
    };
    auto aside = [&](const QString &file) {
        return [=] { ASSERT_EQ(::rename(QFile::encodeName(file).constData(), QFile::encodeName(file + ".aside").constData()), 0); };
    };
    auto back = [&](const QString &file) {
        return [=] {
            QFile::remove(file);
            ASSERT_EQ(::rename(QFile::encodeName(file + ".aside").constData(), QFile::encodeName(file).constData()), 0);
        };
    };
    const Case cases[] = {
        {"port", false, true, "",
         [&] {
             QFile::remove(qv::LocalCluster::keptPortFile(dir));
             plantLink(target, dir + QStringLiteral("/port"));
             EXPECT_NE(localInstancePort(), 4242);
         },
         [&] { QFile::remove(dir + QStringLiteral("/port")); }},
        {"data/pg_hba.conf", false, false, "/data/pg_hba.conf is a link, not followed",
         [&] {
             aside(data + QStringLiteral("/pg_hba.conf"))();
             plantLink(target, data + QStringLiteral("/pg_hba.conf"));
         },
         back(data + QStringLiteral("/pg_hba.conf"))},
        {"data", false, false, "/data is a link, not followed",
         [&] {
             aside(data)();
             plantLink(targetFolder, data);
         },
         back(data)},
        {"data/server.key", false, true, "",
         [&] {
             QFile::remove(data + QStringLiteral("/server.key"));
             plantLink(target, data + QStringLiteral("/server.key"));
         },
         [] {}},
        // the key turns into a link while the certificate is made
        {"data/server.key, once made", false, true, "",
         [&] {
             QFile::remove(data + QStringLiteral("/server.crt"));
             const QString script = tools + QStringLiteral("/openssl");
             QFile f(script);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QStringLiteral("#!/bin/sh\n\"%1\" \"$@\" || exit 1\nkey=\nprevious=\n"
                                    "for a in \"$@\"; do [ \"$previous\" = -keyout ] && key=\"$a\"; previous=\"$a\"; done\n"
                                    "rm -f \"$key\" && ln -s \"%2\" \"$key\"\n")
                         .arg(realOpenssl, target)
                         .toUtf8());
             f.close();
             ASSERT_EQ(::chmod(QFile::encodeName(script).constData(), 0755), 0);
             qputenv("PATH", QFile::encodeName(tools) + ':' + path);
         },
         [&] { qputenv("PATH", path); }},
        {"server.log", true, true, "", [&] { plantLink(target, dir + QStringLiteral("/server.log")); }, [] {}},
        {"data/postmaster.pid", true, false, "could not open lock file \"postmaster.pid\"",
         [&] { plantLink(target, data + QStringLiteral("/postmaster.pid")); },
         [&] { QFile::remove(data + QStringLiteral("/postmaster.pid")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.place);
        makeTargets();
        std::vector<RootFileState> before;
        for (const QString &file : targets)
            before.push_back(rootFileState(file));
        qv::closeConnection(qv::kConnCatalogue);
        if (c.serverDown)
            stopLocalInstance();
        c.plant();
        error.clear();
        const bool started = startLocalInstance(&local, &error);
        c.restore();
        EXPECT_EQ(started, c.starts) << error.toStdString();
        if (!c.starts)
            EXPECT_TRUE(error.contains(QLatin1String(c.refusal))) << error.toStdString();
        EXPECT_FALSE(error.contains(QLatin1String("nobody else's"))) << error.toStdString();
        for (qsizetype i = 0; i < targets.size(); ++i)
            EXPECT_TRUE(rootFileState(targets.at(i)) == before.at(size_t(i))) << targets.at(i).toStdString();
        // whatever the link did, the next start serves again, on the port it kept
        ASSERT_TRUE(startLocalInstance(&local, &error)) << error.toStdString();
        EXPECT_EQ(localInstancePort(), port);
    }
}

} // namespace

namespace {

using namespace qv::login;
using qvtest::child;

/// A data folder of its own, where the program never ran, and other programs
/// holding ports the automatic instance would take.
class PortTaken : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp(); // a fresh data folder
        m_parent = std::make_unique<logintest::InstanceParentFolder>();
        setLocalInstanceThrowAway(true);
    }
    void TearDown() override
    {
        m_others.clear();
        qv::closeConnection(qv::kConnCatalogue);
        qv::closeConnection(qv::kConnAccountSet);
        qvtest::removeLocalInstance();
        m_parent.reset();
        setLocalInstanceThrowAway(false);
        UiTest::TearDown();
    }
    /// Another program listens on every address at `count` ports from `first`
    /// (a port someone else holds already is taken as well).
    void takePorts(int first, int count)
    {
        for (int port = first; port < first + count; ++port) {
            auto server = std::make_unique<QTcpServer>();
            if (server->listen(QHostAddress::Any, quint16(port)))
                m_others.push_back(std::move(server));
            ASSERT_FALSE(qv::LocalCluster::tcpPortFree(port)) << port;
        }
    }
    void freePorts() { m_others.clear(); }
    /// Another computer's login as sa at this computer's address and `port`.
    static bool reachable(int port)
    {
        qv::ConnParams remote;
        remote.host = QStringLiteral("127.0.0.1");
        remote.port = port;
        remote.user = QStringLiteral("sa");
        remote.password = localInstancePassword();
        remote.database = QStringLiteral("postgres");
        bool in = false;
        try {
            in = qv::scalar(qv::openPg(QStringLiteral("remote"), remote), QStringLiteral("select 1")).toInt() == 1;
        } catch (const qv::DbError &) {
        }
        qv::closeConnection(QStringLiteral("remote"));
        return in;
    }
    QString stored(const QString &name) { return qv::Registry(guard.names.registryKey()).readString(name); }

    logintest::FlowGuard guard;

private:
    std::unique_ptr<logintest::InstanceParentFolder> m_parent;
    std::vector<std::unique_ptr<QTcpServer>> m_others;
};

// The instance's port is taken by another program: 自动连接 still makes and
// starts the automatic database, on the next free port, connects to it and
// says once which port other computers type. Stopped (a reboot) while every
// port it may take is taken, it starts again on its socket alone, the program
// connects, and the note says other computers cannot; once its port is free
// the next start listens on it again.
TEST_F(PortTaken, TheAutomaticInstanceTakesTheNextFreePortOrItsSocketAlone)
{
    const int wanted = localInstancePort();
    takePorts(wanted, 1);
    showConnectionWindow();
    sp_server_frm->SpeedButton1Click();
    qvtest::pump();
    ASSERT_EQ(rec().texts().size(), 2) << rec().texts().join('|').toStdString();
    EXPECT_EQ(rec().texts().first(), logintest::kFirstRun);
    ASSERT_EQ(sp_server_frm, nullptr) << "not connected";
    ASSERT_NE(sp_zt_select_frm, nullptr);
    const int used = localInstancePort();
    EXPECT_GT(used, wanted);
    EXPECT_LT(used, wanted + qv::LocalCluster::kPortTries);
    EXPECT_TRUE(localInstanceListening());
    const QString note = rec().texts().last();
    EXPECT_TRUE(note.contains(QStringLiteral("端口号 %1,登录名 sa,登录名密码 %2").arg(used).arg(localInstancePassword())))
        << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("端口号%1已被其它程序占用,本机的数据库用端口号%2").arg(wanted).arg(used)))
        << note.toStdString();
    EXPECT_TRUE(note.contains(localInstancePasswordFile())) << note.toStdString();
    EXPECT_EQ(stored(kRegMode), kModeAutomatic);
    EXPECT_EQ(stored(kRegPort), QString::number(used));
    EXPECT_TRUE(reachable(used));

    // a reboot with every port it may take held by others
    qv::closeConnection(qv::kConnCatalogue);
    stopLocalInstance();
    takePorts(used, qv::LocalCluster::kPortTries);
    const StoredResult again = connectStored();
    ASSERT_EQ(again.status, StoredResult::Connected) << again.error.toStdString();
    EXPECT_EQ(localInstancePort(), used);
    EXPECT_FALSE(localInstanceListening());
    EXPECT_TRUE(sharingNote().contains(QStringLiteral("其它电脑连接不上"))) << sharingNote().toStdString();

    // its port free again: the next start listens there (a running instance is restarted)
    freePorts();
    qv::closeConnection(qv::kConnCatalogue);
    qv::ConnParams local;
    QString error;
    ASSERT_TRUE(startLocalInstance(&local, &error)) << error.toStdString();
    EXPECT_EQ(local.port, used);
    EXPECT_TRUE(localInstanceListening());
    EXPECT_TRUE(reachable(used));
}

// A later start finds the kept port held by another program: the instance
// moves, and the operator hears once, at that start, the new port with what
// other computers type and where the password is; the next start on the same
// port says nothing. The same from the connection window's 自动连接.
TEST_F(PortTaken, AMovedPortIsToldOnceAtTheStartWhereItMoved)
{
    showConnectionWindow();
    sp_server_frm->SpeedButton1Click();
    qvtest::pump();
    ASSERT_EQ(sp_server_frm, nullptr) << rec().texts().join('|').toStdString();
    const int first = localInstancePort();
    const QString password = localInstancePassword();
    auto restart = [this] {
        delete sp_zt_select_frm;
        qv::closeConnection(qv::kConnCatalogue);
        stopLocalInstance();
        rec().clear();
    };
    auto toldMove = [&password](const QString &note, int from, int to) {
        EXPECT_TRUE(note.startsWith(QStringLiteral("端口号%1已被其它程序占用").arg(from))) << note.toStdString();
        EXPECT_TRUE(note.contains(QStringLiteral("改用端口号%1").arg(to))) << note.toStdString();
        EXPECT_TRUE(note.contains(QStringLiteral("端口号 %1,登录名 sa,登录名密码 %2").arg(to).arg(password)))
            << note.toStdString();
        EXPECT_TRUE(note.contains(localInstancePasswordFile())) << note.toStdString();
    };

    // the program's next start (the stored connection)
    restart();
    takePorts(first, 1);
    choose_first_window();
    qvtest::pump();
    const int moved = localInstancePort();
    EXPECT_NE(moved, first);
    EXPECT_TRUE(localInstanceListening());
    EXPECT_TRUE(reachable(moved));
    ASSERT_EQ(rec().texts().size(), 1) << rec().texts().join('|').toStdString();
    toldMove(rec().texts().first(), first, moved);
    ASSERT_NE(sp_zt_select_frm, nullptr) << "the start goes on";

    // the start after: the same port, nothing said
    restart();
    choose_first_window();
    qvtest::pump();
    EXPECT_EQ(localInstancePort(), moved);
    EXPECT_EQ(rec().texts(), QStringList());

    // moved again, connecting through the window's 自动连接
    restart();
    takePorts(moved, 1);
    showConnectionWindow();
    sp_server_frm->SpeedButton1Click();
    qvtest::pump();
    const int third = localInstancePort();
    EXPECT_NE(third, moved);
    ASSERT_EQ(rec().texts().size(), 2) << rec().texts().join('|').toStdString();
    EXPECT_EQ(rec().texts().first(), logintest::kFirstRun);
    toldMove(rec().texts().last(), moved, third);
}

/// For its scope this process runs as an ordinary user (the postgres system
/// user stands in for one), able to become root again: a long data folder
/// puts an ordinary user's socket under /tmp, which root's instance, under
/// /var/lib/quorvane, never needs. A process that is no root stays as it is.
class AsOrdinaryUser {
public:
    AsOrdinaryUser()
    {
        const struct passwd *pw = ::geteuid() == 0 ? ::getpwnam("postgres") : nullptr;
        if (!pw)
            return;
        m_groups.resize(size_t(qMax(::getgroups(0, nullptr), 0)));
        ::getgroups(int(m_groups.size()), m_groups.data());
        const gid_t gid = pw->pw_gid;
        m_switched = ::setgroups(1, &gid) == 0 && ::setresgid(gid, gid, 0) == 0 && ::setresuid(pw->pw_uid, pw->pw_uid, 0) == 0;
        EXPECT_TRUE(m_switched) << std::strerror(errno);
    }
    ~AsOrdinaryUser()
    {
        if (m_switched
            && (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0
                || ::setgroups(m_groups.size(), m_groups.data()) != 0))
            std::abort(); // the rest of the tests would run as someone else
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

private:
    bool m_switched = false;
    std::vector<gid_t> m_groups;
};

/// A data folder whose path is too long for a socket name, so the instance's
/// socket goes to a folder under /tmp, a name another user can take first.
class SocketFolderTaken : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        setLocalInstanceThrowAway(true);
        m_base = QDir::tempPath() + QStringLiteral("/qvsock-") + QString::number(::getpid());
        QDir(m_base).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_base));
        if (const struct passwd *pw = ::geteuid() == 0 ? ::getpwnam("postgres") : nullptr)
            ASSERT_EQ(::chown(QFile::encodeName(m_base).constData(), pw->pw_uid, pw->pw_gid), 0);
        qputenv("QUORVANE_HOME", (m_base + QLatin1Char('/') + QString(80, QLatin1Char('d'))).toLocal8Bit());
    }
    void TearDown() override
    {
        {
            AsOrdinaryUser user;
            qv::closeConnection(qv::kConnCatalogue);
            qvtest::removeLocalInstance();
        }
        for (const QString &taken : std::as_const(m_taken))
            QDir(taken).removeRecursively();
        QDir(m_base).removeRecursively();
        setLocalInstanceThrowAway(false);
        UiTest::TearDown();
    }
    logintest::FlowGuard guard;
    QString m_base;
    QStringList m_taken;
};

// Another user makes the socket folder's name first (its own folder, private
// or open to all), or the user's own folder of that name stands open to
// others: the program neither uses it nor fails, its socket goes to a fresh
// private folder, and the starts after keep that one.
TEST_F(SocketFolderTaken, TheProgramStartsWithAPrivateSocketOfItsOwn)
{
    const struct passwd *nobody = ::getpwnam("nobody");
    const uid_t other = nobody ? nobody->pw_uid : 65534;
    QString usual;
    uid_t me = 0;
    {
        AsOrdinaryUser user;
        usual = localSocketDir();
        me = ::geteuid();
        EXPECT_NE(usual, localInstanceDir()) << "the data folder's path is short enough for the socket";
        Tserver server;
        server.dlm = QStringLiteral("sa");
        storeConnection(server, kModeAutomatic);
    }
    m_taken << usual;
    struct Case {
        const char *what;
        bool otherUser;
        mode_t mode;
    };
    const Case cases[] = {{"another user's private folder", true, 0700},
                          {"another user's folder open to all", true, 0777},
                          {"the user's own folder open to others", false, 0755}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherUser && ::geteuid() != 0) {
            std::fprintf(stderr, "%s: not run, making another user's folder takes root\n", c.what);
            continue;
        }
        QDir(usual).removeRecursively();
        const QByteArray path = QFile::encodeName(usual);
        ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
        ASSERT_EQ(::chown(path.constData(), c.otherUser ? other : me, uid_t(-1)), 0);
        ASSERT_EQ(::chmod(path.constData(), c.mode), 0);

        AsOrdinaryUser user;
        QString socketDir;
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "the next start" : "the start");
            if (again) {
                qv::closeConnection(qv::kConnCatalogue);
                stopLocalInstance();
            }
            cur_server = Tserver{};
            const StoredResult r = connectStored();
            ASSERT_EQ(r.status, StoredResult::Connected) << r.error.toStdString();
            qv::closeConnection(qv::kConnCatalogue);
            if (!again)
                socketDir = localSocketDir();
            EXPECT_EQ(localSocketDir(), socketDir) << "the starts keep one socket folder";
            EXPECT_EQ(cur_server.DataSource, socketDir);
        }
        EXPECT_NE(socketDir, usual);
        EXPECT_TRUE(socketDir.startsWith(QStringLiteral("/tmp/quorvane-%1-").arg(me))) << socketDir.toStdString();
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(socketDir).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, me);
        EXPECT_EQ(st.st_mode & 077, 0u) << "the socket's folder is private";
        ASSERT_EQ(::stat(QFile::encodeName(localInstanceSocket()).constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        ASSERT_EQ(::stat(QFile::encodeName(keptSocketDirFile(localInstanceDir())).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // the taken folder is left as it was, with nothing put in it
        ASSERT_EQ(::lstat(path.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.otherUser ? other : me);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_TRUE(QDir(usual).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));

        // the next case starts from the usual name again
        qv::closeConnection(qv::kConnCatalogue);
        stopLocalInstance();
        QFile::remove(keptSocketDirFile(localInstanceDir()));
        QDir(socketDir).removeRecursively();
    }
}

} // namespace

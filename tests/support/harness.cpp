/*
 * Gives the tests PostgreSQL databases and the means to look into them. The first server() call
 * settles which server is used, and later calls copy its parameters with another database name.
 * createDatabase() goes through templateDatabase() and the admin connection to server(), so asking
 * for a database also brings up whatever it rests on. One static State object remembers what has
 * been set up. shutdown() belongs last, as it takes the server connection and any private cluster
 * away.
 */
#include "support/harness.h"

#include "platform/db/localcluster.h"
#include "platform/db/scripts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <QSqlDriver>

#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <unistd.h>

namespace qvtest {

namespace {

const QString kAdmin = QStringLiteral("qvtest_admin");

struct State {
    bool started = false;
    qv::ConnParams base;
    // Null when QV_TEST_PG names the server; shutdown() decides by this what it has to clean up.
    std::unique_ptr<qv::LocalCluster> cluster;
    QString clusterDir;
    QString templ;
    QStringList templateNotices;
    int counter = 0;
    QList<QString> temps;
};

State &state()
{
    static State s;
    return s;
}

// The process id keeps test binaries that share a server apart: process 4711 gets qvt_4711_tpl,
// qvt_4711_1, qvt_4711_2 and so on.
QString prefix() { return QStringLiteral("qvt_%1").arg(::getpid()); }

QSqlDatabase admin()
{
    // Connects to the default database "postgres", because PostgreSQL refuses to drop the database
    // a session is connected to.
    if (!QSqlDatabase::contains(kAdmin) || !qv::conn(kAdmin).isOpen())
        qv::openPg(kAdmin, server());
    return qv::conn(kAdmin);
}

// The server's notices on a connection go to `sink` instead of stderr. The
// driver does not pass them on, so the client library's own hook is set on
// its connection handle (the library is the one the driver loaded).
void collectNotices(QSqlDatabase db, QStringList *sink)
{
    using Processor = void (*)(void *, const char *);
    using SetProcessor = Processor (*)(void *, Processor, void *);
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so no second copy
    // is brought in.
    void *library = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
    auto set = library ? reinterpret_cast<SetProcessor>(::dlsym(library, "PQsetNoticeProcessor")) : nullptr;
    const QVariant handle = db.driver()->handle();
    // The type name is checked because the cast below reads the handle as a raw pg_conn pointer.
    if (!set || !handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0) {
        sink->append(QStringLiteral("(the server's notices cannot be collected)"));
        return;
    }
    set(*static_cast<void *const *>(handle.constData()),
        [](void *to, const char *message) {
            // `to` is the sink's bare address, so the list must outlive the connection; the one in
            // the static State does.
            static_cast<QStringList *>(to)->append(QString::fromUtf8(message).trimmed());
        },
        sink);
}

} // namespace

qv::ConnParams server(const QString &database)
{
    State &s = state();
    if (!s.started) {
        const QString pgSetting = qEnvironmentVariable("QV_TEST_PG");
        if (!pgSetting.isEmpty()) {
            s.base.host = QStringLiteral("localhost");
            s.base.user = QStringLiteral("postgres");
            for (const QString &kv : pgSetting.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                // Only the first "=" separates, so password=a=b gives "a=b"; a value cannot
                // contain a space, and unknown keys are ignored.
                const QString k = kv.section(QLatin1Char('='), 0, 0), v = kv.section(QLatin1Char('='), 1);
                if (k == QLatin1String("host")) s.base.host = v;
                else if (k == QLatin1String("port")) s.base.port = v.toInt();
                else if (k == QLatin1String("user")) s.base.user = v;
                else if (k == QLatin1String("password")) s.base.password = v;
            }
        } else {
            QByteArray tmpl = QByteArrayLiteral("/tmp/qvpg-XXXXXX");
            if (!::mkdtemp(tmpl.data())) {
                std::fprintf(stderr, "cannot make a temporary folder for PostgreSQL\n");
                std::abort();
            }
            // mkdtemp has replaced the X's in place, so tmpl now holds the real folder name.
            s.clusterDir = QString::fromLocal8Bit(tmpl);
            s.cluster = std::make_unique<qv::LocalCluster>(s.clusterDir, 5432);
            s.cluster->setThrowAway(true);
            if (!s.cluster->start()) {
                std::fprintf(stderr, "cannot start the test PostgreSQL cluster: %s\n", qPrintable(s.cluster->error()));
                std::abort();
            }
            s.base = s.cluster->params(QStringLiteral("postgres"));
        }
        s.started = true;
    }
    // A copy, so that one caller's database name does not stay in the shared parameters.
    qv::ConnParams p = s.base;
    p.database = database;
    return p;
}

QString templateDatabase()
{
    State &s = state();
    if (s.templ.isEmpty()) {
        const QString name = prefix() + QStringLiteral("_tpl");
        qv::exec(admin(), QStringLiteral("drop database if exists %1").arg(name));
        qv::exec(admin(), QStringLiteral("create database %1").arg(name));
        {
            // The block ends this handle before the connection is closed; Qt wants no QSqlDatabase
            // copy in use when a connection is removed.
            QSqlDatabase db = qv::openPg(QStringLiteral("qvtest_tpl"), server(name));
            collectNotices(db, &s.templateNotices);
            qv::applyScripts(db, QStringLiteral(QV_SOURCE_DIR "/db"));
        }
        // PostgreSQL will not copy a template while another session is connected to it, so this
        // connection must go before createDatabase() runs.
        qv::closeConnection(QStringLiteral("qvtest_tpl"));
        // Recorded only after the scripts have run, so an exception on the way leaves no
        // half-built template marked as ready.
        s.templ = name;
    }
    return s.templ;
}

QStringList templateNotices()
{
    templateDatabase();
    return state().templateNotices;
}

QString createDatabase()
{
    const QString tpl = templateDatabase();
    const QString name = prefix() + QStringLiteral("_%1").arg(++state().counter);
    qv::exec(admin(), QStringLiteral("create database %1 template %2").arg(name, tpl));
    return name;
}

void dropDatabase(const QString &name)
{
    try {
        // "force" ends sessions a test left open, which would otherwise block the drop; a database
        // error is swallowed so that teardown carries on.
        qv::exec(admin(), QStringLiteral("drop database if exists %1 with (force)").arg(name));
    } catch (const qv::DbError &) {
    }
}

QString tempDir()
{
    auto *d = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/qvtest-XXXXXX"));
    // The static list owns the folders; a local QTemporaryDir would delete its folder on return.
    static std::vector<std::unique_ptr<QTemporaryDir>> keep;
    keep.emplace_back(d);
    return d->path();
}

QString pdfText(const QString &file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QString();
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    // False also when the tool could not be started or ran longer than 30 s.
    const bool done = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QString complaints = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    // a damaged file (cross-reference offsets, streams) is reported, even when read
    if (!done || !complaints.isEmpty())
        return QStringLiteral("(pdftotext: %1)").arg(done ? complaints : QStringLiteral("failed ") + complaints);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void shutdown()
{
    State &s = state();
    if (!s.started)
        return;
    // A private cluster is deleted whole, so the template needs dropping only on a named server,
    // and before the admin connection closes.
    if (!s.templ.isEmpty() && !s.cluster)
        dropDatabase(s.templ);
    qv::closeConnection(kAdmin);
    if (s.cluster) {
        s.cluster->stop();
        QDir(s.clusterDir).removeRecursively();
    }
    s.started = false;
}

QStringList rowsOf(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    QStringList out;
    QSqlQuery q = qv::exec(db, sql, params);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        // Cells 7 and "abc" give "7=abc"; a NULL reads like an empty text.
        out << cells.join(QLatin1Char('='));
    }
    return out;
}

// With pid 0 the test 0 = 0 holds for each row, so all other sessions match; with 4711 the first
// test fails and only that backend is left.
int terminateSessions(QSqlDatabase killer, int pid)
{
    // the timeout form waits until each backend has left the server's process list
    QSqlQuery q = qv::exec(killer,
                           QStringLiteral("select pg_terminate_backend(pid, 10000) from pg_stat_activity"
                                          " where datname = current_database() and pid <> pg_backend_pid()"
                                          " and (cast(:any as integer) = 0 or pid = cast(:pid as integer))"),
                           {{"any", pid}, {"pid", pid}});
    int ended = 0;
    while (q.next()) {
        EXPECT_TRUE(q.value(0).toBool()) << "a session outlived 10 s after its termination";
        ++ended;
    }
    return ended;
}

int clientSessionsSettled(QSqlDatabase on, int expected)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        // a transaction keeps the activity it read first: read it afresh
        qv::exec(on, QStringLiteral("select pg_stat_clear_snapshot()"));
        // Counting client backends alone leaves out server workers such as autovacuum, which may
        // be in the same database.
        const int n = qv::scalar(on, QStringLiteral("select count(*) from pg_stat_activity"
                                                    " where datname = current_database() and pid <> pg_backend_pid()"
                                                    " and backend_type = 'client backend'"))
                          .toInt();
        // Fewer than expected also ends the wait, and a timeout returns the last count, so the
        // caller has to compare the result.
        if (n <= expected || t.elapsed() > 10000)
            return n;
        QThread::msleep(20);
    }
}

} // namespace qvtest

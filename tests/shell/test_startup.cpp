// Start-up checks, the local POS database and the restart handover.
#include "support/harness.h"

#include "platform/core/desktop.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/db/db.h"
#include "shell/checked_date_edit.h"
#include "shell/localdb.h"
#include "shell/startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTableView>
#include <QThread>
#include <QToolButton>
#include <QTimer>

#include <functional>

namespace {

// Writes `text` as the whole content of `path`, replacing what was there. ASSERT_TRUE returns only
// from the function it stands in, so after a failed open the calling test goes on with the failure
// recorded.
void writeFile(const QString &path, const QByteArray &text)
{
    // Missing parent folders are created first, since opening a file does not create them. An
    // existing folder is no error.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

/// A program folder (sp_xtbb.dll and the local scripts) and an empty data folder.
class StartupTest : public qvtest::UiTest {
public:
    // Each test gets its own program and data folder, so it may remove scripts, rewrite the names
    // file or damage the database without touching the source tree or another test.
    void SetUp() override
    {
        UiTest::SetUp();
        m_program = qvtest::tempDir();
        m_data = qvtest::tempDir();
        writeNames("[sp]\nxtmc=quorvane\nxtzwmc=quorvane进销存\n");
        const QString src = QStringLiteral(QV_SOURCE_DIR "/db/local");
        QDir().mkpath(scripts());
        for (const QString &f : QDir(src).entryList({QStringLiteral("*.sql")}, QDir::Files))
            QFile::copy(src + QLatin1Char('/') + f, scripts() + QLatin1Char('/') + f);
    }
    void TearDown() override
    {
        // Qt keeps connections under process-wide names, so one left open would still lead to this
        // test's file when the next test starts.
        qv::closeConnection(qv::kConnLocalPos);
        UiTest::TearDown();
    }
    // The old text is replaced whole, so a case has to pass the section line and every key it
    // wants to keep.
    void writeNames(const QByteArray &text) { writeFile(m_program + QStringLiteral("/sp_xtbb.dll"), text); }
    QString scripts() const { return qv::localScriptsDir(m_program); }
    // Built from m_data at each call, so it follows a case that moves the data folder: with
    // /etc/quorvane it gives /etc/quorvane/sp_data.pdb.
    QString pdb() const { return m_data + QStringLiteral("/sp_data.pdb"); }

    /// A local database holding only the given version rows.
    void makePdb(const QList<QPair<QString, QString>> &rows)
    {
        // A name other than kConnLocalPos, so that preparing the file leaves the connection
        // checked after the start-up alone.
        const QString name = QStringLiteral("pdb_fixture");
        {
            // QSqlDatabase is a handle on a shared connection. The inner block ends this handle
            // before closeConnection() is called for the name, as Qt wants no handle left on a
            // connection being removed.
            QSqlDatabase db = qv::openSqlite(name, pdb());
            qv::execScript(db, QStringLiteral("create table sp_pos_xtbb (xtmc text, xtbb text)"));
            // With no rows given the table exists but stays empty, which is what
            // LocalVersionRowMissing needs.
            for (const auto &r : rows)
                qv::exec(db, QStringLiteral("insert into sp_pos_xtbb values (:a, :b)"), {{"a", r.first}, {"b", r.second}});
        }
        qv::closeConnection(name);
    }

    // Public because the arrange functions of the case table change them from outside the class.
    QString m_program, m_data;
};

/// Neither the group nor others may read or write `file`; its owner may.
void expectOwnersAlone(const QString &file)
{
    const QFileDevice::Permissions p = QFile::permissions(file);
    // QFile::permissions() gives no flags at all for a missing file, which would satisfy the four
    // checks below; asking for the owner's rights makes that case fail.
    EXPECT_TRUE(p.testFlag(QFileDevice::ReadOwner) && p.testFlag(QFileDevice::WriteOwner));
    for (QFileDevice::Permission other : {QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ReadOther,
                                          QFileDevice::WriteOther})
        EXPECT_FALSE(p.testFlag(other)) << std::hex << int(other);
}

// The first start in an empty data folder: the returned names, the open connection, the version
// row, the recorded scripts and the file's permissions are checked in turn.
TEST_F(StartupTest, FreshInstallationCreatesTheLocalDatabaseWithItsVersionRow)
{
    qv::StartupResult r = qv::startUp(m_program, m_data);
    ASSERT_EQ(r.outcome, qv::StartupOutcome::Ok) << r.message.toStdString();
    EXPECT_TRUE(rec().messages.isEmpty());
    EXPECT_EQ(r.xtmc, "quorvane");
    EXPECT_EQ(r.xtzwmc, "quorvane进销存");
    EXPECT_EQ(r.applicationTitle, qv::applicationTitle("quorvane进销存"));
    // The line above compares with the program's own function, which could be wrong in both
    // places; this one pins the name and version as literal text.
    EXPECT_TRUE(r.applicationTitle.startsWith("quorvane进销存V3.06.26"));

    // The handle and the query below are locals, so both are gone before TearDown() closes the
    // connection.
    QSqlDatabase db = qv::conn(qv::kConnLocalPos);
    ASSERT_TRUE(db.isOpen());
    QSqlQuery q = qv::exec(db, "select xtmc, xtbb from sp_pos_xtbb");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "quorvane");
    EXPECT_EQ(q.value(1).toString(), "V3.06.26");
    // Exactly one version row: a second one would be found here.
    EXPECT_FALSE(q.next());
    // every local script is recorded, so a later start applies only new ones
    const QStringList files = QDir(scripts()).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // Comparing lists compares their order too, so the scripts must be reported in name order, the
    // order in which `files` is read.
    EXPECT_EQ(qv::appliedLocalScripts(db), files);
    EXPECT_FALSE(QFile::exists(pdb() + ".new"));
    // the file holds this computer's POS identity and has no password: its owner's alone
    expectOwnersAlone(pdb());
}

// A file left readable by everyone by an earlier version is closed to others at the next start.
TEST_F(StartupTest, AnExistingLocalDatabaseIsMadeTheOwnersAlone)
{
    { ASSERT_TRUE(qv::startUp(m_program, m_data).ok()); }
    // The result of the start above was a temporary, so its instance lock is already gone. With
    // the connection closed as well, the next start opens the file anew.
    qv::closeConnection(qv::kConnLocalPos);
    // Adds reading by group and others to what is set, so 0600 becomes 0644. Without this step the
    // check at the end would pass on the permissions left by the first start.
    QFile::setPermissions(pdb(), QFile::permissions(pdb()) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    { ASSERT_TRUE(qv::startUp(m_program, m_data).ok()); }
    expectOwnersAlone(pdb());
}

// Three starts on one data folder: the first creates the database, the second finds one new
// script, the third finds none.
TEST_F(StartupTest, LaterScriptsAreAppliedToAnExistingDatabaseOnce)
{
    { ASSERT_TRUE(qv::startUp(m_program, m_data).ok()); }
    qv::closeConnection(qv::kConnLocalPos);
    // The script holds three statements, with semicolons that end nothing in a comment and in a
    // text, two statements on one line, and a doubled quote. A split at every semicolon would
    // break it.
    writeFile(scripts() + "/9999_extra.sql",
              "-- a later script; the ';' in 'a;b' is text\n"
              "create table t_extra (v text);\n"
              "insert into t_extra values ('a;b'); /* two */ insert into t_extra values ('it''s');\n");
    { ASSERT_TRUE(qv::startUp(m_program, m_data).ok()); }
    // The two inserted texts joined by a bar: a;b kept its semicolon, and the doubled quote of
    // it''s became one.
    EXPECT_EQ(qv::scalar(qv::conn(qv::kConnLocalPos), "select group_concat(v, '|') from t_extra").toString(), "a;b|it's");
    qv::closeConnection(qv::kConnLocalPos);
    { ASSERT_TRUE(qv::startUp(m_program, m_data).ok()); }
    // Running the script again would repeat its create table on a table that exists, and its two
    // inserts. The count of 2 shows that it was left out.
    EXPECT_EQ(qv::scalar(qv::conn(qv::kConnLocalPos), "select count(*) from t_extra").toInt(), 2);
}

// One row of the table below: `arrange` spoils a working fixture in one respect, and the other
// fields say how the start-up must then end.
struct CheckCase {
    // Becomes part of the test's name, so it must be unique and hold only characters GoogleTest
    // allows there, without spaces or hyphens.
    const char *name;
    std::function<void(StartupTest &)> arrange;
    qv::StartupOutcome outcome;
    // The exact text of the one box expected; an empty text means that no box may appear.
    QString message;
};

class StartupChecks : public StartupTest, public ::testing::WithParamInterface<CheckCase> {};

// Runs once for each row of the table, each time with the fresh folders made by SetUp().
TEST_P(StartupChecks, EndWithTheirMessage)
{
    // Must come before the snapshot below, because a case may create the local database or move
    // the data folder.
    GetParam().arrange(*this);
    // The content before the start, or an empty array when there is no file. The check at the end
    // takes empty as "no file", so a case that makes a database file must put some bytes in it.
    const QByteArray before = QFile::exists(pdb()) ? [&] {
        QFile f(pdb());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }() : QByteArray();

    qv::StartupResult r = qv::startUp(m_program, m_data);
    EXPECT_EQ(r.outcome, GetParam().outcome);
    // A start that failed must not keep the lock, or the next try would be refused as a second
    // copy.
    EXPECT_FALSE(r.instanceLock);
    if (GetParam().message.isEmpty()) {
        EXPECT_TRUE(rec().messages.isEmpty());
    } else {
        // Compares the whole list, so a second box after the right one fails too. Ending here on a
        // mismatch also keeps first() below from being called on an empty list.
        ASSERT_EQ(rec().texts(), QStringList{GetParam().message});
        EXPECT_EQ(rec().messages.first().caption, qv::kInfoCaption);
    }
    // Either the name is not registered or its connection is closed; contains() is asked first, so
    // conn() is called only for a registered name.
    EXPECT_FALSE(QSqlDatabase::contains(qv::kConnLocalPos) && qv::conn(qv::kConnLocalPos).isOpen());
    // a failed check writes nothing: an existing local database stays as it was
    if (!before.isEmpty()) {
        QFile f(pdb());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    } else {
        EXPECT_FALSE(QFile::exists(pdb()));
    }
}

// Each row must fail at the check it is named for. Two blanks count as an empty Chinese name, and
// Quorvane with the right version is refused because the names are compared with their case. The
// last argument turns `name` into the test's name, as in
// Table/StartupChecks.EndWithTheirMessage/EmptySystemName.
INSTANTIATE_TEST_SUITE_P(
    Table, StartupChecks,
    ::testing::Values(
        CheckCase{"ProgramUnderUsr",
                  [](StartupTest &t) {
                      t.m_program = "/usr/lib/quorvane";
                  },
                  qv::StartupOutcome::SystemFolder, qv::kMsgSystemFolder},
        CheckCase{"DataUnderEtcEvenWithNoNamesFile",
                  [](StartupTest &t) {
                      // Two faults at once: the names file is gone and the data folder lies under
                      // /etc. The expected outcome is SystemFolder, so the folders must be judged
                      // before the names file is looked for.
                      QFile::remove(t.m_program + "/sp_xtbb.dll");
                      t.m_data = "/etc/quorvane";
                  },
                  qv::StartupOutcome::SystemFolder, qv::kMsgSystemFolder},
        CheckCase{"NamesFileMissing", [](StartupTest &t) { QFile::remove(t.m_program + "/sp_xtbb.dll"); },
                  qv::StartupOutcome::NamesFileMissing, QStringLiteral("缺少文件sp_xtbb.dll")},
        CheckCase{"EmptySystemName", [](StartupTest &t) { t.writeNames("[sp]\nxtmc=\nxtzwmc=名称\n"); },
                  qv::StartupOutcome::NoSystemName, QStringLiteral("获取系统名称失败!")},
        CheckCase{"NoSectionAtAll", [](StartupTest &t) { t.writeNames("xtmc=quorvane\n"); },
                  qv::StartupOutcome::NoSystemName, QStringLiteral("获取系统名称失败!")},
        CheckCase{"EmptyChineseName", [](StartupTest &t) { t.writeNames("[sp]\nxtmc=quorvane\nxtzwmc=  \n"); },
                  qv::StartupOutcome::NoChineseName, QStringLiteral("获取系统中文名称失败!")},
        CheckCase{"NamesFileUnreadable",
                  [](StartupTest &t) {
                      QFile::remove(t.m_program + "/sp_xtbb.dll");
                      // A folder in the file's place exists but cannot be read as a file, whoever
                      // runs the test; taking away read permission would not stop root. The file
                      // has to go first, as mkpath() cannot replace it.
                      QDir().mkpath(t.m_program + "/sp_xtbb.dll");
                  },
                  qv::StartupOutcome::NamesUnreadable, QStringLiteral("读取版本名称时出现错误!")},
        CheckCase{"LocalVersionOfAnotherRelease", [](StartupTest &t) { t.makePdb({{"quorvane", "V3.06.25"}}); },
                  qv::StartupOutcome::PosVersion, QStringLiteral("pos数据库版本不符合,如不知道解决,请与供应商联系!")},
        CheckCase{"LocalSystemNameDiffersInCase", [](StartupTest &t) { t.makePdb({{"Quorvane", "V3.06.26"}}); },
                  qv::StartupOutcome::PosVersion, QStringLiteral("pos数据库版本不符合,如不知道解决,请与供应商联系!")},
        CheckCase{"LocalVersionRowMissing", [](StartupTest &t) { t.makePdb({}); }, qv::StartupOutcome::PosVersion,
                  QStringLiteral("pos数据库版本不符合,如不知道解决,请与供应商联系!")},
        CheckCase{"LocalDatabaseIsNoDatabase", [](StartupTest &t) { writeFile(t.pdb(), "not a database at all\n"); },
                  qv::StartupOutcome::PosFailed, QStringLiteral("启动sp_data.pdb出错,如不知道解决,请与供应商联系!")},
        CheckCase{"LocalScriptsMissing",
                  [](StartupTest &t) { QDir(t.scripts()).removeRecursively(); },
                  qv::StartupOutcome::PosFailed, QStringLiteral("启动sp_data.pdb出错,如不知道解决,请与供应商联系!")}),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

TEST_F(StartupTest, ASecondCopyEndsSilentlyAndTheFirstKeepsRunning)
{
    // The result must stay alive, since it owns the instance lock: as a temporary it would free
    // the lock before the second start.
    qv::StartupResult first = qv::startUp(m_program, m_data);
    ASSERT_TRUE(first.ok());
    qv::StartupResult second = qv::startUp(m_program, m_data);
    EXPECT_EQ(second.outcome, qv::StartupOutcome::AlreadyRunning);
    EXPECT_TRUE(rec().messages.isEmpty());
    // Being refused must leave the first copy as it was, with its lock held and its database
    // connection open.
    EXPECT_TRUE(first.instanceLock->isLocked());
    EXPECT_TRUE(qv::conn(qv::kConnLocalPos).isOpen());

    first.instanceLock.reset(); // the first copy ends
    // The first copy's connection is still open here, so giving up the lock is by itself enough to
    // let the next start through.
    EXPECT_TRUE(qv::startUp(m_program, m_data).ok());
}

TEST_F(StartupTest, OnlyTheOperatingSystemsOwnFoldersCount)
{
    for (const char *p : {"/usr", "/usr/local/bin/quorvane", "/bin", "/sbin/x", "/lib", "/lib64/q", "/boot/q", "/etc"})
        EXPECT_TRUE(qv::isSystemFolder(p)) << p;
    // Near misses: /etcetera only begins with the letters of /etc, while /home/u/usr/bin and
    // /srv/etc have the name further down. Neither a plain text prefix nor a search anywhere in
    // the path would pass.
    for (const char *p : {"/work/main/build/bin", "/opt/quorvane", "/home/u/usr/bin", "/etcetera", "/srv/etc", "relative/dir"})
        EXPECT_FALSE(qv::isSystemFolder(p)) << p;
    // a link into a system folder is judged by where it leads
    const QString link = qvtest::tempDir() + "/into-usr";
    ASSERT_TRUE(QFile::link("/usr/share", link));
    EXPECT_TRUE(qv::isSystemFolder(link));
}

TEST(LocalScripts, SplitOnSemicolonsOutsideTextAndComments)
{
    // Semicolons stand in a line comment, in single quotes, in double quotes and in a block
    // comment, and none of them splits. The empty statement between the last two is dropped, and
    // the results come trimmed and without their semicolon.
    EXPECT_EQ(qv::splitSqlStatements("create table a (x text); -- c;omment\n"
                                     "insert into a values ('x;y', \"q;\"); /* ; */ select 1;;  \n"),
              (QStringList{"create table a (x text)", "insert into a values ('x;y', \"q;\")", "select 1"}));
    // The doubled quote does not end the text, so the semicolon after s is still inside it and one
    // statement comes back, its quotes unchanged.
    EXPECT_EQ(qv::splitSqlStatements("insert into a values ('it''s;')"), QStringList{"insert into a values ('it''s;')"});
    // Comments alone give an empty list, not a list with an empty statement in it.
    EXPECT_TRUE(qv::splitSqlStatements("-- only a comment;\n/* and ; another */").isEmpty());
}

// ---------------------------------------------------------------------------
// Restart: the ending copy hands its instance lock over, so the one new copy
// passes its own single-instance test. The new copy is this test binary again,
// running only the probe below, which runs the real start-up checks.

const char *kProbeEnv = "QV_RESTART_PROBE";

// The child's half of the restart tests. It reports through a file, because the parent starts it
// detached and does not read its output.
TEST(RestartProbe, RunsTheStartupOfTheNewCopy)
{
    const QString result = qEnvironmentVariable(kProbeEnv);
    // In an ordinary run of the whole binary the variable is not set, and the probe must not start
    // anything.
    if (result.isEmpty())
        GTEST_SKIP() << "only run as the restarted copy of RestartTest";
    qv::StartupResult r = qv::startUp(qEnvironmentVariable("QV_RESTART_PROGRAM"), qEnvironmentVariable("QV_RESTART_DATA"));
    QFile f(result);
    // Appending keeps the line of each copy; truncating would let a second copy wipe out the first
    // one's line and go unnoticed.
    ASSERT_TRUE(f.open(QIODevice::Append));
    // The line break at the end is what waitForProbe() takes as the sign of a whole line.
    f.write(r.ok() ? "started\n" : r.outcome == qv::StartupOutcome::AlreadyRunning ? "refused\n" : "failed\n");
}

class RestartTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        m_result = qvtest::tempDir() + "/probe.txt";
        // A child process receives the environment as it stands when it is started, so the three
        // variables must be set before a test starts the new copy.
        qputenv(kProbeEnv, m_result.toLocal8Bit());
        qputenv("QV_RESTART_PROGRAM", m_program.toLocal8Bit());
        qputenv("QV_RESTART_DATA", m_data.toLocal8Bit());
    }
    void TearDown() override
    {
        // Clearing this one is enough: the probe skips without it and never gets to read the other
        // two.
        qunsetenv(kProbeEnv);
        StartupTest::TearDown();
    }
    QStringList probeArgs() const { return {"--gtest_filter=RestartProbe.*"}; }
    /// The probe's lines once the new copy has written a whole one (and a
    /// second copy started beside it had a moment to write its own).
    QStringList waitForProbe()
    {
        // Reads the file anew at each call. Before the probe has created it the text is empty,
        // which does not end in a line break, so the wait goes on.
        const auto lines = [this] {
            QFile f(m_result);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        QElapsedTimer t;
        t.start();
        // Gives up after 60 seconds and returns what is there, so a child that never answers fails
        // the comparison instead of hanging the run.
        while (!lines().endsWith(QLatin1Char('\n')) && t.elapsed() < 60000)
            QThread::msleep(20);
        QThread::msleep(150);
        // Two copies that both started would give two entries and fail against the single one
        // expected.
        return lines().split('\n', Qt::SkipEmptyParts);
    }
    QString m_result;
};

TEST_F(RestartTest, ExactlyOneNewCopyStartsAndPassesItsSingleInstanceTest)
{
    qv::StartupResult running = qv::startUp(m_program, m_data);
    ASSERT_TRUE(running.ok());
    // The call takes over the lock, as the empty instanceLock on the next line shows, and starts
    // this same binary with the filter for the probe.
    ASSERT_TRUE(qv::restartProgram(running.instanceLock, QCoreApplication::applicationFilePath(), probeArgs()));
    EXPECT_FALSE(running.instanceLock);
    EXPECT_EQ(waitForProbe(), QStringList{"started"});
}

// The counterpart of the test above: `running` keeps its lock while the child starts, which proves
// that the probe can be refused at all and that its "started" there is due to the handover.
TEST_F(RestartTest, WithoutTheHandoverTheNewCopyWouldBeRefused)
{
    qv::StartupResult running = qv::startUp(m_program, m_data);
    ASSERT_TRUE(running.ok());
    ASSERT_TRUE(QProcess::startDetached(QCoreApplication::applicationFilePath(), probeArgs()));
    EXPECT_EQ(waitForProbe(), QStringList{"refused"});
}

} // namespace

// The Chinese interface: Qt's own texts come from its zh_CN translations
// (installed by the start-up), and our information box says 确定, our
// question 是/否 — checked on the real boxes, not the test recorder.
TEST(ChineseInterface, QtTextsAndOurBoxesSpeakChinese)
{
    ASSERT_TRUE(qv::loadChineseTranslations());
    EXPECT_TRUE(qv::loadChineseTranslations()) << "a second call keeps the one translator";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
    // Chinese texts carry the access key in brackets at the end, so the ampersand must survive the
    // translation.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("粘贴(&P)"));

    // the default message service, answered by a timer that reads the box's buttons
    auto recorder = qv::installMessageService(nullptr);
    QStringList buttons;
    // Must be called before the box is opened: showInfo() and askYesNo() return only once the box
    // is answered, and the timer fires in the box's own event loop, where the box is the active
    // modal widget.
    auto answer = [&](QMessageBox::StandardButton press) {
        QTimer::singleShot(0, [&buttons, press] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            box->button(press)->click();
        });
    };
    answer(QMessageBox::Ok);
    qv::showInfo(QStringLiteral("已保存"));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("确定")});
    // The list gathers over both boxes, so the first one's button has to go before the second is
    // read.
    buttons.clear();
    answer(QMessageBox::No);
    EXPECT_FALSE(qv::askYesNo(QStringLiteral("真的要删除吗?")));
    // The order of the buttons follows the platform's dialog layout, so only the set of captions
    // is compared.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("否"), QStringLiteral("是")}));
    // Puts the test recorder back; without it, later tests would open real boxes that nobody
    // answers.
    qv::installMessageService(std::move(recorder));
}

// File dialogs start in the user's home (or the data folder), never in the
// read-only program folder.
TEST(ChineseInterface, FileDialogsStartOutsideTheProgramFolder)
{
    const QString dir = qv::dialogDir();
    EXPECT_TRUE(QFileInfo(dir).isDir() && QFileInfo(dir).isWritable()) << dir.toStdString();
    EXPECT_TRUE(dir == QDir::homePath() || dir == qv::dataDir()) << dir.toStdString();
    EXPECT_NE(dir, qv::programDir());
}

// Calendars speak Chinese on a system set to English (or C): the month in the
// pop-up's title, the weekdays over its columns.
TEST(ChineseInterface, CalendarsSpeakChineseWhateverTheSystemLocale)
{
    const QLocale before;
    // Restores the default locale on every way out, also when an ASSERT leaves the test in the
    // middle of the loop.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    for (const QLocale &system : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(system.name().toStdString());
        QLocale::setDefault(system);
        qv::useChineseLocale();
        // Built after useChineseLocale(), since a widget takes the default locale when it is made.
        qv::CheckedDateEdit box(QStringLiteral("Date"));
        box.setDate(QDate(2026, 12, 14));
        QCalendarWidget *calendar = box.dateEdit()->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        // The object names here and for the view below are those Qt gives to the inner parts of
        // its calendar; a null result would mean that they were not found.
        auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(month->text(), QStringLiteral("十二月"));
        auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(days, nullptr);
        QStringList header;
        // Row 0 of the calendar's model holds the weekday names, and the rows under it hold the
        // days.
        for (int c = 0; c < days->model()->columnCount(); ++c)
            header << days->model()->index(0, c).data().toString();
        header.removeAll(QString()); // the week-number column
        // Which day comes first depends on the locale, so both lists are sorted and only the names
        // count.
        header.sort();
        QStringList weekdays{QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                             QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
                             QStringLiteral("周日")};
        weekdays.sort();
        EXPECT_EQ(header, weekdays);
    }
}

/*
 * Decides whether the program may start, running its checks from startUp and turning the first
 * failure into a message and an outcome. The names read from the INI file feed the later steps:
 * xtmc names the lock file and must match the version row of the local database. On success the
 * result carries the instance lock, which the caller must keep alive for as long as the program
 * runs. restartProgram gives that lock up again before launching a new copy.
 */
#include "shell/startup.h"

#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/core/phase_clock.h"
#include "platform/db/db.h"
#include "shell/localdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace qv {

namespace {

const QString kProductTag = QStringLiteral(" - quorvane");

// An empty message means a silent end, as for a second running copy. The result is a new one,
// without names or lock.
StartupResult fail(StartupOutcome outcome, const QString &message)
{
    StartupResult r;
    r.outcome = outcome;
    r.message = message;
    if (!message.isEmpty())
        showInfo(message);
    return r;
}

// Both names are filled only when outcome is Ok; startUp leaves on any other value before using
// them.
struct Names {
    StartupOutcome outcome = StartupOutcome::Ok;
    QString xtmc, xtzwmc;
};

// Stops at the first problem, so a file lacking both names reports NoSystemName, not
// NoChineseName.
Names readSystemNames(const QString &programDir)
{
    Names n;
    const QString file = programDir + QLatin1Char('/') + kSystemNamesFile;
    const QFileInfo fi(file);
    if (!fi.exists()) {
        n.outcome = StartupOutcome::NamesFileMissing;
        return n;
    }
    // Opened once by hand so that a folder of that name or an unreadable file is reported as such,
    // not later as an empty name.
    QFile probe(file);
    if (!fi.isFile() || !probe.open(QIODevice::ReadOnly)) {
        n.outcome = StartupOutcome::NamesUnreadable;
        return n;
    }
    probe.close();
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        n.outcome = StartupOutcome::NamesUnreadable;
        return n;
    }
    // Reads key xtmc in section [sp]. A missing key gives an empty string, so absent and blank
    // names are treated alike.
    n.xtmc = ini.value(QStringLiteral("sp/xtmc")).toString().trimmed();
    if (n.xtmc.isEmpty()) {
        n.outcome = StartupOutcome::NoSystemName;
        return n;
    }
    n.xtzwmc = ini.value(QStringLiteral("sp/xtzwmc")).toString().trimmed();
    if (n.xtzwmc.isEmpty())
        n.outcome = StartupOutcome::NoChineseName;
    return n;
}

/// Opens (creating when missing) sp_data.pdb as ADOConnection4 and checks its
/// version row. Only a file of this system and version is brought up to date.
StartupOutcome openLocalPos(const QString &programDir, const QString &dataDir, const QString &xtmc)
{
    PhaseTimer timed("local POS database");
    const QString file = dataDir + QLatin1Char('/') + kLocalPosFile;
    const QString scripts = localScriptsDir(programDir);
    try {
        if (!QFileInfo::exists(file))
            createLocalPosDatabase(file, scripts, xtmc, kXtbb);
        // the file has no password of its own: only its owner may read it (its journals take the same mode)
        makePrivateFile(file);
        QSqlDatabase db = openSqlite(kConnLocalPos, file);
        // The query lives in its own block so that it is destroyed before the connection may be
        // closed below; Qt wants no query or handle in use when a connection is removed.
        bool sameVersion = false;
        {
            QSqlQuery q = exec(db, QStringLiteral("select xtmc, xtbb from sp_pos_xtbb order by rowid limit 1"));
            // Both texts must match exactly, case included. A table without rows makes next()
            // false and so counts as another version.
            sameVersion = q.next() && q.value(0).toString() == xtmc && q.value(1).toString() == kXtbb;
        }
        if (!sameVersion) {
            // Lets go of this function's handle first, for the same reason.
            db = QSqlDatabase();
            closeConnection(kConnLocalPos);
            return StartupOutcome::PosVersion;
        }
        applyLocalScripts(db, scripts);
        return StartupOutcome::Ok;
    } catch (const DbError &) {
        // Only database errors end here; any other exception travels on to startUp, which closes
        // the connection as well.
        closeConnection(kConnLocalPos);
        return StartupOutcome::PosFailed;
    }
}

} // namespace

// Joins the parts without a space of its own: a name ABC gives ABCV3.06.26 followed by the tag.
QString applicationTitle(const QString &xtzwmc) { return xtzwmc + kXtbb + kProductTag; }

std::unique_ptr<QLockFile> check_single_instance(const QString &dataDir, const QString &xtmc)
{
    // The folder may not exist on a first run, and QLockFile cannot create its file in a missing
    // folder.
    QDir().mkpath(dataDir);
    // With xtmc in the file name, only copies of the same system sharing a data folder exclude
    // each other.
    auto lock = std::make_unique<QLockFile>(dataDir + QLatin1Char('/') + xtmc + QStringLiteral(".lock"));
    // A lock left by a copy that died is taken over (QLockFile checks the process).
    if (!lock->tryLock(0))
        return nullptr;
    makePrivateFile(lock->fileName());
    return lock;
}

// The order carries dependencies: folders are checked before anything is written, the names must
// be known before the lock file can be named, and the lock is held before the database is opened,
// so two copies do not create or update it at once.
StartupResult startUp(const QString &programDir, const QString &dataDir)
{
    try {
        if (isSystemFolder(programDir) || isSystemFolder(dataDir))
            return fail(StartupOutcome::SystemFolder, kMsgSystemFolder);

        const Names names = readSystemNames(programDir);
        switch (names.outcome) {
        case StartupOutcome::NamesFileMissing:
            return fail(names.outcome, kMsgNamesFileMissing);
        case StartupOutcome::NamesUnreadable:
            return fail(names.outcome, kMsgNamesUnreadable);
        case StartupOutcome::NoSystemName:
            return fail(names.outcome, kMsgNoSystemName);
        case StartupOutcome::NoChineseName:
            return fail(names.outcome, kMsgNoChineseName);
        default:
            break;
        }

        StartupResult r;
        r.xtmc = names.xtmc;
        r.xtzwmc = names.xtzwmc;
        r.applicationTitle = applicationTitle(names.xtzwmc);
        r.instanceLock = check_single_instance(dataDir, names.xtmc);
        if (!r.instanceLock)
            return fail(StartupOutcome::AlreadyRunning, QString());

        switch (openLocalPos(programDir, dataDir, names.xtmc)) {
        case StartupOutcome::PosVersion:
            // Returning here destroys r and with it the held lock, so a failed start does not
            // block the next attempt.
            return fail(StartupOutcome::PosVersion, kMsgPosVersion);
        case StartupOutcome::PosFailed:
            return fail(StartupOutcome::PosFailed, kMsgPosFailed);
        default:
            break;
        }
        r.outcome = StartupOutcome::Ok;
        return r;
    } catch (...) {
        // Covers exceptions openLocalPos does not catch itself, which could leave the connection
        // open.
        closeConnection(kConnLocalPos);
        return fail(StartupOutcome::Failed, kMsgStartupFailed);
    }
}

// The pointer is taken by reference, so the caller's lock is gone even when false is returned.
// startDetached lets the new process outlive this one.
bool restartProgram(std::unique_ptr<QLockFile> &instanceLock, const QString &executable, const QStringList &arguments)
{
    instanceLock.reset();
    return QProcess::startDetached(executable, arguments);
}

} // namespace qv

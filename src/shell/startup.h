#pragma once
// The installation checks the program runs before anything else, and the
// restart after 重新登录. startUp() shows its message through the message
// service (so tests record it) and returns what happened; a failed check ends
// the program with nothing written anywhere.
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace qv {

// Version texts fixed in the program (main window fields xtbb, bbjq, sjkbb, zcbbb).
inline const QString kXtbb = QStringLiteral("V3.06.26");
inline const QString kBbjq = QStringLiteral("V30626");
inline const QString kSjkbb = QStringLiteral("30626");
inline const QString kZcbbb = QStringLiteral("30626");

/// The file holding the system names (an INI text despite its extension).
inline const QString kSystemNamesFile = QStringLiteral("sp_xtbb.dll");

// Operator messages of the start-up checks.
inline const QString kMsgSystemFolder = QStringLiteral(
    "软件不能放在系统盘或桌面上,以防操作系统重新安装或还原时,软件被删除,请先退出,将我们的软件解压,放在其它盘上再使用!");
inline const QString kMsgNamesFileMissing = QStringLiteral("缺少文件sp_xtbb.dll");
inline const QString kMsgNoSystemName = QStringLiteral("获取系统名称失败!");
inline const QString kMsgNoChineseName = QStringLiteral("获取系统中文名称失败!");
inline const QString kMsgNamesUnreadable = QStringLiteral("读取版本名称时出现错误!");
inline const QString kMsgPosVersion = QStringLiteral("pos数据库版本不符合,如不知道解决,请与供应商联系!");
inline const QString kMsgPosFailed = QStringLiteral("启动sp_data.pdb出错,如不知道解决,请与供应商联系!");
inline const QString kMsgStartupFailed = QStringLiteral("系统启动时出现错误,,如不知道解决,请与供应商联系!");

enum class StartupOutcome {
    Ok,
    SystemFolder,     ///< program or data folder inside the operating system's own folders
    NamesFileMissing, ///< no sp_xtbb.dll
    NoSystemName,     ///< xtmc empty or unreadable
    NoChineseName,    ///< xtzwmc empty or unreadable
    NamesUnreadable,  ///< sp_xtbb.dll cannot be opened or parsed
    AlreadyRunning,   ///< another copy holds the instance lock (no message)
    PosVersion,       ///< sp_data.pdb of another system or version, or without version row
    PosFailed,        ///< sp_data.pdb cannot be opened, created or queried
    Failed,           ///< any other failure
};

struct StartupResult {
    StartupOutcome outcome = StartupOutcome::Failed;
    QString message; ///< what the operator was shown (empty when silent or Ok)
    QString xtmc, xtzwmc;
    QString applicationTitle;
    /// Held for the whole run; released before a restarted copy starts.
    std::unique_ptr<QLockFile> instanceLock;
    bool ok() const { return outcome == StartupOutcome::Ok; }
};

/// Runs the checks in order: system folders, system names, single instance,
/// local POS database (created from the local scripts when missing; on
/// success it stays open as ADOConnection4).
StartupResult startUp(const QString &programDir, const QString &dataDir);

/// The application title: xtzwmc + xtbb + the product tag (same for every copy).
QString applicationTitle(const QString &xtzwmc);

/// The single-instance test: the lock file of this system in the data folder.
/// Returns the held lock, or null when another copy holds it.
std::unique_ptr<QLockFile> check_single_instance(const QString &dataDir, const QString &xtmc);

/// Starts a new copy of the program after the message loop has ended: the
/// instance lock is released first, so the new copy passes its own
/// single-instance test. False when the process could not be started.
bool restartProgram(std::unique_ptr<QLockFile> &instanceLock, const QString &executable,
                    const QStringList &arguments = {});

} // namespace qv

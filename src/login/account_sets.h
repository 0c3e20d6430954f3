#pragma once
// Account sets: one PostgreSQL database each, listed in the catalogue table
// wqx_sp_ztglb of the server's maintenance database. These functions run on
// the catalogue connection (ADOConnection3) and never show a message: the
// windows turn their results into the operator's messages.
#include "login/system_names.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/scripts.h"

#include <QList>
#include <QString>

#include <functional>

namespace qv::login {

/// The maintenance database that holds the catalogue.
inline const QString kMaintenanceDb = QStringLiteral("postgres");
/// Display name of the account set made by the automatic mode.
inline const QString kFirstAccountSetTitle = QStringLiteral("数据库(自动)");

/// One catalogue row.
struct AccountSet {
    QString sjkmc; ///< database name
    QString ztmc;  ///< display name
    QString yycx;  ///< owning system name (xtmc)
    QString bbh;   ///< version (xtbb)
    QString bz;    ///< remark
};

/// Shows an operator message in the middle of a run (the run goes on).
using Notify = std::function<void(const QString &)>;

/// The result of a step the operator started: ok, or the message to show.
struct Outcome {
    bool ok = false;
    QString message;
    static Outcome success() { return {true, {}}; }
    static Outcome failure(const QString &text) { return {false, text}; }
};

/// True when the catalogue table exists. Throws DbError.
bool catalogueExists(QSqlDatabase master);
/// Creates the catalogue table (and the citext extension it uses) when missing. Throws DbError.
void createCatalogue(QSqlDatabase master);
/// The account sets of this system and version, by database name. Throws DbError.
QList<AccountSet> listAccountSets(QSqlDatabase master, const SystemNames &names);
/// True when the catalogue exists and lists an account set of this system and version. Throws DbError.
bool hasAccountSet(QSqlDatabase master, const SystemNames &names);
/// The database name of this system's account set with the display name ztmc,
/// or empty when the catalogue or the row is missing. Throws DbError.
QString findAccountSet(QSqlDatabase master, const SystemNames &names, const QString &ztmc);

/// True when a database of that name exists on the server. Throws DbError.
bool databaseExists(QSqlDatabase master, const QString &sjkmc);

/// Creates the database `sjkmc` on the server of `master` and builds it from
/// the numbered scripts of `scripts`, followed by the demo records of
/// `scripts`/demo (operators can try a purchase at once). When the scripts fail the half-made
/// database is dropped again and the error is rethrown. `server` says how to
/// reach that server (its database field is ignored). Throws DbError.
void createDatabaseFromScripts(QSqlDatabase master, const ConnParams &server, const QString &sjkmc,
                               const QString &scripts = scriptsDir());

/// Writes the catalogue row of an account set, replacing a row of the same
/// database name, in one transaction. Throws DbError.
void catalogueAccountSet(QSqlDatabase master, const AccountSet &row);

/// createDatabaseFromScripts followed by catalogueAccountSet.
void createAccountSet(QSqlDatabase master, const ConnParams &server, const AccountSet &row,
                      const QString &scripts = scriptsDir());

/// The automatic mode's check (auto_sjk): makes sure the catalogue exists and
/// lists an account set of this system and version, creating the first one
/// ("数据库(自动)", database xtmc + sjkbb) from the scripts when none is
/// listed. A database of that name that exists already is not rebuilt:
/// "已经存在这个数据库了!" is notified and it is catalogued again. `step`
/// (optional) hears kStepCreate before the account set is built.
Outcome ensureFirstAccountSet(QSqlDatabase master, const ConnParams &server, const SystemNames &names,
                              const Notify &notify, const QString &scripts = scriptsDir(),
                              const Notify &step = {});

/// What findAccountSet and listAccountSets read.
inline const qv::TableNeeds kCatalogueTables{{QStringLiteral("wqx_sp_ztglb")}, {}};

// The steps the progress window names while the local instance comes up and
// its first account set is built.
inline const QString kProgressCaption = QStringLiteral("连接数据库");
inline const QString kStepConnect = QStringLiteral("连接数据库");
inline const QString kStepInitialise = QStringLiteral("初始化数据库");
inline const QString kStepStart = QStringLiteral("启动数据库");
inline const QString kStepCreate = QStringLiteral("创建帐套");

// Operator texts of the catalogue steps.
inline const QString kMsgCatalogueCreateFailed =
    QStringLiteral("生成数据表wqx_sp_ztglb失败,请确认登录名是否有权限,或数据库连接是否已中断!");
inline const QString kMsgAutoCreateFailed = QStringLiteral("自动创建数据库时出现错误!");
inline const QString kMsgDatabaseExists = QStringLiteral("已经存在这个数据库了!");
inline const QString kMsgNoAccountSet = QStringLiteral("您还没有创建数据库,请先使用数据库管理工具创建数据库!");
inline const QString kMsgCatalogueQueryFailed = QStringLiteral("查询数据表wqx_sp_ztglb失败!");

} // namespace qv::login

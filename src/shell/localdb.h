#pragma once
// The local POS database sp_data.pdb (SQLite, in the data folder): created
// from the numbered scripts of the program folder's db/local/ when missing,
// brought up to date with the scripts it has not recorded.
//
// Local scripts are plain SQLite statements separated by ";" (comments with
// "--" allowed; no trigger bodies).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace qv {

/// The file name of the local POS database in the data folder.
inline const QString kLocalPosFile = QStringLiteral("sp_data.pdb");

/// The folder of the local scripts: programDir + "/db/local".
QString localScriptsDir(const QString &programDir);

/// Splits a script into its statements (";" outside quotes and comments).
QStringList splitSqlStatements(const QString &script);

/// Applies, in name order and in one transaction, every "NNNN_name.sql" of
/// `dir` the database has not recorded in qv_schema_scripts, and records them.
/// Returns the names applied. Throws DbError (nothing applied then).
QStringList applyLocalScripts(QSqlDatabase db, const QString &dir);

/// The scripts a local database has recorded, in order.
QStringList appliedLocalScripts(QSqlDatabase db);

/// Creates a fresh local POS database at `file`: every local script, then the
/// version row (xtmc, xtbb) of sp_pos_xtbb. Built beside the target and moved
/// into place, so a failure leaves no half-made file. Throws DbError.
void createLocalPosDatabase(const QString &file, const QString &scriptsDir, const QString &xtmc, const QString &xtbb);

} // namespace qv

#pragma once
// The local POS database sp_data.pdb (SQLite, in the data folder): created
// from the numbered scripts of the program folder's db/local/ when missing,
// brought up to date with the scripts it has not recorded.
//
// Local scripts are plain SQLite statements separated by ";" (comments with
// "--" allowed; no trigger bodies).
#include "platform/db/scripts.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace qv {

/// The file name of the local POS database in the data folder.
inline const QString kLocalPosFile = QStringLiteral("sp_data.pdb");

/// The folder of the local scripts: programDir + "/db/local".
QString localScriptsDir(const QString &programDir);

/// Applies the local scripts of `dir` the database has not recorded (the
/// shared script runner). Throws DbError (nothing applied then).
inline QStringList applyLocalScripts(QSqlDatabase db, const QString &dir) { return applyScripts(db, dir); }

/// The scripts a local database has recorded, in order.
inline QStringList appliedLocalScripts(QSqlDatabase db) { return appliedScripts(db); }

/// Creates a fresh local POS database at `file`: every local script, then the
/// version row (xtmc, xtbb) of sp_pos_xtbb. Built beside the target and moved
/// into place, so a failure leaves no half-made file. Throws DbError.
void createLocalPosDatabase(const QString &file, const QString &scriptsDir, const QString &xtmc, const QString &xtbb);

} // namespace qv

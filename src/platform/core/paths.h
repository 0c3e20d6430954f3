#pragma once
#include <QString>

namespace qv {

/// The program folder: read-only files shipped beside the executable
/// (sp_xtbb.dll, db/ scripts, import templates, help pages).
/// QUORVANE_PROGRAM_DIR overrides it (tests point it at the build's bin/).
QString programDir();

/// The per-workstation writable data folder: $QUORVANE_HOME when set, else the
/// standard per-user data location (~/.local/share/quorvane). Created on demand.
QString dataDir();

/// A file inside the data folder.
QString dataFile(const QString &name);
/// A file inside the program folder.
QString programFile(const QString &name);

} // namespace qv

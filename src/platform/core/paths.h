#pragma once
#include <QString>

namespace qv {

/// The program folder: read-only files shipped beside the executable
/// (sp_xtbb.dll, db/ scripts, import templates, help pages).
/// QUORVANE_PROGRAM_DIR overrides it (tests point it at the build's bin/).
QString programDir();

/// The per-workstation writable data folder: $QUORVANE_HOME when set, else the
/// standard per-user data location (~/.local/share/quorvane). Created on
/// demand, for its owner alone (mailed documents, pictures and the operators'
/// files are nobody else's); the default location, which only the program
/// makes, is kept so when found open.
QString dataDir();

/// Removes `path` with everything below it. A symbolic link, at `path` or
/// below it, goes as a link: what it points to is never touched. False when
/// something stays (or `path` was empty or the root folder).
bool removeFolder(const QString &path);

/// Makes folder `path` (and any missing parent) for its owner alone (0700)
/// when it does not exist; an existing folder is left as it is.
bool makePrivateFolder(const QString &path);

/// A file inside the data folder.
QString dataFile(const QString &name);
/// A file inside the program folder.
QString programFile(const QString &name);

} // namespace qv

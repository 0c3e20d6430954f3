#pragma once
#include <QString>

namespace qv {

/// The program folder: read-only files shipped beside the executable
/// (sp_xtbb.dll, db/ scripts, import templates, help pages).
/// QUORVANE_PROGRAM_DIR overrides it (tests point it at the build's bin/).
QString programDir();

/// The per-workstation writable data folder: $QUORVANE_HOME when set, else the
/// standard per-user data location (~/.local/share/quorvane). Made private
/// (makePrivateFolder): mailed documents, pictures and the operators' files
/// are nobody else's.
QString dataDir();

/// Removes `path` with everything below it. A symbolic link, at `path` or
/// below it, goes as a link: what it points to is never touched ("link/"
/// names the link too). False when something stays (or `path` was empty or
/// the root folder).
bool removeFolder(const QString &path);

/// Makes folder `path` its owner's alone (0700): made so (with any missing
/// parent) when it does not exist, and closed to others when it belongs to
/// the user running the program. Someone else's folder is left as it is.
bool makePrivateFolder(const QString &path);

/// Makes file `path` its owner's alone (0600) when it belongs to the user
/// running the program; a missing one is first made so, empty, so that what
/// is written into it later never stands open. A link in its place is neither
/// followed nor changed. Called by whatever writes a file of the data folder.
bool makePrivateFile(const QString &path);

/// True when `path` lies inside /usr, /bin, /sbin, /lib*, /boot or /etc
/// (symbolic links resolved).
bool isSystemFolder(const QString &path);

/// A file inside the data folder.
QString dataFile(const QString &name);
/// A file inside the program folder.
QString programFile(const QString &name);

} // namespace qv

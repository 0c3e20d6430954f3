#pragma once
// Tick-box options a workstation keeps in RedEZ.ini in its data folder.
#include <QString>

namespace qv {

/// The workstation's options file (RedEZ.ini in the data folder).
QString optionsFile();
/// A missing file or key reads as ticked; anything but "1" as unticked.
bool readOptionFlag(const QString &section, const QString &key);
/// Stores "1" for ticked, "0" for unticked.
void writeOptionFlag(const QString &section, const QString &key, bool on);

} // namespace qv

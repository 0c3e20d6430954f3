/*
 * Keeps tick-box options as "1" and "0" in an ini file; reading and writing both take its path
 * from optionsFile(), so they always meet.
 */
#include "shell/option_flags.h"

#include "platform/core/paths.h"
#include "platform/core/settings.h"

namespace qv {

QString optionsFile() { return dataFile(QStringLiteral("RedEZ.ini")); }

bool readOptionFlag(const QString &section, const QString &key)
{
    return readIni(optionsFile(), section, key, QStringLiteral("1")) == QLatin1String("1");
}

void writeOptionFlag(const QString &section, const QString &key, bool on)
{
    writeIni(optionsFile(), section, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace qv

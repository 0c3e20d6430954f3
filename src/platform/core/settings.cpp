#include "platform/core/settings.h"

#include "platform/core/paths.h"

#include <QFile>
#include <QSettings>

namespace qv {

Registry::Registry(const QString &keyPath) : m_group(keyPath) {}

QString Registry::fileName() { return dataFile(QStringLiteral("registry.ini")); }

QString Registry::readString(const QString &name, const QString &def) const
{
    QSettings s(fileName(), QSettings::IniFormat);
    s.beginGroup(m_group);
    return s.value(name, def).toString();
}

bool Registry::valueExists(const QString &name) const
{
    QSettings s(fileName(), QSettings::IniFormat);
    s.beginGroup(m_group);
    return s.contains(name);
}

void Registry::writeString(const QString &name, const QString &value)
{
    makePrivateFile(fileName());
    QSettings s(fileName(), QSettings::IniFormat);
    s.beginGroup(m_group);
    s.setValue(name, value);
    s.sync();
}

void Registry::deleteValue(const QString &name)
{
    QSettings s(fileName(), QSettings::IniFormat);
    s.beginGroup(m_group);
    s.remove(name);
}

QString readIni(const QString &file, const QString &section, const QString &key, const QString &def)
{
    if (!QFile::exists(file))
        return def;
    QSettings s(file, QSettings::IniFormat);
    return s.value(section + QLatin1Char('/') + key, def).toString();
}

void writeIni(const QString &file, const QString &section, const QString &key, const QString &value)
{
    makePrivateFile(file);
    QSettings s(file, QSettings::IniFormat);
    s.setValue(section + QLatin1Char('/') + key, value);
    s.sync();
}

} // namespace qv

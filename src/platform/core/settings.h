#pragma once
#include <QString>
#include <QVariant>

namespace qv {

/// The registry stand-in: an INI file in the data folder, readable and
/// writable only by its owner (mode 0600). Keys are grouped by the key path
/// the program used in the registry (e.g. "SOFTWARE/<xtmc><zcbbb>").
class Registry {
public:
    explicit Registry(const QString &keyPath);
    QString readString(const QString &name, const QString &def = {}) const;
    void writeString(const QString &name, const QString &value);
    bool valueExists(const QString &name) const;
    void deleteValue(const QString &name);
    static QString fileName();

private:
    QString m_group;
};

/// Reads a key of an INI file (program-folder files such as sp_xtbb.dll, or
/// RedEZ.ini in the data folder). Returns def when the file or key is missing.
QString readIni(const QString &file, const QString &section, const QString &key, const QString &def = {});
/// Writes a key of an INI file of the data folder, creating it (its owner's
/// alone) when missing.
void writeIni(const QString &file, const QString &section, const QString &key, const QString &value);

} // namespace qv

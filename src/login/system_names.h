#pragma once
// The system name and version texts the connection and account-set steps are
// keyed on: the registry key of the stored connection, the catalogue columns
// yycx/bbh and the name of the automatically created account set.
#include <QString>

namespace qv::login {

struct SystemNames {
    QString xtmc;                                  ///< system name (sp_xtbb.dll, section sp)
    QString xtbb = QStringLiteral("V3.06.26");     ///< version text, catalogue column bbh
    QString bbjq = QStringLiteral("V30626");       ///< short version text
    QString sjkbb = QStringLiteral("30626");       ///< suffix of the automatic account set's name
    QString zcbbb = QStringLiteral("30626");       ///< suffix of the registry key

    /// "SOFTWARE/" + xtmc + zcbbb: the group of the stored connection.
    QString registryKey() const { return QStringLiteral("SOFTWARE/") + xtmc + zcbbb; }
    /// xtmc + sjkbb in lower case: PostgreSQL folds unquoted names, and the
    /// name is stored and connected to exactly as created.
    QString firstAccountSetName() const { return (xtmc + sjkbb).toLower(); }
};

/// The names in use. Until setSystemNames is called: xtmc from the program
/// folder's sp_xtbb.dll and the version texts above.
const SystemNames &systemNames();
/// Set by the start-up from the main window's fields.
void setSystemNames(const SystemNames &names);

} // namespace qv::login

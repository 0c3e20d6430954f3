/*
 * Keeps one process-wide set of names in a function-local static, read from the program folder's
 * file on first use unless setSystemNames has already supplied a value.
 */
#include "login/system_names.h"

#include "platform/core/paths.h"
#include "platform/core/settings.h"

#include <optional>

namespace qv::login {

namespace {
std::optional<SystemNames> &current()
{
    static std::optional<SystemNames> names;
    return names;
}
} // namespace

const SystemNames &systemNames()
{
    if (!current()) {
        SystemNames n;
        n.xtmc = readIni(programFile(QStringLiteral("sp_xtbb.dll")), QStringLiteral("sp"), QStringLiteral("xtmc"));
        current() = n;
    }
    return *current();
}

void setSystemNames(const SystemNames &names) { current() = names; }

} // namespace qv::login

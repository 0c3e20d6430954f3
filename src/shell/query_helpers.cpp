#include "shell/query_helpers.h"

#include "platform/core/paths.h"
#include "shell/sp_main.h"

namespace qv {

void openHelpTopic(const QString &topic)
{
    if (sp_main_frm)
        sp_main_frm->open_help(qv::programDir() + QStringLiteral("/help.CHM::") + topic + QStringLiteral(".htm"));
}

} // namespace qv

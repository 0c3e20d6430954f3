/*
 * Passes a help topic on to the help window's own look-up.
 */
#include "shell/query_helpers.h"

#include "shell/help_window.h"

namespace qv {

void openHelpTopic(const QString &topic) { help::showTopic(topic); }

} // namespace qv

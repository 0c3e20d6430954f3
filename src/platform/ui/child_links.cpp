/*
 * Walks the whole tree below a window and drops each descendant's connections to it; null does
 * nothing.
 */
#include "platform/ui/child_links.h"

#include <QObject>

namespace qv {

void cutChildLinks(QObject *window)
{
    if (!window)
        return;
    const QList<QObject *> descendants = window->findChildren<QObject *>();
    for (QObject *child : descendants)
        QObject::disconnect(child, nullptr, window, nullptr);
}

} // namespace qv

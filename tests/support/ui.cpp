#include "support/ui.h"

#include <QCoreApplication>
#include <QEvent>

namespace qvtest {

void pump(int times)
{
    for (int i = 0; i < times; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace qvtest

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

QRect inkBounds(const QImage &img, int grey)
{
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < grey)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace qvtest

#include "support/ui.h"

#include "platform/report/report.h"
#include "platform/ui/box_width.h"
#include "shell/sp_report_services.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>

namespace qvtest {

void pump(int times)
{
    for (int i = 0; i < times; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QStringList layoutFaults(QWidget *window)
{
    QStringList out;
    const QString name = QString::fromLatin1(window->metaObject()->className());
    if (const QScreen *s = window->isWindow() ? window->screen() : nullptr) {
        const QRect area = s->availableGeometry();
        if (!area.contains(window->frameGeometry()))
            out << QStringLiteral("%1 at %2,%3 %4x%5 past the screen %6x%7")
                       .arg(name)
                       .arg(window->frameGeometry().x())
                       .arg(window->frameGeometry().y())
                       .arg(window->frameGeometry().width())
                       .arg(window->frameGeometry().height())
                       .arg(area.width())
                       .arg(area.height());
    }
    // a window smaller than its layout's minimum cuts its last row or column
    if (QLayout *lay = window->layout(); lay && window->isWindow()) {
        const QSize need = lay->totalMinimumSize();
        if (window->width() < need.width() || window->height() < need.height())
            out << QStringLiteral("%1 %2x%3 cut, needs %4x%5")
                       .arg(name)
                       .arg(window->width())
                       .arg(window->height())
                       .arg(need.width())
                       .arg(need.height());
    }
    const QList<QWidget *> boxes = window->findChildren<QWidget *>();
    for (QWidget *w : boxes) {
        if (!w->isVisible() || w->window() != window->window())
            continue;
        auto *edit = qobject_cast<QLineEdit *>(w);
        const bool composite = qobject_cast<QAbstractSpinBox *>(w->parentWidget())
                               || qobject_cast<QComboBox *>(w->parentWidget());
        if (!(edit && !composite) && !qobject_cast<QAbstractSpinBox *>(w) && !qobject_cast<QComboBox *>(w))
            continue;
        QSize need = w->minimumSizeHint();
        if (edit && !qv::typicalContent(edit).isEmpty())
            need.setWidth(qMax(need.width(), qv::widthForText(edit, qv::typicalContent(edit))));
        if (w->width() < need.width() || w->height() < need.height())
            out << QStringLiteral("%1 %2 %3x%4, needs %5x%6")
                       .arg(name, w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(need.width())
                       .arg(need.height());
    }
    return out;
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

QStringList printedTexts(qv::MessageRecorder &rec, qv::ReportHost &host, const std::function<void()> &print)
{
    QStringList texts;
    rec.onModal = [&](QDialog *) {
        texts = host.frxReport1->prepare().texts();
        return 0;
    };
    print();
    rec.onModal = nullptr;
    return texts;
}

} // namespace qvtest

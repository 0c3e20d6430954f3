#include "platform/ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

namespace qv {

void setPaneWidths(QSplitter *splitter, const QList<int> &widths)
{
    QList<int> sizes;
    for (int i = 0; i < splitter->count(); ++i) {
        const int width = i < widths.size() ? widths[i] : 0;
        QWidget *pane = splitter->widget(i);
        pane->setMinimumWidth(0);
        pane->setMaximumWidth(QWIDGETSIZE_MAX);
        splitter->setStretchFactor(i, width > 0 ? 0 : 1);
        splitter->setCollapsible(i, false);
        sizes << qMax(1, width);
    }
    splitter->setSizes(sizes);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    window->move(frame.topLeft());
}

void fitToScreen(QWidget *window, int minWidth, int minHeight)
{
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        window->resize(qMax(minWidth, r.width() - 100), qMax(minHeight, r.height() - 100));
        window->move(r.center() - window->rect().center());
    }
}

} // namespace qv

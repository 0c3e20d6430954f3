#include "platform/ui/window_owner.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qv {

namespace {

/// Shows its window again when a window manager minimises it.
class MinimiseUndo : public QObject {
public:
    explicit MinimiseUndo(QWidget *window) : QObject(window)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }
    static constexpr const char *kName = "qv_minimise_undo";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched == parent())
            showAgainWhenMinimised(static_cast<QWidget *>(watched));
        return false;
    }
};

/// The top-level widget whose native window is `handle`.
QWidget *widgetOf(const QWindow *handle)
{
    if (!handle)
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == handle)
            return w;
    return nullptr;
}

} // namespace

QWidget *ownerOf(const QWidget *window)
{
    if (!window)
        return nullptr;
    window = window->window();
    if (const QWindow *handle = window->windowHandle())
        if (QWidget *owner = widgetOf(handle->transientParent()))
            return owner;
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

bool ownedBy(const QWidget *window, const QWidget *below)
{
    if (!window || !below)
        return false;
    below = below->window();
    int steps = 0; // a chain of owners is short; a loop would be a fault of the window system's
    for (const QWidget *w = ownerOf(window); w && steps < 64; w = ownerOf(w), ++steps)
        if (w == below)
            return true;
    return false;
}

QWidget *windowInFront()
{
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *active = QApplication::activeWindow();
    if (active && active->windowType() == Qt::Popup)
        active = active->parentWidget() ? active->parentWidget()->window() : nullptr;
    if (!modal)
        return active;
    // a window opened above the modal one (its own picker) is the one in front
    return active && ownedBy(active, modal) ? active : modal->window();
}

QWidget *owningWindow(QWidget *opener)
{
    return opener ? opener->window() : windowInFront();
}

void belongToWindowInFront(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    QWidget *front = windowInFront();
    if (!front || front == window || !front->windowHandle() || ownedBy(front, window))
        return;
    // above the window in front already: by its owner, or through shown ones
    const QWidget *owner = ownerOf(window);
    if (owner == front || (owner && owner->isVisible() && ownedBy(owner, front)))
        return;
    window->winId(); // the native window, to be told its owner before it shows
    if (QWindow *handle = window->windowHandle())
        handle->setTransientParent(front->windowHandle());
}

void showAgainWhenMinimised(QWidget *window)
{
    if (!window || !(window->windowState() & Qt::WindowMinimized))
        return;
    QPointer<QWidget> w = window;
    QTimer::singleShot(0, window, [w] {
        if (!w || !(w->windowState() & Qt::WindowMinimized))
            return;
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
        w->activateWindow();
    });
}

void keepFromMinimised(QWidget *window)
{
    // by name: the class has no meta-object of its own to find it by
    if (window && !window->findChild<QObject *>(QLatin1String(MinimiseUndo::kName), Qt::FindDirectChildrenOnly))
        new MinimiseUndo(window);
}

} // namespace qv

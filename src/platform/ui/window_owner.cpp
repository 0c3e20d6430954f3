#include "platform/ui/window_owner.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qv {

namespace {

/// Shows its window again when a window manager minimises it: always, or
/// only while the window's owner is kept from staying minimised.
class MinimiseUndo : public QObject {
public:
    MinimiseUndo(QWidget *window, bool likeOwner) : QObject(window), m_likeOwner(likeOwner)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }
    static constexpr const char *kName = "qv_minimise_undo";

    static MinimiseUndo *of(const QWidget *window)
    {
        // by name: the class has no meta-object of its own to find it by
        return window ? static_cast<MinimiseUndo *>(
                            window->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
                      : nullptr;
    }
    void alwaysUndo() { m_likeOwner = false; }
    /// Whether `window` is shown again when minimised, as it stands now.
    static bool keeps(const QWidget *window)
    {
        int steps = 0; // a chain of owners is short; a loop would be a fault of the window system's
        for (const QWidget *w = window; w && steps < 64; w = ownerOf(w), ++steps) {
            const MinimiseUndo *undo = of(w);
            if (!undo)
                return false;
            if (!undo->m_likeOwner)
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched == parent()
            && keeps(static_cast<QWidget *>(watched)))
            showAgainWhenMinimised(static_cast<QWidget *>(watched));
        return false;
    }

private:
    bool m_likeOwner;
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
    if (MinimiseUndo *undo = MinimiseUndo::of(window))
        undo->alwaysUndo();
    else if (window)
        new MinimiseUndo(window, false);
}

void keepFromMinimisedLikeItsOwner(QWidget *window)
{
    if (window && !MinimiseUndo::of(window))
        new MinimiseUndo(window, true);
}

void activateAgain(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    window = window->window();
    window->raise();
    window->activateWindow();
}

GiveActivationBack::GiveActivationBack(QWidget *modal) : m_modal(modal)
{
    if (!modal)
        return;
    QWidget *target = ownerOf(modal);
    if (!target || !target->isVisible()) {
        target = QApplication::activeWindow();
        if (target && target->windowType() == Qt::Popup)
            target = target->parentWidget() ? target->parentWidget()->window() : nullptr;
    }
    if (target && target != modal->window() && target->isVisible())
        m_target = target;
}

QWidget *GiveActivationBack::target() const { return m_target; }

GiveActivationBack::~GiveActivationBack()
{
    if (!m_target)
        return;
    // After the loop's return the caller may close the window (its save
    // done, its question answered) or show the next box: both happen before
    // the event loop runs again, and then nothing is given back.
    QTimer::singleShot(0, m_target, [target = m_target, modal = m_modal] {
        if (!target || !target->isVisible() || (target->windowState() & Qt::WindowMinimized))
            return;
        if (QWidget *front = QApplication::activeModalWidget(); front && front != target && !ownedBy(target, front))
            return; // another modal window is in front; it is activated as it shows
        QWidget *active = QApplication::activeWindow();
        if (active && active->windowType() == Qt::Popup)
            return; // a menu or drop-down opened meanwhile
        if (active && active != target && active != modal && active->isVisible())
            return; // another window took the activation meanwhile
        activateAgain(target);
    });
}

} // namespace qv

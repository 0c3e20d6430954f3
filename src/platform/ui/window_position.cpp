#include "platform/ui/window_position.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qv {

namespace {

/// The windows whose place the program sets: lists, menus and tips place
/// themselves from their owners.
bool placedWindow(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && (type == Qt::Window || type == Qt::Dialog)
           && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

/// Checks a window now and a moment later: an answer of the window system
/// that Qt reads after its showing or activation may still disagree then. A
/// disagreement must hold for two checks in a row before it is mended, so a
/// move still on its way from the window system to the widget is not undone.
void checkSoon(QWidget *window)
{
    QPointer<QWidget> w = window;
    auto check = [w](auto &&self, int left, bool seen) -> void {
        if (!w || !w->isVisible() || !placedWindow(w))
            return;
        const bool disagrees = !nativePlaceAgrees(w);
        if (disagrees && seen) {
            mendNativePlace(w);
            return;
        }
        if (left > 0)
            QTimer::singleShot(disagrees ? 20 : 150, w, [self, left, disagrees] { self(self, left - 1, disagrees); });
    };
    check(check, 6, false);
}

class NativePlaces : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if ((t == QEvent::Show || t == QEvent::WindowActivate) && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (placedWindow(w))
                checkSoon(w);
        }
        return false;
    }
};

} // namespace

bool nativePlaceAgrees(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (!handle || !window->testAttribute(Qt::WA_WState_Created))
        return true;
    return handle->geometry().topLeft() == window->geometry().topLeft();
}

bool mendNativePlace(QWidget *window)
{
    if (nativePlaceAgrees(window))
        return false;
    // the window system is asked to put it where it already stands: Qt's
    // native place becomes the widget's, and a window manager that has it
    // elsewhere answers with its true place
    window->windowHandle()->setPosition(window->geometry().topLeft());
    return true;
}

void keepNativePlacesTrue()
{
    static QPointer<QObject> filter;
    if (filter || !qApp)
        return;
    filter = new NativePlaces(qApp);
    qApp->installEventFilter(filter);
}

} // namespace qv

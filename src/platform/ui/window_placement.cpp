#include "platform/ui/window_placement.h"

#include "platform/ui/window_position.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QWindowStateChangeEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

namespace {

const char *const kPlaced = "qv_placed";
const char *const kOwnerName = "qv_centre_owner";
const char *const kKept = "qv_open_where_moved";
const char *const kPlacedAt = "qv_placed_at";
const char *const kPlacedUntil = "qv_placed_until";
/// How long after its placing a window manager may still move an opening window.
constexpr qint64 kSettling = 1500;

/// The owner a window was declared to open centred on (centreOnOwner).
class CentreOwner : public QObject {
public:
    CentreOwner(QWidget *window, QWidget *owner) : QObject(window), owner(owner)
    {
        setObjectName(QString::fromLatin1(kOwnerName));
    }
    QPointer<QWidget> owner;
};

const QScreen *screenOf(const QWidget *window, const QWidget *parent)
{
    if (parent && parent->screen())
        return parent->screen();
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

/// A maximised or full-screen window keeps the geometry the window system
/// gave it: no placing moves it (its earlier size centred).
bool fillsTheScreen(const QWidget *w)
{
    return w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

class Placement : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move && event->spontaneous() && watched->isWidgetType())
            keepPlace(static_cast<QWidget *>(watched));
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType())
            takeTheScreensPlace(static_cast<QWidget *>(watched));
        // the operator has the window: a move now is theirs (a drag of its
        // caption), not the window manager's placing
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            if (QWidget *w = static_cast<QWidget *>(watched)->window(); w->property(kPlacedAt).isValid())
                w->setProperty(kPlacedAt, QVariant());
        if (event->type() != QEvent::Show || !watched->isWidgetType() || event->spontaneous())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog) && !fillsTheScreen(w)) {
            const bool first = !w->property(kPlaced).toBool();
            placeOpeningWindow(w);
            // a window that fills its boxes as it shows settles its size a
            // moment later: placed once more then, as on its first showing
            if (first) {
                QPointer<QWidget> later = w;
                const QSize shown = w->size();
                QTimer::singleShot(0, w, [later, shown] {
                    // or whose window system drew a frame larger than was foreseen
                    const QScreen *s = later ? later->screen() : nullptr;
                    if (later && later->isVisible()
                        && (later->size() != shown
                            || (s && !s->availableGeometry().contains(outerGeometry(later))))) {
                        later->setProperty(kPlaced, false);
                        placeOpeningWindow(later);
                    }
                });
            }
        }
        return false;
    }

private:
    /// A window placed as it showed that goes maximised or full screen
    /// before the window system shows it (the counter's sale window, in its
    /// own showing) would be shown at the place of its earlier size with
    /// the screen's size: it stands where the state puts it instead.
    static void takeTheScreensPlace(QWidget *w)
    {
        if (!w->isWindow() || !fillsTheScreen(w) || !w->property(kPlaced).toBool()
            || (w->windowHandle() && w->windowHandle()->isVisible()))
            return;
        const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!s)
            return;
        const bool full = w->windowState() & Qt::WindowFullScreen;
        w->move((full ? s->geometry() : s->availableGeometry()).topLeft());
        w->setProperty(kPlacedAt, QVariant());
    }

    /// A window manager still placing a window as it opens may drop a move
    /// the program asked for meanwhile (openbox puts it where it stood when
    /// it was mapped): until a moment after the opening, a window the window
    /// system reports elsewhere than it was placed goes back to its place,
    /// until the operator presses a button in it (their drag is theirs).
    static void keepPlace(QWidget *w)
    {
        if (!w->isWindow() || !w->isVisible() || fillsTheScreen(w))
            return;
        const QVariant at = w->property(kPlacedAt), until = w->property(kPlacedUntil);
        if (!at.isValid() || QDateTime::currentMSecsSinceEpoch() > until.toLongLong())
            return;
        const QPoint placed = at.toPoint();
        if (w->pos() == placed)
            return;
        QPointer<QWidget> later = w;
        QTimer::singleShot(0, w, [later, placed] {
            if (later && later->isVisible() && !fillsTheScreen(later) && later->pos() != placed)
                later->move(placed);
        });
    }
};

} // namespace

int titleWidth(const QWidget *window)
{
    // the title bar's font is the window system's: allow a bold one a size up
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.2);
    const int buttons = 4 * QFontMetrics(font).height() * 3 / 2; // icon, minimise, maximise, close
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + buttons;
}

bool drawsOwnTitle(const QWidget *window)
{
    const Qt::WindowFlags f = window->windowFlags();
    return (f & Qt::FramelessWindowHint) || ((f & Qt::CustomizeWindowHint) && !(f & Qt::WindowTitleHint));
}

QRect outerGeometry(const QWidget *window)
{
    const QRect frame = window->frameGeometry(), inside = window->geometry();
    if (!frame.contains(inside))
        return inside;
    return frame;
}

QSize frameExtent(const QWidget *window)
{
    const QSize own = outerGeometry(window).size() - window->size();
    if (own.width() > 0 || own.height() > 0 || drawsOwnTitle(window))
        return own;
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || (w->windowFlags() & Qt::FramelessWindowHint))
            continue;
        const QSize other = outerGeometry(w).size() - w->size();
        if (other.width() > 0 || other.height() > 0)
            return other;
    }
    return own;
}

namespace {

/// Moves a window so that its frame stands at `frameTopLeft`. Until the
/// window system has put its frame round a window, Qt takes a move as the
/// place of the window's inside (the frame is not known yet): the inside then
/// goes where its frame was foreseen, beside its border and below its title.
void moveFrameTo(QWidget *window, const QPoint &frameTopLeft, const QSize &frameExtra)
{
    const QSize own = outerGeometry(window).size() - window->size();
    if (own.isEmpty() && !frameExtra.isEmpty() && window->testAttribute(Qt::WA_WState_Created)) {
        // where the inside stands in the frame of another window, else a
        // border as wide as the sides below the title
        const int border = frameExtra.width() / 2;
        QPoint inside(border, frameExtra.height() - border);
        for (const QWidget *w : QApplication::topLevelWidgets()) {
            if (w == window || !w->isVisible() || (w->windowFlags() & Qt::FramelessWindowHint)
                || outerGeometry(w).size() - w->size() != frameExtra)
                continue;
            inside = w->geometry().topLeft() - outerGeometry(w).topLeft();
            break;
        }
        window->move(frameTopLeft + inside);
        return;
    }
    window->move(frameTopLeft);
}

} // namespace

void centreOnOwner(QWidget *window, QWidget *owner)
{
    auto *declared = window->findChild<CentreOwner *>(QString::fromLatin1(kOwnerName), Qt::FindDirectChildrenOnly);
    if (!declared)
        declared = new CentreOwner(window, owner);
    declared->owner = owner;
}

void openWhereMoved(QWidget *window) { window->setProperty(kKept, true); }

Centring declaredCentring(const QWidget *window, QWidget **owner)
{
    if (window->property(kKept).toBool()) {
        if (owner)
            *owner = nullptr;
        return Centring::Kept;
    }
    const auto *declared =
        window->findChild<CentreOwner *>(QString::fromLatin1(kOwnerName), Qt::FindDirectChildrenOnly);
    if (owner)
        *owner = declared && declared->owner ? declared->owner->window() : nullptr;
    return declared ? Centring::Owner : Centring::Screen;
}

namespace {

/// A window placed while no window of the program had a frame (the first
/// one) was centred by its inside: the window system frames it without
/// moving it, so no event tells; it is placed again, by its frame, as soon
/// as the frame is known, while it is still opening.
void placeAgainWhenFramed(QWidget *window)
{
    auto *poll = new QTimer(window);
    poll->setInterval(20);
    QPointer<QWidget> w = window;
    const qint64 until = QDateTime::currentMSecsSinceEpoch() + kSettling;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, w, until] {
        const bool over = QDateTime::currentMSecsSinceEpoch() > until;
        if (w && !over && outerGeometry(w).size() == w->size())
            return;
        poll->deleteLater();
        if (!w || over || !w->isVisible() || fillsTheScreen(w))
            return;
        w->setProperty(kPlaced, false);
        placeOpeningWindow(w);
    });
    poll->start();
}

} // namespace

void placeOpeningWindow(QWidget *window)
{
    // also when it came to fill the screen since it was asked to open
    if (fillsTheScreen(window))
        return;
    QWidget *owner = nullptr;
    const Centring centring = declaredCentring(window, &owner);
    if (owner && (owner == window || !owner->isVisible()))
        owner = nullptr;
    QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen *s = screenOf(window, owner ? owner : parent);
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    const QSize frameExtra = frameExtent(window);
    const QSize room = area.size() - frameExtra;
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    const bool fixedWidth = window->minimumWidth() == window->maximumWidth();
    if (!fixedWidth && window->width() < titleWidth(window))
        window->resize(qMin(titleWidth(window), qMin(window->maximumWidth(), room.width())), window->height());
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
    QRect frame(window->pos(), window->size() + frameExtra);
    if (!window->property(kPlaced).toBool()) {
        window->setProperty(kPlaced, true);
        if (centring != Centring::Kept)
            frame.moveCenter(owner ? outerGeometry(owner).center() : area.center());
    }
    // inside the screen, the title bar first
    frame.moveLeft(qMax(area.left(), qMin(frame.left(), area.right() - frame.width() + 1)));
    frame.moveTop(qMax(area.top(), qMin(frame.top(), area.bottom() - frame.height() + 1)));
    moveFrameTo(window, frame.topLeft(), frameExtra);
    window->setProperty(kPlacedAt, frame.topLeft());
    window->setProperty(kPlacedUntil, QDateTime::currentMSecsSinceEpoch() + kSettling);
    if (frameExtra.isEmpty() && !drawsOwnTitle(window) && window->testAttribute(Qt::WA_WState_Created))
        placeAgainWhenFramed(window);
}

namespace {

/// Asks again for the maximised state that the window system took from a
/// window while it opened; ends itself a moment after the first showing.
class KeepMaximised : public QObject {
public:
    explicit KeepMaximised(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QString::fromLatin1(kName));
        window->installEventFilter(this);
    }
    static constexpr const char *kName = "qv_keep_maximised";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Show && !m_shown.isValid()) {
            m_shown.start();
            // the window system's own answers come within this time
            QTimer::singleShot(kOpening, this, &QObject::deleteLater);
            return false;
        }
        if (event->type() != QEvent::WindowStateChange)
            return false;
        // a change the window system made (not one the program asked for)
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        if (!change->isOverride() && !event->spontaneous())
            return false;
        if (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return false;
        QPointer<QWidget> w = m_window;
        QTimer::singleShot(0, m_window, [w] {
            if (w && w->isVisible() && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
                w->setWindowState(w->windowState() | Qt::WindowMaximized);
        });
        return false;
    }

private:
    static constexpr int kOpening = 1500;
    QWidget *m_window;
    QElapsedTimer m_shown;
};

} // namespace

void openMaximised(QWidget *window)
{
    window->setWindowState((window->windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
    if (!window->findChild<QObject *>(QString::fromLatin1(KeepMaximised::kName), Qt::FindDirectChildrenOnly))
        new KeepMaximised(window);
}

void useWindowPlacement()
{
    static Placement *placement = nullptr;
    if (placement || !qApp)
        return;
    placement = new Placement(qApp);
    qApp->installEventFilter(placement);
    keepNativePlacesTrue(); // the places it sets, as Qt maps points by them
}

void centreOnScreen(QWidget *window)
{
    const QScreen *s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    QRect frame = outerGeometry(window);
    frame.moveCenter(s->availableGeometry().center());
    window->move(frame.topLeft());
}

namespace {

/// Sizes and centres its window once more on its showing, and when the
/// window system tells its frame (fitToScreenLess).
class ScreenLess : public QObject {
public:
    ScreenLess(QWidget *window, const QSize &less) : QObject(window), m_window(window), m_less(less)
    {
        window->installEventFilter(this);
    }

    void apply()
    {
        const QScreen *s = screenOf(m_window, nullptr);
        if (!s)
            return;
        const QSize own = outerGeometry(m_window).size() - m_window->size();
        m_settled = m_window->isVisible() && (own.width() > 0 || own.height() > 0);
        const QRect area = s->availableGeometry();
        m_window->resize((area.size() - m_less - frameExtent(m_window)).expandedTo(QSize(100, 100)));
        const QSize frameExtra = frameExtent(m_window);
        QRect frame(QPoint(), m_window->size() + frameExtra);
        frame.moveCenter(area.center());
        moveFrameTo(m_window, frame.topLeft(), frameExtra);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        const QEvent::Type t = event->type();
        // after the placement of every opening window; once more when the
        // window system has put its frame round it
        if (t == QEvent::Show)
            QTimer::singleShot(0, this, [this] { apply(); });
        else if (!m_settled && m_window->isVisible() && (t == QEvent::Move || t == QEvent::Resize)
                 && outerGeometry(m_window).size() != m_window->size())
            QTimer::singleShot(0, this, [this] {
                if (!m_settled)
                    apply();
            });
        return false;
    }

private:
    QWidget *m_window;
    QSize m_less;
    bool m_settled = false; ///< sized with its own frame known
};

} // namespace

void fitToScreenLess(QWidget *window, const QSize &less)
{
    auto *fit = new ScreenLess(window, less);
    fit->apply();
}

void fitToScreen(QWidget *window, int minWidth, int minHeight)
{
    if (const QScreen *s = screenOf(window, nullptr)) {
        const QRect r = s->availableGeometry();
        // a layout that needs more than the size asked for gets it here, not
        // when shown, so the window is centred at the size it shows
        const QSize asked(qMin(r.width(), qMax(minWidth, r.width() - 100)),
                          qMin(r.height(), qMax(minHeight, r.height() - 100)));
        window->resize(asked.expandedTo(window->minimumSizeHint()).boundedTo(r.size()));
        // move() places the frame: a window shown before (a picker kept for
        // its next use) has one, and its middle is the frame's
        const QRect frame = outerGeometry(window), inner = window->geometry();
        const QSize framed = window->size() + QSize(frame.width() - inner.width(), frame.height() - inner.height());
        window->move(r.center() - QRect(QPoint(0, 0), framed).center());
    }
}

} // namespace qv

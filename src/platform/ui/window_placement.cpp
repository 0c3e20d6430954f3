#include "platform/ui/window_placement.h"

#include "platform/ui/window_position.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QWindowStateChangeEvent>
#include <QEvent>
#include <QMargins>
#include <QFontMetrics>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>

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
const char *const kPlacedFrame = "qv_placed_frame";
const char *const kCentred = "qv_placed_centred";
const char *const kMoving = "qv_placing_move";
const char *const kUnshown = "qv_not_yet_shown";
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

bool settleOpeningWindow(QWidget *w);
void settleSoon(QWidget *w);
bool stillOpening(const QWidget *w);
QPoint framePlace(const QWidget *w);

class Placement : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // a window manager still placing a window as it opens may drop a
        // move the program asked for meanwhile (openbox puts it where it
        // stood when it was mapped): the window is judged again
        // (settleOpeningWindow)
        if (event->type() == QEvent::Move && event->spontaneous() && watched->isWidgetType())
            if (auto *w = static_cast<QWidget *>(watched); w->isWindow())
                settleSoon(w);
        // the program's own move of a window still opening: its place now,
        // kept as the placing's was (and the placing's own moves aside)
        if (event->type() == QEvent::Move && !event->spontaneous() && watched->isWidgetType())
            if (auto *w = static_cast<QWidget *>(watched);
                w->isWindow() && !w->property(kMoving).toBool() && stillOpening(w))
                w->setProperty(kPlacedAt, framePlace(w));
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType())
            takeTheScreensPlace(static_cast<QWidget *>(watched));
        // framed and shown: the frame the window system drew is known now
        if (event->type() == QEvent::Expose && watched->isWindowType()) {
            auto *handle = static_cast<QWindow *>(watched);
            if (QWidget *w = handle->isExposed() && handle->handle() ? QWidget::find(handle->winId()) : nullptr) {
                // the window manager's placing runs from the showing on the
                // screen (on a busy machine well after the placing)
                if (w->property(kUnshown).toBool() && w->property(kPlacedAt).isValid())
                    w->setProperty(kPlacedUntil, QDateTime::currentMSecsSinceEpoch() + kSettling);
                w->setProperty(kUnshown, QVariant());
                settleSoon(w);
            }
        }
        // the operator has the window: a move now is theirs (a drag of its
        // caption), not the window manager's placing
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            if (QWidget *w = static_cast<QWidget *>(watched)->window(); w->property(kPlacedAt).isValid())
                w->setProperty(kPlacedAt, QVariant());
        if (event->type() != QEvent::Show || !watched->isWidgetType() || event->spontaneous())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        const Qt::WindowType type = w->windowType();
        // shown again, a window is told exposed by what Qt heard of its last showing
        // until the window system answers this one
        if (w->isWindow())
            w->setProperty(kUnshown, true);
        // Qt does not centre a dialog filling the screen on its owner as it
        // shows either: that move would reach the window system before the window's
        // size, at the size the native window was made with
        if (w->isWindow() && fillsTheScreen(w))
            w->setAttribute(Qt::WA_Moved);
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

namespace {

/// The frame the window system tells round a window it shows, where it
/// tells one.
std::optional<QMargins> shownFrame(const QWidget *window)
{
    const QWindow *handle = window->isWindow() ? window->windowHandle() : nullptr;
    if (!handle || !handle->handle() || !handle->isExposed())
        return std::nullopt;
    const QMargins m = handle->frameMargins();
    if (m.isNull() || m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return std::nullopt;
    return m;
}

} // namespace

QRect outerGeometry(const QWidget *window)
{
    const QRect frame = window->frameGeometry(), inside = window->geometry();
    // the window system's own word on a window it shows: Qt's record of the
    // frame in the widget is read once as the window is framed and may stay
    // empty after
    if (const auto m = shownFrame(window))
        return inside.marginsAdded(*m);
    if (!frame.contains(inside))
        return inside;
    return frame;
}

namespace {

/// The frame round `w` as Qt tells it: the border on each side, the title
/// bar in the top one.
QMargins frameMargins(const QWidget *w)
{
    const QRect outer = outerGeometry(w), inside = w->geometry();
    return {inside.left() - outer.left(), inside.top() - outer.top(), outer.right() - inside.right(),
            outer.bottom() - inside.bottom()};
}

QSize extentOf(const QMargins &m) { return {m.left() + m.right(), m.top() + m.bottom()}; }

/// Where the frame of top-level `w` stands: Qt's own account of it (which
/// also knows a window moved before its native window was made, whose place
/// is its frame's), or the window system's word where Qt has none.
QPoint framePlace(const QWidget *w)
{
    return shownFrame(w) ? outerGeometry(w).topLeft() : w->pos();
}

/// The frame of a window with a title bar of the window manager's, as it
/// stands neither maximised nor full screen (the last one seen; none before).
std::optional<QMargins> &seenFrame()
{
    static std::optional<QMargins> seen;
    return seen;
}

/// The frame round `w` once the window system has told it (nothing
/// before); a window standing at its own size also teaches the frame of the
/// windows opened after it.
std::optional<QMargins> toldFrame(const QWidget *w)
{
    const QMargins own = frameMargins(w);
    if (own.isNull())
        return std::nullopt;
    if (!drawsOwnTitle(w) && !fillsTheScreen(w))
        seenFrame() = own;
    return own;
}

/// The frame the window system puts round `window`: its own once told,
/// else the one foreseen (frameExtent).
QMargins foreseenFrame(const QWidget *window)
{
    if (drawsOwnTitle(window))
        return frameMargins(window);
    if (const auto own = toldFrame(window))
        return *own;
    // a maximised window's frame has no borders: it foretells nothing of a
    // window opening at its own size
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible() && !drawsOwnTitle(w) && !fillsTheScreen(w))
            toldFrame(w);
    return seenFrame().value_or(QMargins());
}

/// Moves a window so that its frame stands at `frameTopLeft`. Until the
/// window system has put its frame round a window, Qt takes a move as the
/// place of the window's inside (the frame is not known yet): the inside then
/// goes where it will stand in the frame foreseen, beside its border and
/// below its title.
void moveFrameTo(QWidget *window, const QPoint &frameTopLeft, const QMargins &foreseen)
{
    // before the native window is made, Qt has the window manager put the
    // frame where it is asked
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        window->move(frameTopLeft);
        return;
    }
    // Qt moves the native window at the size it has on record, which for a
    // window made before it was last sized is the old one until the window
    // shows: the window system would take that size and tell it back
    if (QWindow *handle = window->windowHandle(); handle && handle->handle() && handle->size() != window->size())
        handle->resize(window->size());
    // the inside's place, by the frame told or else foreseen (what Qt has
    // in the widget of the frame may be empty: a move would take the frame
    // for the inside)
    const QMargins m = drawsOwnTitle(window) ? frameMargins(window) : toldFrame(window).value_or(foreseen);
    window->setProperty(kMoving, true);
    window->setGeometry(QRect(frameTopLeft + QPoint(m.left(), m.top()), window->size()));
    window->setProperty(kMoving, false);
}

} // namespace

QSize frameExtent(const QWidget *window) { return extentOf(foreseenFrame(window)); }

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

/// The frame an opening window was placed by (placeOpeningWindow).
QMargins placedFrame(const QWidget *w)
{
    const QRect f = w->property(kPlacedFrame).toRect(); // left, top, right, bottom
    return {f.x(), f.y(), f.width(), f.height()};
}

/// Whether a window is still opening: placed a moment ago, and not yet
/// taken by the operator.
bool stillOpening(const QWidget *w)
{
    return w->isVisible() && !fillsTheScreen(w) && w->property(kPlacedAt).isValid()
           && QDateTime::currentMSecsSinceEpoch() <= w->property(kPlacedUntil).toLongLong();
}

/// The frame round an opening window once the window system shows it with
/// its frame told (a window drawing its own caption: the one it was placed
/// by); nothing before.
std::optional<QMargins> frameOnceShown(const QWidget *w)
{
    const QWindow *handle = w->windowHandle();
    if (!handle || !handle->isExposed() || w->property(kUnshown).toBool())
        return std::nullopt;
    return drawsOwnTitle(w) ? placedFrame(w) : toldFrame(w);
}

/// A window is placed as it shows, before the window system has framed it,
/// by the frame foreseen (that of the windows framed before it; none for the
/// program's first). While the window manager takes it over, the places Qt
/// reads of it are passing ones (the frame still at the screen's corner, or
/// the inside where the frame will be): the window is judged once it is
/// shown with its frame told. One framed otherwise than foreseen is placed
/// again as it was placed (centred by its true frame, or kept inside the
/// screen); one standing elsewhere goes back to its place. Answers whether
/// the window stands settled (openingSettled).
bool settleOpeningWindow(QWidget *w)
{
    if (!w || openingSettled(w))
        return true;
    const auto frame = frameOnceShown(w);
    if (!frame)
        return false;
    if (*frame != placedFrame(w)) {
        w->setProperty(kPlaced, !w->property(kCentred).toBool());
        placeOpeningWindow(w);
        return openingSettled(w);
    }
    // a moment later: a move still on its way from the window system is not undone
    QPointer<QWidget> later = w;
    QTimer::singleShot(0, w, [later] {
        if (!later || !stillOpening(later))
            return;
        const QPoint placed = later->property(kPlacedAt).toPoint();
        if (framePlace(later) != placed)
            moveFrameTo(later, placed, placedFrame(later));
    });
    return false;
}

/// Judges an opening window until it stands settled: when it is exposed or
/// moved (Placement), and every few milliseconds, for a window system that
/// tells its frame or place without an event.
void settleWhenShown(QWidget *window)
{
    static const QString kName = QStringLiteral("qv_settling");
    if (window->findChild<QTimer *>(kName, Qt::FindDirectChildrenOnly))
        return;
    auto *poll = new QTimer(window);
    poll->setObjectName(kName);
    poll->setInterval(20);
    QPointer<QWidget> w = window;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, w] {
        if (settleOpeningWindow(w))
            poll->deleteLater();
    });
    poll->start();
}

/// Judges an opening window now, and goes on until it stands settled.
void settleSoon(QWidget *w)
{
    if (w && !settleOpeningWindow(w))
        settleWhenShown(w);
}

} // namespace

bool openingSettled(const QWidget *window)
{
    if (!stillOpening(window))
        return true;
    const auto frame = frameOnceShown(window);
    return frame && *frame == placedFrame(window) && framePlace(window) == window->property(kPlacedAt).toPoint();
}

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
    const QMargins foreseen = foreseenFrame(window);
    const QSize frameExtra = extentOf(foreseen);
    const QSize room = area.size() - frameExtra;
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    const bool fixedWidth = window->minimumWidth() == window->maximumWidth();
    if (!fixedWidth && window->width() < titleWidth(window))
        window->resize(qMin(titleWidth(window), qMin(window->maximumWidth(), room.width())), window->height());
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
    QRect frame(framePlace(window), window->size() + frameExtra);
    bool centred = false;
    if (!window->property(kPlaced).toBool()) {
        window->setProperty(kPlaced, true);
        if (centring != Centring::Kept) {
            frame.moveCenter(owner ? outerGeometry(owner).center() : area.center());
            centred = true;
        }
    }
    // inside the screen, the title bar first
    frame.moveLeft(qMax(area.left(), qMin(frame.left(), area.right() - frame.width() + 1)));
    frame.moveTop(qMax(area.top(), qMin(frame.top(), area.bottom() - frame.height() + 1)));
    moveFrameTo(window, frame.topLeft(), foreseen);
    window->setProperty(kPlacedAt, frame.topLeft());
    window->setProperty(kPlacedUntil, QDateTime::currentMSecsSinceEpoch() + kSettling);
    window->setProperty(kPlacedFrame, QRect(foreseen.left(), foreseen.top(), foreseen.right(), foreseen.bottom()));
    window->setProperty(kCentred, centred);
    if (window->testAttribute(Qt::WA_WState_Created))
        settleSoon(window);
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
        const QMargins foreseen = foreseenFrame(m_window);
        m_window->resize((area.size() - m_less - extentOf(foreseen)).expandedTo(QSize(100, 100)));
        QRect frame(QPoint(), m_window->size() + extentOf(foreseen));
        frame.moveCenter(area.center());
        moveFrameTo(m_window, frame.topLeft(), foreseen);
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
        // a window kept hidden for its next use is centred again as it shows,
        // by the frame it gets then (Qt's record of the place of a window
        // whose native window is made anew may carry the old frame)
        if (!window->isVisible())
            window->setProperty(kPlaced, false);
    }
}

int fitRowsToScreen(QWidget *window, int most, const std::function<void(int perRow)> &place)
{
    const QWidget *on = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen *screen = on->screen() ? on->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() : QWIDGETSIZE_MAX;
    const auto need = [window] {
        QLayout *lay = window->layout();
        if (!lay)
            return 0;
        lay->invalidate();
        return qMax(lay->totalSizeHint().width(), window->minimumWidth());
    };
    int perRow = qMax(1, most);
    place(perRow);
    while (perRow > 1 && need() > room)
        place(--perRow);
    return perRow;
}

} // namespace qv

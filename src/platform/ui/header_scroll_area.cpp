#include "platform/ui/header_scroll_area.h"

#include "platform/ui/window_placement.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>

namespace qv {

namespace {

/// The least height `window`'s layout `lay` lays its items out in. A box
/// layout from top to bottom holds an item whose height follows its width
/// (a row that wraps, or a part holding one) at its height for that width,
/// not at its least: such an item counts so (at least its least height for
/// that width), the others at their least.
int leastHeight(const QLayout *lay, const QWidget *window)
{
    const int least = lay->totalMinimumSize().height();
    const auto *box = qobject_cast<const QBoxLayout *>(lay);
    if (!box || !box->hasHeightForWidth()
        || (box->direction() != QBoxLayout::TopToBottom && box->direction() != QBoxLayout::BottomToTop))
        return least;
    const QMargins m = window->contentsMargins() + lay->contentsMargins();
    const int width = window->width() - m.left() - m.right();
    int height = m.top() + m.bottom();
    int shown = 0;
    for (int i = 0; i < lay->count(); ++i) {
        const QLayoutItem *item = lay->itemAt(i);
        if (item->widget() && item->isEmpty()) // a hidden widget takes no room
            continue;
        if (item->hasHeightForWidth()) {
            const int w = qBound(item->minimumSize().width(), width, item->maximumSize().width());
            height += qMax(item->heightForWidth(w), item->minimumHeightForWidth(w));
        }
        else
            height += item->minimumSize().height();
        if (!item->isEmpty())
            ++shown;
    }
    return qMax(least, height + qMax(0, shown - 1) * box->spacing());
}

} // namespace

HeaderScrollArea::HeaderScrollArea(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // exactly the height sizeHint gives: the window's stretching parts give way first
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(content);
    content->installEventFilter(this);
    watchWindow();
}

void HeaderScrollArea::watchWindow()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window() != this ? window() : nullptr;
    if (m_window)
        m_window->installEventFilter(this);
}

int HeaderScrollArea::fullHeight() const
{
    const QWidget *content = widget();
    if (!content)
        return 0;
    int hinted = qMax(content->minimumSizeHint().height(), content->sizeHint().height());
    // rows that wrap: their height at the width the area gives them
    if (content->hasHeightForWidth())
        hinted = qMax(content->minimumSizeHint().height(), content->heightForWidth(contentWidth()));
    return qMax(hinted, content->minimumHeight()) + 2 * frameWidth();
}

int HeaderScrollArea::contentWidth() const
{
    const bool bar = verticalScrollBar()->isVisibleTo(this);
    return qMax(1, width() - 2 * frameWidth() - (bar ? verticalScrollBar()->sizeHint().width() : 0));
}

void HeaderScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // rows that wrap are as tall as the new width makes them
    if (widget() && widget()->hasHeightForWidth() && event->oldSize().width() != width())
        updateGeometry();
}

QSize HeaderScrollArea::sizeHint() const
{
    const QWidget *content = widget();
    const int w = content ? content->sizeHint().width() : 0;
    return {w + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(), qMin(fullHeight(), m_room)};
}

QSize HeaderScrollArea::minimumSizeHint() const
{
    // as wide as the boxes, with room for the scroll bar when the area scrolls
    const QWidget *content = widget();
    const int w = content ? content->minimumSizeHint().width() : 0;
    return {qMin(w + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(), m_roomWidth),
            qMin(fullHeight(), m_room)};
}

bool HeaderScrollArea::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        watchWindow();
    return QScrollArea::event(event);
}

bool HeaderScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    // Polish: a window given its size before it shows (a 查看 window) is not
    // grown to the header's full height when its layout first settles
    if (watched == m_window && (t == QEvent::Show || t == QEvent::Resize || t == QEvent::Polish))
        fit();
    else if (watched == widget() && t == QEvent::LayoutRequest)
        updateGeometry(); // the header's boxes changed: its full height with them
    return QScrollArea::eventFilter(watched, event);
}

void HeaderScrollArea::fit()
{
    QLayout *lay = m_window ? m_window->layout() : nullptr;
    if (!lay || m_fitting || !isVisibleTo(m_window))
        return;
    m_fitting = true;
    // everything else in the window at its least height, rows that wrap
    // (the lines' tool row in a narrow window) as the window's width wraps them
    const int others = leastHeight(lay, m_window) - sizeHint().height();
    int height = QWIDGETSIZE_MAX;
    if (const QScreen *s = m_window->screen()) {
        height = s->availableGeometry().height() - frameExtent(m_window).height();
        // rows wider than the screen scroll sideways
        const QMargins m = lay->contentsMargins();
        m_roomWidth = s->availableGeometry().width() - frameExtent(m_window).width() - m.left() - m.right();
    }
    if (m_window->isVisible() || m_window->testAttribute(Qt::WA_Resized))
        height = qMin(height, m_window->height());
    // at least a row of boxes stays in view
    const int room = qMax(height - others, qMin(fullHeight(), 3 * fontMetrics().height()));
    if (room != m_room) {
        m_room = room;
        updateGeometry();
        lay->activate();
    }
    // a window placed while its header still asked for its full height
    // (placement runs before this on its showing) is placed again now that
    // it may be shorter, rather than left past the screen's bottom; a
    // maximised one is the window manager's to size (moved now, before the
    // manager has maximised it, it would stay a small window)
    const QScreen *screen = m_window->screen();
    if (m_window->isVisible() && m_window->isWindow() && screen
        && !(m_window->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))
        && !screen->availableGeometry().contains(m_window->frameGeometry()))
        placeOpeningWindow(m_window);
    m_fitting = false;
}

} // namespace qv

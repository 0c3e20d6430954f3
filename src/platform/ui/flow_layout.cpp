/*
 * Sets items side by side and starts a new row when the next one doesn't fit, so the height
 * depends on the width. Measuring and placing share one pass: heightForWidth runs it without
 * moving anything, setGeometry runs it again and sets the geometries. The pass groups the shown
 * items into places, then fills rows with them, placing a row's items once its height is known. A
 * chosen range of items may share one place as a column where that lowers the total height.
 */
#include "platform/ui/flow_layout.h"

#include <QWidget>

namespace qv {

FlowLayout::FlowLayout(QWidget *parent) : QLayout(parent) {}

FlowLayout::~FlowLayout()
{
    // Frees the items, not the widgets they wrap; takeAt's null on an empty list ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

void FlowLayout::addLayout(QLayout *layout)
{
    addChildLayout(layout);
    m_items.append(layout);
    invalidate();
}

void FlowLayout::insertWidget(int index, QWidget *widget)
{
    addChildWidget(widget);
    auto *item = new QWidgetItem(widget);
    // An index out of range appends: with 3 items, -1 and 5 both become 3.
    if (index < 0 || index > m_items.size())
        index = int(m_items.size());
    m_items.insert(index, item);
    invalidate();
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // the widest item alone on its row
    QSize size;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty() && !item->spacerItem())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // every item on one row
    int width = 0, height = 0, shown = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty() || item->spacerItem())
            continue;
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    return {width + qMax(0, shown - 1) * gap() + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

void FlowLayout::setFill(bool on)
{
    m_fill = on;
    invalidate();
}

void FlowLayout::stackWhenWrapping(int first, int count)
{
    // The range goes by position in m_items, hidden items counted, so an insert before it makes it
    // cover other items.
    m_stackFirst = first;
    m_stackCount = count;
    invalidate();
}

int FlowLayout::gap() const
{
    return spacing() >= 0 ? spacing() : 6;
}

int FlowLayout::arrange(const QRect &rect, bool place) const
{
    bool stack = false;
    if (m_stackCount > 1) {
        // stacked only where that takes fewer rows: the height for the width tells
        const int apart = arrangeAs(rect, false, false), together = arrangeAs(rect, false, true);
        // A tie leaves the items side by side.
        stack = together < apart;
    }
    return arrangeAs(rect, place, stack);
}

int FlowLayout::arrangeAs(const QRect &rect, bool place, bool stack) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x(), y = area.y(), rowHeight = 0;
    // the items one place takes: one item, or the stacking items in a column
    struct Place {
        QList<QLayoutItem *> items;
        QList<QSize> sizes;
        QSize size;
    };
    QList<Place> places;
    qsizetype column = -1; // the place of the stacking items' column
    for (int i = 0; i < m_items.size(); ++i) {
        QLayoutItem *item = m_items.at(i);
        if (item->isEmpty() || item->spacerItem())
            continue;
        // A hint wider than the area is cut to it, but never below the item's minimum: in 200
        // pixels a hint of 300 gives 200, or 250 if that is the minimum.
        const QSize hint = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        const QSize size = hint.expandedTo(item->minimumSize());
        const bool stacking = stack && i >= m_stackFirst && i < m_stackFirst + m_stackCount;
        if (stacking && column >= 0) {
            Place &p = places[column];
            p.items << item;
            p.sizes << size;
            // As wide as its widest item, heights summed with gaps: two items 24 high and a gap of
            // 6 make 54.
            p.size = QSize(qMax(p.size.width(), size.width()), p.size.height() + gap() + size.height());
            continue;
        }
        places.append({{item}, {size}, size});
        if (stacking)
            column = places.size() - 1;
    }
    // a row's places share its height, each centred in it
    QList<QPair<const Place *, QRect>> row;
    auto endRow = [&] {
        if (place) {
            // the row's spare width to the items that grow sideways, shared out evenly
            const auto grows = [](const Place *p) {
                return p->items.size() == 1 && (p->items.first()->expandingDirections() & Qt::Horizontal);
            };
            int growing = 0;
            for (const auto &[p, r] : row)
                growing += grows(p) ? 1 : 0;
            // Testing growing first also keeps row.last() off an empty row, as when no item is
            // shown. Dividing by the growing items still left loses no pixel: a spare 20 among
            // three goes out as 6, 7 and 7.
            int spare = m_fill && growing > 0 ? area.right() - row.last().second.right() : 0;
            int shift = 0;
            for (const auto &[p, r] : row) {
                int extra = 0;
                if (spare > 0 && grows(p)) {
                    extra = spare / growing;
                    spare -= extra;
                    --growing;
                }
                if (p->items.size() > 1) {
                    // a column: its items one above the other, centred as one in the row
                    int top = r.y() + (rowHeight - r.height()) / 2;
                    for (int k = 0; k < p->items.size(); ++k) {
                        QLayoutItem *item = p->items.at(k);
                        const int w = (item->expandingDirections() & Qt::Horizontal) ? r.width() : p->sizes.at(k).width();
                        item->setGeometry(QRect(r.x() + shift, top, w, p->sizes.at(k).height()));
                        top += p->sizes.at(k).height() + gap();
                    }
                }
                // filled, the row's items take its whole height, as in a box layout's row
                else if (m_fill)
                    p->items.first()->setGeometry(QRect(r.x() + shift, r.y(), r.width() + extra, rowHeight));
                else
                    p->items.first()->setGeometry(
                        QRect(r.x() + shift, r.y() + (rowHeight - r.height()) / 2, r.width() + extra, r.height()));
                // Places further right move by what the earlier ones gained.
                shift += extra;
            }
        }
        row.clear();
    };
    // The row holds pointers into places, so the list must not change from here on.
    for (const Place &p : std::as_const(places)) {
        const QSize size = p.size;
        // The first place of a row never wraps, however wide, so no row is empty. An exact fit
        // stays: in 100 pixels with a gap of 6, two 47 wide end at 100.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            endRow();
            x = area.x();
            y += rowHeight + gap();
            rowHeight = 0;
        }
        row.append({&p, QRect(QPoint(x, y), size)});
        x += size.width() + gap();
        rowHeight = qMax(rowHeight, size.height());
    }
    endRow();
    // Margins count: with 9 all round, a gap of 6 and rows of 20 and 30, y ends at 35 and the
    // height is 74.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace qv

#include "platform/ui/flow_layout.h"

#include <QWidget>

namespace qv {

FlowLayout::FlowLayout(QWidget *parent) : QLayout(parent) {}

FlowLayout::~FlowLayout()
{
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

int FlowLayout::gap() const
{
    return spacing() >= 0 ? spacing() : 6;
}

int FlowLayout::arrange(const QRect &rect, bool place) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x(), y = area.y(), rowHeight = 0;
    // a row's items share its height, each centred in it
    QList<QPair<QLayoutItem *, QRect>> row;
    auto endRow = [&] {
        if (place) {
            // the row's spare width to the items that grow sideways, shared out evenly
            int growing = 0;
            for (const auto &[item, r] : row)
                growing += (item->expandingDirections() & Qt::Horizontal) ? 1 : 0;
            int spare = m_fill && growing > 0 ? area.right() - row.last().second.right() : 0;
            int shift = 0;
            for (const auto &[item, r] : row) {
                int extra = 0;
                if (spare > 0 && (item->expandingDirections() & Qt::Horizontal)) {
                    extra = spare / growing;
                    spare -= extra;
                    --growing;
                }
                // filled, the row's items take its whole height, as in a box layout's row
                if (m_fill)
                    item->setGeometry(QRect(r.x() + shift, r.y(), r.width() + extra, rowHeight));
                else
                    item->setGeometry(
                        QRect(r.x() + shift, r.y() + (rowHeight - r.height()) / 2, r.width() + extra, r.height()));
                shift += extra;
            }
        }
        row.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty() || item->spacerItem())
            continue;
        const QSize hint = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        const QSize size = hint.expandedTo(item->minimumSize());
        if (x > area.x() && x + size.width() > area.right() + 1) {
            endRow();
            x = area.x();
            y += rowHeight + gap();
            rowHeight = 0;
        }
        row.append({item, QRect(QPoint(x, y), size)});
        x += size.width() + gap();
        rowHeight = qMax(rowHeight, size.height());
    }
    endRow();
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace qv

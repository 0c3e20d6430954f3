#pragma once
// A row of tools that wraps where its window is too narrow for it.
#include <QLayout>
#include <QList>

namespace qv {

/// Lays its widgets out left to right, as a tool bar's row, and carries the
/// ones that no longer fit onto a further row below: nothing runs past the
/// edge of a narrow window, and no item is narrower than its size hint (or
/// its minimum, where that is wider). Spacers (a row's closing stretch) take
/// no room. With fill on, the room a row leaves at its right goes to its
/// items that grow sideways (line edits), and each item takes its row's whole
/// height, as in a box layout's row. Items declared stacking
/// (stackWhenWrapping) stand one above the other in one column where that
/// keeps the layout on fewer rows than side by side (two short boxes beside
/// a row of tall tool buttons), and side by side where the row has room.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    /// Appends `layout` (taking it as its child).
    void addLayout(QLayout *layout);
    /// Puts `widget` at `index` among the items (at the end when out of range).
    void insertWidget(int index, QWidget *widget);
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    /// Spreads each row's spare width over its items that grow sideways.
    void setFill(bool on);
    /// The `count` items from `first` stand one above the other, in one
    /// column as wide as the widest, where the items would otherwise take
    /// more rows; the column's items that grow sideways take its width.
    void stackWhenWrapping(int first, int count);

private:
    /// Places the items in `rect` (or only measures them); the height used.
    int arrange(const QRect &rect, bool place) const;
    /// The same with the stacking items one above the other or not.
    int arrangeAs(const QRect &rect, bool place, bool stack) const;
    /// The room between two items (the layout's spacing, else the usual 6).
    int gap() const;

    QList<QLayoutItem *> m_items;
    bool m_fill = false;
    int m_stackFirst = -1, m_stackCount = 0;
};

} // namespace qv

/*
 * Adjusts the style of each grid cell just before it is painted. The base class fills the option
 * first, then the bold column and the row's colour override it; the colour function runs per cell,
 * so it should be quick.
 */
#include "shell/row_color_delegate.h"

#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"

namespace qv {

RowColorDelegate::RowColorDelegate(DataGrid *grid, std::function<QColor(const Dataset &, int)> color,
                                   QString boldField)
    : QStyledItemDelegate(grid), m_grid(grid), m_color(std::move(color)), m_boldField(std::move(boldField))
{
}

void RowColorDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const Dataset *ds = m_grid->dataset();
    // Rows not loaded yet keep the default style.
    if (!ds || index.row() >= ds->loadedCount())
        return;
    try {
        if (!m_boldField.isEmpty() && index.column() < m_grid->columnCount()
            && m_grid->column(index.column())->fieldName() == m_boldField)
            option->font.setBold(true);
        const QColor c = m_color(*ds, index.row());
        if (c.isValid()) {
            option->palette.setColor(QPalette::Text, c);
            // Set as well so that a selected row keeps its colour.
            option->palette.setColor(QPalette::HighlightedText, c);
        }
    } catch (const std::exception &) {
        // drawing never fails: the default colours stay
    }
}

} // namespace qv

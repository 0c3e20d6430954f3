#include "documents/doc_line_grid.h"

#include "platform/grid/datagrid.h"

#include <QAbstractItemDelegate>

namespace qv::docs {

void connectLineGrid(qv::DataGrid *grid, QObject *context, std::function<void()> post, const QString &ellipsisField,
                     std::function<void()> ellipsis)
{
    grid->setLinePost(post);
    // through the grid, which runs one post at a time: the refusal's message
    // takes the focus, and the focus leaving the grid would post again
    QObject::connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, context,
                     [grid](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                         if (hint == QAbstractItemDelegate::SubmitModelCache)
                             grid->postLine();
                     });
    if (qv::DataGridColumn *c = grid->columnByField(ellipsisField))
        c->setEditButtonAction(ellipsis);
    QObject::connect(grid, &qv::DataGrid::doubleClickedRow, context, [grid, ellipsisField, ellipsis](int) {
        const int col = grid->currentColumnIndex();
        if (col >= 0 && col < grid->columnCount()
            && grid->column(col)->fieldName().compare(ellipsisField, Qt::CaseInsensitive) == 0)
            ellipsis();
    });
}

} // namespace qv::docs

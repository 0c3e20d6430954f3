#include "documents/doc_line_grid.h"

#include "platform/grid/datagrid.h"

#include <QAbstractItemDelegate>

namespace qv::docs {

void connectLineGrid(qv::DataGrid *grid, QObject *context, std::function<void()> post, const QString &ellipsisField,
                     std::function<void()> ellipsis)
{
    grid->setLinePost(post);
    QObject::connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, context,
                     [post](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                         if (hint == QAbstractItemDelegate::SubmitModelCache)
                             post();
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

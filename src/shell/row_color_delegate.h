#pragma once
// Paints the text of a grid's rows in a colour the row's values choose
// (done documents, stock under its limit …); optionally one column in bold.
#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

namespace qv {

class DataGrid;
class Dataset;

class RowColorDelegate : public QStyledItemDelegate {
public:
    /// `color` answers the colour of a row of the grid's dataset (invalid:
    /// the default); `boldField` names a column drawn in bold.
    RowColorDelegate(DataGrid *grid, std::function<QColor(const Dataset &, int)> color,
                     QString boldField = QString());

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    DataGrid *m_grid;
    std::function<QColor(const Dataset &, int)> m_color;
    QString m_boldField;
};

} // namespace qv

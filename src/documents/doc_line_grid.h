#pragma once
// The ways a lines grid ends the line being typed, shared by every lines part
// (DocLines, SettlementLinesPart): `post` is the grid's post of the line when
// the cursor leaves a column within the same row or focus leaves the grid
// (DataGrid::setLinePost), and Enter in a cell (the delegate's
// SubmitModelCache) runs it too; when the row changes the grid's own move
// posts the line. A
// double click on the column of `ellipsisField`, wherever the layout put it,
// stands for that column's ellipsis button (the grid draws none).
#include <QObject>
#include <QString>

#include <functional>

namespace qv {
class DataGrid;
}

namespace qv::docs {

void connectLineGrid(qv::DataGrid *grid, QObject *context, std::function<void()> post, const QString &ellipsisField,
                     std::function<void()> ellipsis);

} // namespace qv::docs

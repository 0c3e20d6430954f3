#pragma once
// The ways a lines grid ends the line being typed, shared by every lines part
// (DocLines, SettlementLinesPart): `post` is the grid's post of the line when
// the cursor leaves a column within the same row or focus leaves the grid
// (DataGrid::setLinePost), and Enter in a cell (the delegate's
// SubmitModelCache) runs it too; when the row changes the grid's own move
// posts the line. All run through the grid one at a time, so a refusal is
// told once per post. The ellipsis button of the column of `ellipsisField`
// (drawn by the grid in the current cell) runs `ellipsis`, and so does a
// double click on that column, wherever the layout put it.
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

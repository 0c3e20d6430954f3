#pragma once
// The grid columns of the sales families, declared once: the list window and
// the pickers over the same documents show the same columns.
#include "documents/doc_list_window.h"
#include "documents/doc_source_picker.h"

#include <QStringList>

namespace qv::sales {

using Columns = QList<qv::docs::SourcePickerColumn>;

const Columns &orderHeaderColumns();
const Columns &orderLineColumns();

/// The same columns as the list window takes them.
QList<qv::docs::DocListColumn> listColumns(const Columns &columns);

} // namespace qv::sales

#pragma once
// The grid columns of the three purchase families, declared once: the list
// window and the pickers over the same documents show the same columns.
#include "documents/doc_list_window.h"
#include "documents/doc_source_picker.h"

#include <QStringList>

namespace qv::purchase {

using Columns = QList<qv::docs::SourcePickerColumn>;

const Columns &requisitionHeaderColumns();
const Columns &requisitionLineColumns();
/// The order list also shows its mailing columns (E_mail, fyj, fdx).
const Columns &orderHeaderColumns();
const Columns &orderLineColumns();
const Columns &receiptHeaderColumns();
const Columns &receiptLineColumns();

/// `columns` less the fields named in `left`.
Columns without(const Columns &columns, const QStringList &left);
/// The same columns as the list window takes them.
QList<qv::docs::DocListColumn> listColumns(const Columns &columns);

} // namespace qv::purchase

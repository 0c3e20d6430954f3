#pragma once
// The grid columns of the three purchase families, declared once with their
// formats and sums: the list windows, the pickers over the same documents
// and the print bindings show the same columns.
#include "documents/doc_columns.h"

namespace qv::purchase {

using Columns = qv::docs::DocColumns;

const Columns &requisitionHeaderColumns();
const Columns &requisitionLineColumns();
/// The order list also shows its mailing columns (E_mail, fyj, fdx).
const Columns &orderHeaderColumns();
const Columns &orderLineColumns();
const Columns &receiptHeaderColumns();
const Columns &receiptLineColumns();

} // namespace qv::purchase

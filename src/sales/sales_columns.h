#pragma once
// The grid columns of the sales families, declared once: the list window, the
// pickers over the same documents and the print bindings read the same table.
#include "documents/doc_columns.h"

namespace qv::sales {

const qv::docs::DocColumns &orderHeaderColumns();
const qv::docs::DocColumns &orderLineColumns();

} // namespace qv::sales

#pragma once
// The edit windows of the shipment-table families: their header, lines and
// save options, and one opener per family.
#include "documents/doc_edit_fields.h"
#include "shell/doc_kind.h"

namespace qv {
class Dataset;
}
namespace qv::docs {
class DocListWindow;
}

namespace qv::sales {

/// Opens the edit window of `kind` (its openEditWindow) in `mode` on the
/// current row of `header`; in look mode `lines` may hold that document's lines.
void openSalesEditWindow(const qv::DocKind &kind, const QString &mode, qv::Dataset *header,
                         qv::Dataset *lines = nullptr, qv::docs::DocListWindow *list = nullptr);

/// 销售出货: the customer with its stored value and points, the issuing
/// warehouse, the money group with the points payment, and lines that may
/// carry points-exchange groups (locked against edits) and negative quantities.
qv::docs::DocEditConfig shipmentEditConfig();

} // namespace qv::sales

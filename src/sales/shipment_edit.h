#pragma once
// The edit configuration of the shipment: header, line sources, lines and
// save options.
#include "documents/doc_edit_fields.h"
#include "shell/doc_kind.h"

namespace qv::sales {

/// 销售出货: the customer with its stored value and points, the issuing
/// warehouse, the money group with the points payment, and lines that may
/// carry points-exchange groups (locked against edits) and negative quantities.
qv::docs::DocEditConfig shipmentEditConfig();

} // namespace qv::sales

#pragma once
// The edit window of the sales shipments: its header, lines and save options.
#include "sales/xsch_tables.h"

namespace qv::sales {

/// 销售出货: the customer with its stored value and points, the issuing
/// warehouse, the money group with the points payment, and lines that may
/// carry points-exchange groups (locked against edits) and negative quantities.
qv::docs::DocEditConfig shipmentEditConfig();

} // namespace qv::sales

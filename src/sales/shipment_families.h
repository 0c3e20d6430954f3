#pragma once
// The sales shipments (XC) declared on the document frames.
#include "sales/xsch_tables.h"

namespace qv::sales {

/// 销售出货管理: the XC shipments of sp_xschb.
const docs::DocFamily &shipmentFamily();
const docs::DocColumns &shipmentHeaderColumns();

} // namespace qv::sales

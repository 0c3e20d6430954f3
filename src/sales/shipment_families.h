#pragma once
// The families of the shipment tables declared on the document frames.
#include "documents/doc_family.h"

namespace qv::sales {

/// 销售出货管理: the XC shipments of sp_xschb.
const docs::DocFamily &shipmentFamily();
const docs::DocColumns &shipmentHeaderColumns();
const docs::DocColumns &shipmentLineColumns();

} // namespace qv::sales

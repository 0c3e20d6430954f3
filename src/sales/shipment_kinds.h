#pragma once
// The kind of the sales shipments (XC) in the shipment tables.
#include "shell/doc_kind.h"

namespace qv::sales {

const DocKind &shipmentKind();

} // namespace qv::sales

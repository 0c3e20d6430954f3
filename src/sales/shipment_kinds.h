#pragma once
// The three families of the shipment tables: sales shipments (XC), returns
// (XT) and exchanges (XH). They share sp_xschb / sp_xschjlb, so every read of
// one family filters by its number prefix; each draws its own number series.
#include "shell/doc_kind.h"

namespace qv::sales {

const DocKind &shipmentKind();
const DocKind &returnKind();
const DocKind &exchangeKind();

} // namespace qv::sales

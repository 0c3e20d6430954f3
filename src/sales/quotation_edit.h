#pragma once
// The quotation edit window's configuration.
#include "documents/doc_edit_fields.h"

namespace qv::sales {

/// Tsp_xsbjgladd_frm: 报价日期 and the customer header, no warehouse and no
/// money group; lines priced from the quotation settings (default price
/// source "3" 商品报价), without source links.
qv::docs::DocEditConfig quotationEditConfig();

} // namespace qv::sales

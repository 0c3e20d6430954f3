#pragma once
// The query dialogs of the sales families as row tables of the query dialog
// frame: the order's dialog serves the list (Tsp_xsddglfind_frm), the
// order-copy picker (Tsp_xsddglselect_xsddfind_frm) and, with the group
// 执行情况, the order picker of the shipments (Tsp_xsddglselectfind_frm).
#include "documents/doc_standard_rows.h"

namespace qv::sales {

/// 销售订单: customer, 客户单号%, 订单日期 and 出货期限, goods on the lines.
qv::docs::DocQueryConfig orderQuery();
using qv::docs::withExecution;

} // namespace qv::sales

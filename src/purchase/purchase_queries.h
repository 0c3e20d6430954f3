#pragma once
// The query dialogs of the purchase families as row tables of the query
// dialog frame: the list dialogs Tsp_cgjhglfind_frm, Tsp_cgddglfind_frm and
// Tsp_cgsqglfind_frm, and the same tables with the 执行情况 group for the
// source-line pickers (Tsp_cgddglselectfind_frm, Tsp_cgsqglselectfind_frm).
#include "documents/doc_standard_rows.h"
#include "purchase/purchase_columns.h"

namespace qv::purchase {

/// 采购进货: warehouse list with 多仓库, 供应商单号%, 进货日期 and 付款期限;
/// receipts only (the table also holds returns and exchanges).
qv::docs::DocQueryConfig receiptQuery();
/// 查询 over the documents of `kind` in the receipt tables, worded by `words`
/// (its prefix only: the table holds receipts, returns and exchanges).
qv::docs::DocQueryConfig receiptTableQuery(const qv::DocKind &kind, const ReceiptTableWords &words);
/// 采购订单: 订单日期, 计划到货日期 and 付款期限.
qv::docs::DocQueryConfig orderQuery();
/// 采购申请: 申请部门 (the department and those below it), 申请日期 and 计划到货日期.
qv::docs::DocQueryConfig requisitionQuery();
using qv::docs::withExecution;

} // namespace qv::purchase

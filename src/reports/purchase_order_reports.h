#pragma once
// The reports over purchase requisitions (sp_cgsqb, sp_cgsqjlb) and orders
// (sp_cgddb, sp_cgddjlb): the requisition detail (Tsp_cgsqmx_frm
// 采购申请明细表) and summary (Tsp_cgsqhz_frm 采购申请汇总表), the order detail
// (Tsp_cgddmx_frm 采购订单明细表) and summary (Tsp_cgddhz_frm 采购订单汇总表),
// built as the receipt reports over other tables; and the execution details
// of requisitions (Tsp_cgsqzxmx_frm 采购申请执行明细表: ordered ddsl), orders
// (Tsp_cgddzxmx_frm 采购订单执行明细表: received jhsl) and receipts
// (Tsp_cgjhzxmx_frm 采购进货执行明细表: returned thsl, exchanged hhsl), each
// the detail of its documents with the executed quantities read as the
// postings booked them, the quantity still open (never clamped) and the
// header's done flag sfone as stored.
#include "reports/report_window.h"

namespace qv::reports {

ReportDecl purchaseRequisitionDetailReport();
ReportDecl purchaseRequisitionSummaryReport();
ReportDecl purchaseOrderDetailReport();
ReportDecl purchaseOrderSummaryReport();
ReportDecl purchaseRequisitionExecutionReport();
ReportDecl purchaseOrderExecutionReport();
ReportDecl purchaseReceiptExecutionReport();

/// The seven declarations, for the registry.
QList<ReportDecl> purchaseOrderReports();

} // namespace qv::reports

#pragma once
// The sales document reports: over the orders (sp_xsddb, sp_xsddjlb) the
// detail Tsp_xsddmx_frm 销售订单明细表, the summary Tsp_xsddhz_frm
// 销售订单汇总表 and the execution detail Tsp_xsddzxmx_frm 销售订单执行明细表
// (shipped chsl, what remains, the done flag); over the shipment tables
// (sp_xschb, sp_xschjlb) the shipment detail Tsp_xschmx_frm, summary
// Tsp_xschhz_frm and execution detail Tsp_xschzxmx_frm (returned thsl,
// exchanged hhsl), and the same detail and summary over the returns (XT:
// Tsp_xsthmx_frm, Tsp_xsthhz_frm) and exchanges (XH: Tsp_xshhmx_frm,
// Tsp_xshhhz_frm) with their words; over the quotations the execution detail
// Tsp_xsbjzxmx_frm 销售报价执行明细表 (ordered ddsl, what remains, the done
// flag). Every figure shows as stored: nothing is negated.
#include "reports/goods_line_report.h"
#include "reports/report_window.h"

namespace qv::reports {

/// The shipment tables, one row per line of a shipment, return or exchange
/// with its header's columns (the warehouse, the money settled, the points
/// paid, the customer's stored value and its two switches).
GoodsLineTables shipmentLineTables();

ReportDecl salesOrderDetailReport();
ReportDecl salesOrderSummaryReport();
ReportDecl salesOrderExecutionReport();
ReportDecl shipmentDetailReport();
ReportDecl shipmentSummaryReport();
ReportDecl shipmentExecutionReport();
ReportDecl salesReturnDetailReport();
ReportDecl salesReturnSummaryReport();
ReportDecl salesExchangeDetailReport();
ReportDecl salesExchangeSummaryReport();
ReportDecl quotationExecutionReport();

/// Every sales document report's declaration, in menu order, for the registry.
QList<ReportDecl> salesReports();

} // namespace qv::reports

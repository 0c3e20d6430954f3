#pragma once
// The purchase reports over the receipt tables (sp_cgjhb, sp_cgjhjlb): the
// receipt detail (Tsp_cgjhmx_frm 采购进货明细表, one row per line of a CJ
// document in base currency and stock units) and summary (Tsp_cgjhhz_frm
// 采购进货汇总表, per goods and grouping attribute values), and the same two
// over the returns (CT: Tsp_cgthmx_frm, Tsp_cgthhz_frm) and exchanges (CH:
// Tsp_cghhmx_frm, Tsp_cghhhz_frm), which are the receipt reports with their
// prefix, words, names and discount setting changed. Values show as stored:
// nothing is negated.
#include "reports/goods_line_report.h"
#include "reports/report_window.h"

namespace qv::reports {

ReportDecl purchaseReceiptDetailReport();
ReportDecl purchaseReceiptSummaryReport();
ReportDecl purchaseReturnDetailReport();
ReportDecl purchaseReturnSummaryReport();
ReportDecl purchaseExchangeDetailReport();
ReportDecl purchaseExchangeSummaryReport();

/// The receipt tables (sp_cgjhb, sp_cgjhjlb) with the receipt detail's columns.
const GoodsLineTables &receiptLineTables();

/// Every purchase report's declaration, for the registry.
QList<ReportDecl> purchaseReports();

} // namespace qv::reports

#pragma once
// The voucher reports of both sides, each a report window: the receipt
// vouchers (Tsp_skdmx_frm 收款单明细表, Tsp_skdhz_frm 收款单汇总表) and the
// payment vouchers (Tsp_fkdmx_frm 付款单明细表, Tsp_fkdhz_frm 付款单汇总表).
// The detail lists one row per voucher line, a voucher without lines as one
// row paying its total; the summary the amount per partner in base currency.
// The two sides differ only in their tables, words, rights and column order.
// The advance offset reports of both sides (Tsp_yfcyfmx_frm 预付冲应付明细表,
// Tsp_yscysmx_frm 预收冲应收明细表, Tsp_yfcyfhz_frm 预付冲应付汇总表,
// Tsp_yscyshz_frm 预收冲应收汇总表) are built by the same declarations: the
// detail one row per offset line of an approved advance, the summary the
// advances' totals and offset amounts per partner in base currency.
#include "reports/report_window.h"

namespace qv::reports {

ReportDecl receiptDetailReport();
ReportDecl receiptSummaryReport();
ReportDecl paymentDetailReport();
ReportDecl paymentSummaryReport();
ReportDecl offsetPaymentDetailReport();
ReportDecl offsetReceiptDetailReport();
ReportDecl offsetPaymentSummaryReport();
ReportDecl offsetReceiptSummaryReport();

/// Every voucher and offset report's declaration, for the registry.
QList<ReportDecl> voucherReports();

} // namespace qv::reports

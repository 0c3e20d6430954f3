#pragma once
// The reports of the stock documents, each a report window: per kind a
// detail (one row per document line, the quantity in stock units) and a
// summary (per goods and grouping attribute values). Other receipts (KR) and
// issues (KC) carry their amounts in base currency with and without tax;
// adjustments (KM) and transfers (KB) list the stored amounts. So do the
// slips and production receipts; loans, gifts and outside processing are
// the receipts' and issues' shape without category and partner number.
#include "reports/report_window.h"

namespace qv::reports {

ReportDecl otherReceiptDetailReport();
ReportDecl otherIssueDetailReport();
ReportDecl otherReceiptSummaryReport();
ReportDecl otherIssueSummaryReport();
ReportDecl adjustmentDetailReport();
ReportDecl transferDetailReport();
ReportDecl adjustmentSummaryReport();
ReportDecl transferSummaryReport();

/// Every stock report's declaration, for the menu and the tests.
QList<ReportDecl> stockReports();
/// The detail and summary of each slip kind and the production receipt
/// (sp_<kind>mx_frm, sp_<kind>hz_frm), in the kinds' menu order.
QList<ReportDecl> slipReports();
/// The detail and summary of each loan, gift and outside-processing kind.
QList<ReportDecl> partnerStockReports();

} // namespace qv::reports

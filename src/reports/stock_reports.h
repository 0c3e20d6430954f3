#pragma once
// The reports of the stock documents, each a report window: per kind a
// detail (one row per document line, the quantity in stock units) and a
// summary (per goods and grouping attribute values). Other receipts (KR) and
// issues (KC) carry their amounts in base currency with and without tax;
// adjustments (KM) and transfers (KB) list the stored amounts.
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

} // namespace qv::reports

#pragma once
// The stocktake reports, each a report window: the detail (one row per
// stocktake line with its stocktake beside it, names as counted) and the
// summary (per goods and values of the attributes kept per warehouse and
// entered with the goods, the book, counted, difference, opening, in and out
// figures summed, names from the goods master).
#include "reports/report_window.h"

namespace qv::reports {

ReportDecl stocktakeDetailReport();
ReportDecl stocktakeSummaryReport();

/// Both declarations, for the menu and the tests.
QList<ReportDecl> stocktakeReports();

} // namespace qv::reports

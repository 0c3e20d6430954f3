#pragma once
// The assembly reports, each a report window: the detail (every OUT and IN
// line of the chosen documents, one row a line with its document's header
// and its kind 出库商品 / 入库商品) and the summary (per goods and values of
// the attributes kept per warehouse and entered with the goods, the OUT and
// IN lines added together in stock units, names from the goods master).
#include "reports/report_window.h"

namespace qv::reports {

ReportDecl assemblyDetailReport();
ReportDecl assemblySummaryReport();

/// Both declarations, for the menu and the tests.
QList<ReportDecl> assemblyReports();

} // namespace qv::reports

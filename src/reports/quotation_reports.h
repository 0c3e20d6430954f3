#pragma once
// The quotation reports: Tsp_xsbjmx_frm (销售报价明细表, one row per quotation
// line in base currency and stock units) and Tsp_xsbjhz_frm (销售报价汇总表,
// per goods and per warehouse-kept attribute value), both report windows.
#include "reports/goods_line_report.h"
#include "reports/report_window.h"

namespace qv::reports {

/// The declarations of the two windows (their statements read the login's
/// attribute fragments when they run).
ReportDecl quotationDetailReport();
ReportDecl quotationSummaryReport();
/// Both declarations, for the registry.
QList<ReportDecl> quotationReports();

/// The quotation tables, one row per quotation line with its header's columns.
GoodsLineTables quotationLineTables();
/// The detail's statement over a where part.
QString quotationDetailSql(const QString &where);
/// The summary's statement over a where part.
QString quotationSummarySql(const QString &where);

} // namespace qv::reports

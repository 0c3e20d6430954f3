#pragma once
// The quotation reports: Tsp_xsbjmx_frm (销售报价明细表, one row per quotation
// line in base currency and stock units) and Tsp_xsbjhz_frm (销售报价汇总表,
// per goods and per warehouse-kept attribute value), both report windows.
#include "reports/report_window.h"

namespace qv::reports {

/// The declarations of the two windows (their statements read the login's
/// attribute fragments when they run).
ReportDecl quotationDetailReport();
ReportDecl quotationSummaryReport();

/// The detail's statement over a where part.
QString quotationDetailSql(const QString &where);
/// The summary's statement over a where part.
QString quotationSummarySql(const QString &where);

} // namespace qv::reports

/// Tsp_xsbjmx_frm — 销售报价明细表.
class Tsp_xsbjmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_xsbjmx_frm() : ReportWindow(qv::reports::quotationDetailReport()) {}
};
extern Tsp_xsbjmx_frm *sp_xsbjmx_frm;

/// Tsp_xsbjhz_frm — 销售报价汇总表.
class Tsp_xsbjhz_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_xsbjhz_frm() : ReportWindow(qv::reports::quotationSummaryReport()) {}
};
extern Tsp_xsbjhz_frm *sp_xsbjhz_frm;

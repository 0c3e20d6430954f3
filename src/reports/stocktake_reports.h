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

/// Tsp_sppdmx_frm — 商品盘点明细表.
class Tsp_sppdmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_sppdmx_frm() : ReportWindow(qv::reports::stocktakeDetailReport()) {}
};
extern Tsp_sppdmx_frm *sp_sppdmx_frm;

/// Tsp_sppdhz_frm — 商品盘点汇总表.
class Tsp_sppdhz_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_sppdhz_frm() : ReportWindow(qv::reports::stocktakeSummaryReport()) {}
};
extern Tsp_sppdhz_frm *sp_sppdhz_frm;

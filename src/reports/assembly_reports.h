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

/// Tsp_zzycxmx_frm — 组装与拆卸明细表.
class Tsp_zzycxmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_zzycxmx_frm() : ReportWindow(qv::reports::assemblyDetailReport()) {}
};
extern Tsp_zzycxmx_frm *sp_zzycxmx_frm;

/// Tsp_zzycxhz_frm — 组装与拆卸汇总表.
class Tsp_zzycxhz_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_zzycxhz_frm() : ReportWindow(qv::reports::assemblySummaryReport()) {}
};
extern Tsp_zzycxhz_frm *sp_zzycxhz_frm;

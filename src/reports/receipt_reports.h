#pragma once
// The receipt voucher reports: Tsp_skdmx_frm (收款单明细表, one row per
// voucher line, a voucher without lines as one row) and Tsp_skdhz_frm
// (收款单汇总表, per customer in base currency), both report windows.
#include "reports/report_window.h"

namespace qv::reports {

ReportDecl receiptDetailReport();
ReportDecl receiptSummaryReport();

QString receiptDetailSql(const QString &where);
QString receiptSummarySql(const QString &where);

} // namespace qv::reports

/// Tsp_skdmx_frm — 收款单明细表.
class Tsp_skdmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_skdmx_frm() : ReportWindow(qv::reports::receiptDetailReport()) {}
};
extern Tsp_skdmx_frm *sp_skdmx_frm;

/// Tsp_skdhz_frm — 收款单汇总表.
class Tsp_skdhz_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_skdhz_frm() : ReportWindow(qv::reports::receiptSummaryReport()) {}
};
extern Tsp_skdhz_frm *sp_skdhz_frm;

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

/// Tsp_sprkmx_frm — 其它入库明细表.
class Tsp_sprkmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_sprkmx_frm() : ReportWindow(qv::reports::otherReceiptDetailReport()) {}
};
extern Tsp_sprkmx_frm *sp_sprkmx_frm;

/// Tsp_spckmx_frm — 其它出库明细表.
class Tsp_spckmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_spckmx_frm() : ReportWindow(qv::reports::otherIssueDetailReport()) {}
};
extern Tsp_spckmx_frm *sp_spckmx_frm;

/// Tsp_sprkhz_frm — 其它入库汇总表.
class Tsp_sprkhz_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_sprkhz_frm() : ReportWindow(qv::reports::otherReceiptSummaryReport()) {}
};
extern Tsp_sprkhz_frm *sp_sprkhz_frm;

/// Tsp_spckhz_frm — 其它出库汇总表.
class Tsp_spckhz_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_spckhz_frm() : ReportWindow(qv::reports::otherIssueSummaryReport()) {}
};
extern Tsp_spckhz_frm *sp_spckhz_frm;

/// Tsp_kctzmx_frm — 库存调整明细表.
class Tsp_kctzmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_kctzmx_frm() : ReportWindow(qv::reports::adjustmentDetailReport()) {}
};
extern Tsp_kctzmx_frm *sp_kctzmx_frm;

/// Tsp_spdbmx_frm — 商品调拨明细表.
class Tsp_spdbmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_spdbmx_frm() : ReportWindow(qv::reports::transferDetailReport()) {}
};
extern Tsp_spdbmx_frm *sp_spdbmx_frm;

/// Tsp_kctzhz_frm — 库存调整汇总表.
class Tsp_kctzhz_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_kctzhz_frm() : ReportWindow(qv::reports::adjustmentSummaryReport()) {}
};
extern Tsp_kctzhz_frm *sp_kctzhz_frm;

/// Tsp_spdbhz_frm — 商品调拨汇总表.
class Tsp_spdbhz_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_spdbhz_frm() : ReportWindow(qv::reports::transferSummaryReport()) {}
};
extern Tsp_spdbhz_frm *sp_spdbhz_frm;

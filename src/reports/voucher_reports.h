#pragma once
// The voucher reports of both sides, each a report window: the receipt
// vouchers (Tsp_skdmx_frm 收款单明细表, Tsp_skdhz_frm 收款单汇总表) and the
// payment vouchers (Tsp_fkdmx_frm 付款单明细表, Tsp_fkdhz_frm 付款单汇总表).
// The detail lists one row per voucher line, a voucher without lines as one
// row paying its total; the summary the amount per partner in base currency.
// The two sides differ only in their tables, words, rights and column order.
// The advance offset reports of both sides (Tsp_yfcyfmx_frm 预付冲应付明细表,
// Tsp_yscysmx_frm 预收冲应收明细表, Tsp_yfcyfhz_frm 预付冲应付汇总表,
// Tsp_yscyshz_frm 预收冲应收汇总表) are built by the same declarations: the
// detail one row per offset line of an approved advance, the summary the
// advances' totals and offset amounts per partner in base currency.
#include "reports/report_window.h"

namespace qv::reports {

ReportDecl receiptDetailReport();
ReportDecl receiptSummaryReport();
ReportDecl paymentDetailReport();
ReportDecl paymentSummaryReport();
ReportDecl offsetPaymentDetailReport();
ReportDecl offsetReceiptDetailReport();
ReportDecl offsetPaymentSummaryReport();
ReportDecl offsetReceiptSummaryReport();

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

/// Tsp_fkdmx_frm — 付款单明细表.
class Tsp_fkdmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_fkdmx_frm() : ReportWindow(qv::reports::paymentDetailReport()) {}
};
extern Tsp_fkdmx_frm *sp_fkdmx_frm;

/// Tsp_fkdhz_frm — 付款单汇总表.
class Tsp_fkdhz_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_fkdhz_frm() : ReportWindow(qv::reports::paymentSummaryReport()) {}
};
extern Tsp_fkdhz_frm *sp_fkdhz_frm;

/// Tsp_yfcyfmx_frm — 预付冲应付明细表.
class Tsp_yfcyfmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_yfcyfmx_frm() : ReportWindow(qv::reports::offsetPaymentDetailReport()) {}
};
extern Tsp_yfcyfmx_frm *sp_yfcyfmx_frm;

/// Tsp_yscysmx_frm — 预收冲应收明细表.
class Tsp_yscysmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_yscysmx_frm() : ReportWindow(qv::reports::offsetReceiptDetailReport()) {}
};
extern Tsp_yscysmx_frm *sp_yscysmx_frm;

/// Tsp_yfcyfhz_frm — 预付冲应付汇总表.
class Tsp_yfcyfhz_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_yfcyfhz_frm() : ReportWindow(qv::reports::offsetPaymentSummaryReport()) {}
};
extern Tsp_yfcyfhz_frm *sp_yfcyfhz_frm;

/// Tsp_yscyshz_frm — 预收冲应收汇总表.
class Tsp_yscyshz_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_yscyshz_frm() : ReportWindow(qv::reports::offsetReceiptSummaryReport()) {}
};
extern Tsp_yscyshz_frm *sp_yscyshz_frm;

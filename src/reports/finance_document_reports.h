#pragma once
// The money side of the goods documents, each report declared once for both
// sides (sales: customers, sp_xschb with XC/XT/XH and the orders sp_xsddb;
// purchase: suppliers, sp_cgjhb with CJ/CT/CH and the orders sp_cgddb):
//  - the partner statements (Tsp_khdzmx_frm 客户对帐明细表, Tsp_gysdzmx_frm
//    供应商对帐明细表): every approved, not void document as a blue header
//    row with its money, followed by its goods lines, grouped by partner;
//  - the receivables and payables lists (Tsp_xsdjysklb_frm 销售单据应收款列表,
//    Tsp_cgdjyfklb_frm 采购单据应付款列表): one row per document not settled;
//  - the receipt and payment analyses (Tsp_xsdjskfxb_frm 销售单据收款分析表,
//    Tsp_cgdjfkfxb_frm 采购单据付款分析表): the same over every document,
//    settled ones blue, with the group 收款状态 / 付款状态;
//  - the order deposit analyses (Tsp_xsdddjskfxb_frm 销售订单订金收款分析表,
//    Tsp_cgdddjfkfxb_frm 采购订单订金付款分析表): orders asking a deposit,
//    those whose deposit is taken blue.
// Returns (and purchase exchanges) count against the partner: their
// quantities and amounts carry the opposite sign. The lists open the row's
// document read-only with 查看 and step through their rows from there.
#include "reports/report_window.h"

namespace qv::reports {

/// The two sides of the finance document reports.
enum class FinanceSide { Sales, Purchase };

ReportDecl partnerStatementReport(FinanceSide side);
ReportDecl openDocumentsReport(FinanceSide side);
ReportDecl settlementAnalysisReport(FinanceSide side);
ReportDecl depositAnalysisReport(FinanceSide side);

/// The eight declarations, for the registry.
QList<ReportDecl> financeDocumentReports();

} // namespace qv::reports

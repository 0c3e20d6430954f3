#pragma once
// The purchase reports over the receipt tables (sp_cgjhb, sp_cgjhjlb): the
// receipt detail (Tsp_cgjhmx_frm 采购进货明细表, one row per line of a CJ
// document in base currency and stock units) and summary (Tsp_cgjhhz_frm
// 采购进货汇总表, per goods and grouping attribute values), and the same two
// over the returns (CT: Tsp_cgthmx_frm, Tsp_cgthhz_frm) and exchanges (CH:
// Tsp_cghhmx_frm, Tsp_cghhhz_frm), which are the receipt reports with their
// prefix, words, names and discount setting changed. Values show as stored:
// nothing is negated.
#include "reports/goods_line_report.h"
#include "reports/report_window.h"

#include <functional>

namespace qv::reports {

ReportDecl purchaseReceiptDetailReport();
ReportDecl purchaseReceiptSummaryReport();
ReportDecl purchaseReturnDetailReport();
ReportDecl purchaseReturnSummaryReport();
ReportDecl purchaseExchangeDetailReport();
ReportDecl purchaseExchangeSummaryReport();

// What every purchase document family's line reports are built from
// (requisitions, orders, receipts and what follows them).
/// The column runs of the purchase details: the goods (商品编号 … 数量);
/// the prices, amounts and supplier (单价 … 总额, the stock unit
/// `stockUnitWidth` wide); the contacts and states (地址 … 作废人).
QList<ReportColumn> purchaseGoodsColumns();
QList<ReportColumn> purchasePriceColumns(int stockUnitWidth = 80);
QList<ReportColumn> purchaseContactColumns();
/// The boxes of a purchase report dialog in the window's order: the goods
/// boxes on `goods` ("b." or "hh."), 单据编号, the supplier, the handler,
/// 源单单号% when `sourceNumber`, 结帐方式, 交易币别, 审核, 作废, then the
/// family's `own` boxes, its `dates` and the attribute rows.
QList<qv::docs::DocQueryRow> purchaseQueryRows(const QString &goods, bool sourceNumber,
                                               const QList<qv::docs::DocQueryRow> &own,
                                               const QList<qv::docs::DocQueryRow> &dates);
/// A purchase report's names, its base-currency titles losing "本位币"
/// while currencies are off.
ReportDecl purchaseReport(const char *name, const char *caption, const char *action, const char *helpFolder,
                          const char *node);
/// Makes `d` a purchase line detail: the attribute columns of the lines,
/// the detail formats and footers, approved rows blue and void ones red, 折扣
/// by `discountSetting`, 交易币别 hidden while currencies are off.
void purchaseLineDetail(ReportDecl &d, const QString &discountSetting);
/// Makes `d` a purchase summary in base currency over `statement` with the
/// dialog `queryRows`.
void purchaseLineSummary(ReportDecl &d, const std::function<QString(const QString &)> &statement,
                         const QList<qv::docs::DocQueryRow> &queryRows);
/// The receipt tables with the receipt detail's select list.
const GoodsLineTables &purchaseReceiptTables();

/// Every purchase report's declaration, for the registry.
QList<ReportDecl> purchaseReports();

} // namespace qv::reports

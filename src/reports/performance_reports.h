#pragma once
// The sales analyses over the shipment tables (sp_xschb, sp_xschjlb): the
// approved, not void shipments (XC), returns (XT, counted negative by
// salesSign()) and exchanges (XH, as stored), in base currency with and
// without tax, with the cost of the goods sold (the line's cost price cbj
// per stock unit, written by the approval) and the gross profit.
//  - Tsp_ywyyjmx_frm 业务员业绩明细表 and Tsp_bmyjmx_frm 部门业绩明细表: one
//    row per line, salesmen or department first, the averages over the
//    signed line quantity;
//  - Tsp_ywyyjhz_frm 业务员业绩汇总表 (one row per combination of the four
//    salesman slots) and Tsp_bmyjhz_frm 部门业绩汇总表 (per department name);
//  - Tsp_spxsmx_frm 商品销售明细表 and Tsp_khxsmx_frm 客户销售明细表: one row
//    per line with cost and profit, the averages over the stock quantity;
//  - Tsp_spxshz_frm 商品销售汇总表 (per goods and grouping attributes) and
//    Tsp_khxshz_frm 客户销售汇总表 (per customer, with the register's name,
//    region and industry).
#include "reports/goods_line_report.h"
#include "reports/report_window.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qv::reports {

/// Which sums a grouped sales statement computes (each signed by the kind).
enum SalesSum {
    SalesQuantity = 1, ///< sumsl: the quantity in stock units
    SalesAmounts = 2,  ///< sumwqsje, sumyqsje: base currency with and without tax
    SalesCost = 4,     ///< sumcbje: stock quantity × cbj (a line without cbj adds nothing)
};

/// One row per value of `keys` over the shipment lines (header a, lines b,
/// goods master hh, rate w, unit row d, then `joins`): `keys` the grouped
/// select list ("a.wldwbh, e.wldwmc"), `group` its GROUP BY list (empty:
/// `keys`), `sums` the SalesSum flags; over the sums, by the outer alias a,
/// the averages avgwqsdj/avgyqsdj (with SalesQuantity and SalesAmounts),
/// avgcbj (with SalesQuantity and SalesCost) and the margins xsmlwqs/xsmlyqs
/// (with SalesAmounts and SalesCost); ordered by `order` ("a.wldwbh").
/// With `masterColumns` the lines are grouped by `keys` alone, a unique key
/// of a master table ("b.spbh"), and the groups `g` are joined to the master
/// by `masterJoin` (" left join sp_spb as hh on hh.spbh = g.spbh") for its
/// columns ("hh.spmc, hh.spgg"), which stand after the key: the same rows as
/// grouping by the key and the master's columns, without sorting or hashing
/// the master's texts of every line.
struct SalesGrouping {
    QString keys;
    QString group{};
    QString joins{};
    int sums = SalesAmounts;
    QString order;
    QString masterColumns{};
    QString masterJoin{};
};
QString salesGroupedSql(const SalesGrouping &g, const QString &where);
/// One row per customer number of the documents with the register's present
/// name, region and industry (e; empty for a number no longer there).
SalesGrouping customerGrouping(int sums, const QString &order);

/// One row per shipment line with its header's columns, the signed
/// quantity, amount and total (sl, je, ze), the base-currency amounts
/// sumwqsje/sumyqsje, the stock unit kcdwmc and quantity sumsl, every
/// attribute from the line; with `cost` the line's cbj, its cost sumcbje and
/// the margins xsmlwqs/xsmlyqs. The averages avgwqsdj/avgyqsdj divide by the
/// field `divisor` ("sl" or "sumsl"; 0 without it); ordered by `order` over
/// the alias a.
QString salesLineDetailSql(const QString &divisor, bool cost, const QString &order, const QString &where);

/// The order of the sales analyses' dialog boxes after the goods boxes, in
/// rows of four: 单据编号 and 交易币别, the customer and handler boxes, the
/// warehouse list with 客户单号%, 源单单号% and 结帐方式 (ReportDecl::tabOrder).
QStringList salesAnalysisTabOrder();

/// 客户编号, 客户名称, 所在地区 and 所属行业 of customerGrouping's rows.
QList<ReportColumn> customerColumns();
/// The cost, the sales and the profit in base currency with and without tax
/// (sumcbje, sumwqsje, xsmlwqs, sumyqsje, xsmlyqs).
QList<ReportColumn> profitColumns();
/// While currencies are off, the titles of `d`'s base-currency columns lose
/// "本位币" ("本位币未去税|销售额" → "未去税|销售额"), a "本位币|" title its
/// bar too ("本位币|成本额" → "成本额").
void stripCurrencyTitles(ReportDecl &d);
/// A five-code report without the goods view: 导出 exports at once, 网格列
/// on k5, nothing hidden again after it; grouped.
void fiveCodeReport(ReportDecl &d);

ReportDecl salesmanDetailReport();
ReportDecl salesmanSummaryReport();
ReportDecl departmentDetailReport();
ReportDecl departmentSummaryReport();
ReportDecl goodsSalesDetailReport();
ReportDecl goodsSalesSummaryReport();
ReportDecl customerSalesDetailReport();
ReportDecl customerSalesSummaryReport();

/// The eight, in menu order, for the registry.
QList<ReportDecl> performanceReports();

} // namespace qv::reports

#pragma once
// Price questions of buyers and sellers, and what to reorder: the goods
// purchase and sales price analyses (Tsp_spcgjgfxb_frm, Tsp_spxsjgfxb_frm:
// per goods bought or shipped in a period the highest, lowest and weighted
// average price per stock unit in base currency with tax, and the price,
// discount and date of the line saved last), the price histories
// (Tsp_splscgjgb_frm, Tsp_splsxsjgb_frm: every such line, goods by goods,
// the latest first) and the purchase plan (Tsp_spcgjhfxb_frm: the goods
// below their reasonable stock with what to order from the default
// supplier). Each purchase/sales pair is one builder over other tables.
#include "reports/report_window.h"

namespace qv::reports {

/// The analysis statement over a header table `header`, its lines `lines`
/// and a where part selecting lines (" where …"): one row per goods, its
/// prices from the lines selected, the latest line (highest id) joined back
/// with its own header `c`, rate and unit row.
QString priceAnalysisSql(const QString &header, const QString &lines, const QString &where);
/// The plan report's statement over a where part of goods conditions (" where …").
QString purchasePlanReportSql(const QString &where);

ReportDecl purchasePriceAnalysisReport();
ReportDecl purchasePriceHistoryReport();
ReportDecl salesPriceAnalysisReport();
ReportDecl salesPriceHistoryReport();
ReportDecl purchasePlanReport();

/// The five, for the registry.
QList<ReportDecl> priceReports();

} // namespace qv::reports

#pragma once
// The sales rankings and the trade analyses.
//  - Tsp_spxslphb_frm 商品销售量排行榜, Tsp_spxsephb_frm 商品销售额排行榜 and
//    Tsp_spxslrphb_frm 商品销售利润排行榜: the goods of the approved, not void
//    shipments, returns (negative) and exchanges of a period, largest first
//    by stock quantity, by base-currency amount or by gross profit with tax;
//  - Tsp_khxsephb_frm 客户销售额排行榜 and Tsp_khxslrphb_frm 客户销售利润排行榜:
//    the customers likewise, with the register's region and industry;
//  - Tsp_khjyfxb_frm 客户交易分析表 (shipments XC) and Tsp_gysjyfxb_frm
//    供应商交易分析表 (purchase receipts CJ): per partner the number of
//    documents with a total above 0, their highest, lowest, average and total
//    total in base currency, and the latest document (the one saved last).
#include "reports/report_window.h"

#include <QList>

namespace qv::reports {

ReportDecl goodsQuantityRankingReport();
ReportDecl goodsAmountRankingReport();
ReportDecl goodsProfitRankingReport();
ReportDecl customerAmountRankingReport();
ReportDecl customerProfitRankingReport();
ReportDecl customerTradeReport();
ReportDecl supplierTradeReport();

/// The seven, in menu order, for the registry.
QList<ReportDecl> rankingReports();

} // namespace qv::reports

#pragma once
// The reports of the promotions and the points-exchange goods: per kind a
// detail (one row per document line with its header beside it, every state,
// filled from its dialog) and a running-now list (the lines of the documents
// in force by the server's clock, the rule the counter applies; its dialog
// only narrows that set). Gifts (PZ), vouchers (PG), special prices (PT),
// goods promotions (PC) and points-exchange goods (PJ).
#include "reports/report_window.h"

namespace qv::reports {

ReportDecl specialPriceDetailReport();
ReportDecl goodsPromotionDetailReport();
ReportDecl pointsGoodsDetailReport();
ReportDecl giftDetailReport();
ReportDecl voucherDetailReport();
ReportDecl runningGiftReport();
ReportDecl runningVoucherReport();
ReportDecl runningSpecialPriceReport();
ReportDecl runningGoodsPromotionReport();
ReportDecl runningPointsGoodsReport();

/// Every promotion report's declaration, for the menu and the tests.
QList<ReportDecl> promotionReports();

} // namespace qv::reports

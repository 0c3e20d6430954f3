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

/// Tsp_tjspmx_frm — 特价商品明细表.
class Tsp_tjspmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_tjspmx_frm() : ReportWindow(qv::reports::specialPriceDetailReport()) {}
};
extern Tsp_tjspmx_frm *sp_tjspmx_frm;

/// Tsp_spcxmx_frm — 商品促销明细表.
class Tsp_spcxmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_spcxmx_frm() : ReportWindow(qv::reports::goodsPromotionDetailReport()) {}
};
extern Tsp_spcxmx_frm *sp_spcxmx_frm;

/// Tsp_jfdhspmx_frm — 积分兑换商品明细表.
class Tsp_jfdhspmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_jfdhspmx_frm() : ReportWindow(qv::reports::pointsGoodsDetailReport()) {}
};
extern Tsp_jfdhspmx_frm *sp_jfdhspmx_frm;

/// Tsp_zpmx_frm — 赠品明细表.
class Tsp_zpmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_zpmx_frm() : ReportWindow(qv::reports::giftDetailReport()) {}
};
extern Tsp_zpmx_frm *sp_zpmx_frm;

/// Tsp_gwjmx_frm — 购物卷明细表.
class Tsp_gwjmx_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_gwjmx_frm() : ReportWindow(qv::reports::voucherDetailReport()) {}
};
extern Tsp_gwjmx_frm *sp_gwjmx_frm;

/// Tsp_jxzdzpb_frm — 进行中的赠品表.
class Tsp_jxzdzpb_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_jxzdzpb_frm() : ReportWindow(qv::reports::runningGiftReport()) {}
};
extern Tsp_jxzdzpb_frm *sp_jxzdzpb_frm;

/// Tsp_jxzdgwjb_frm — 进行中的购物卷表.
class Tsp_jxzdgwjb_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_jxzdgwjb_frm() : ReportWindow(qv::reports::runningVoucherReport()) {}
};
extern Tsp_jxzdgwjb_frm *sp_jxzdgwjb_frm;

/// Tsp_jxzdtjspb_frm — 进行中的特价商品表.
class Tsp_jxzdtjspb_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_jxzdtjspb_frm() : ReportWindow(qv::reports::runningSpecialPriceReport()) {}
};
extern Tsp_jxzdtjspb_frm *sp_jxzdtjspb_frm;

/// Tsp_jxzdspcxb_frm — 进行中的商品促销表.
class Tsp_jxzdspcxb_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_jxzdspcxb_frm() : ReportWindow(qv::reports::runningGoodsPromotionReport()) {}
};
extern Tsp_jxzdspcxb_frm *sp_jxzdspcxb_frm;

/// Tsp_jxzdjfdhspb_frm — 进行中的积分兑换商品表.
class Tsp_jxzdjfdhspb_frm : public qv::reports::ReportWindow {
    Q_OBJECT
public:
    Tsp_jxzdjfdhspb_frm() : ReportWindow(qv::reports::runningPointsGoodsReport()) {}
};
extern Tsp_jxzdjfdhspb_frm *sp_jxzdjfdhspb_frm;

#pragma once
// Tsp_jfdhspgl_frm — 积分兑换商品管理: the list window over the points-exchange
// offers; all of it comes from the family's descriptor (points_exchange.cpp).
#include "sales/points_exchange.h"

class Tsp_jfdhspgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_jfdhspgl_frm() : DocListWindow(qv::sales::pointsGoodsFamily()) {}
};

inline Tsp_jfdhspgl_frm *sp_jfdhspgl_frm = nullptr;

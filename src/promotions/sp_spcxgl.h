#pragma once
// Tsp_spcxgl_frm — 商品促销管理: the list window over the kind's documents; all of it comes from
// the family's descriptor (promotion_families.cpp).
#include "promotions/promotion_families.h"

class Tsp_spcxgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_spcxgl_frm() : DocListWindow(qv::promotions::goodsPromotionFamily()) {}
};

inline Tsp_spcxgl_frm *sp_spcxgl_frm = nullptr;

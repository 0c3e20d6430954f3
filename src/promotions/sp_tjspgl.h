#pragma once
// Tsp_tjspgl_frm — 特价商品管理: the list window over the kind's documents; all of it comes from
// the family's descriptor (promotion_families.cpp).
#include "promotions/promotion_families.h"

class Tsp_tjspgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_tjspgl_frm() : DocListWindow(qv::promotions::specialPriceFamily()) {}
};

inline Tsp_tjspgl_frm *sp_tjspgl_frm = nullptr;

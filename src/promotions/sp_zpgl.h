#pragma once
// Tsp_zpgl_frm — 赠品管理: the list window over the kind's documents; all of it comes from
// the family's descriptor (promotion_families.cpp).
#include "promotions/promotion_families.h"

class Tsp_zpgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_zpgl_frm() : DocListWindow(qv::promotions::giftFamily()) {}
};

inline Tsp_zpgl_frm *sp_zpgl_frm = nullptr;

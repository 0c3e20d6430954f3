#pragma once
// Tsp_gwjgl_frm — 购物卷管理: the list window over the kind's documents; all of it comes from
// the family's descriptor (promotion_families.cpp).
#include "promotions/promotion_families.h"

class Tsp_gwjgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_gwjgl_frm() : DocListWindow(qv::promotions::voucherFamily()) {}
};

inline Tsp_gwjgl_frm *sp_gwjgl_frm = nullptr;

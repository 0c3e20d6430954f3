#pragma once
// Tsp_cgddgl_frm — 采购订单管理: the document list window over the purchase orders; all of it
// comes from the family's descriptor (purchase_families.cpp).
#include "purchase/purchase_families.h"

class Tsp_cgddgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_cgddgl_frm() : DocListWindow(qv::purchase::orderFamily()) {}
};

inline Tsp_cgddgl_frm *sp_cgddgl_frm = nullptr;

#pragma once
// Tsp_cgthgl_frm — 采购退货管理: the document list window over the purchase
// returns (CT/CH numbers of the receipt tables); all of it comes from the family's
// descriptor (purchase_families.cpp).
#include "purchase/purchase_families.h"

class Tsp_cgthgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_cgthgl_frm() : DocListWindow(qv::purchase::returnFamily()) {}
};

inline Tsp_cgthgl_frm *sp_cgthgl_frm = nullptr;

#pragma once
// Tsp_cghhgl_frm — 采购换货管理: the document list window over the purchase
// exchanges (CT/CH numbers of the receipt tables); all of it comes from the family's
// descriptor (purchase_families.cpp).
#include "purchase/purchase_families.h"

class Tsp_cghhgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_cghhgl_frm() : DocListWindow(qv::purchase::exchangeFamily()) {}
};

inline Tsp_cghhgl_frm *sp_cghhgl_frm = nullptr;

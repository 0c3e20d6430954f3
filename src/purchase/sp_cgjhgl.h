#pragma once
// Tsp_cgjhgl_frm — 采购进货管理: the document list window over the purchase receipts; all of it
// comes from the family's descriptor (purchase_families.cpp).
#include "purchase/purchase_families.h"

class Tsp_cgjhgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_cgjhgl_frm() : DocListWindow(qv::purchase::receiptFamily()) {}
};

inline Tsp_cgjhgl_frm *sp_cgjhgl_frm = nullptr;

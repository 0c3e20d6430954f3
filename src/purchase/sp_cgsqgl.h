#pragma once
// Tsp_cgsqgl_frm — 采购申请管理: the document list window over the purchase requisitions; all of it
// comes from the family's descriptor (purchase_families.cpp).
#include "purchase/purchase_families.h"

class Tsp_cgsqgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_cgsqgl_frm() : DocListWindow(qv::purchase::requisitionFamily()) {}
};

inline Tsp_cgsqgl_frm *sp_cgsqgl_frm = nullptr;

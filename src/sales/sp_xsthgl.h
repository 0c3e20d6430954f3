#pragma once
// Tsp_xsthgl_frm — 销售退货管理: the document list window over the sales
// returns; all of it comes from the family's descriptor (return_families.cpp).
#include "sales/return_families.h"

class Tsp_xsthgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_xsthgl_frm() : DocListWindow(qv::sales::returnFamily()) {}
};

inline Tsp_xsthgl_frm *sp_xsthgl_frm = nullptr;

#pragma once
// Tsp_xsddgl_frm — 销售订单管理: the document list window over the sales orders;
// all of it comes from the family's descriptor (sales_families.cpp).
#include "sales/sales_families.h"

class Tsp_xsddgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_xsddgl_frm() : DocListWindow(qv::sales::orderFamily()) {}
};

inline Tsp_xsddgl_frm *sp_xsddgl_frm = nullptr;

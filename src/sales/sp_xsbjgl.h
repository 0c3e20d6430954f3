#pragma once
// Tsp_xsbjgl_frm — 销售报价管理: the document list window over the sales
// quotations; all of it comes from the family's descriptor (quotation_kind.cpp).
#include "sales/quotation_kind.h"

class Tsp_xsbjgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_xsbjgl_frm() : DocListWindow(qv::sales::quotationFamily()) {}
};

inline Tsp_xsbjgl_frm *sp_xsbjgl_frm = nullptr;

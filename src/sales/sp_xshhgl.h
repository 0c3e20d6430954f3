#pragma once
// Tsp_xshhgl_frm — 销售换货管理: the document list window over the sales
// exchanges; all of it comes from the family's descriptor (exchange_families.cpp).
#include "sales/exchange_families.h"

class Tsp_xshhgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_xshhgl_frm() : DocListWindow(qv::sales::exchangeFamily()) {}
};

inline Tsp_xshhgl_frm *sp_xshhgl_frm = nullptr;

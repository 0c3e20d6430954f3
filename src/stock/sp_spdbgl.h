#pragma once
// Tsp_spdbgl_frm — 商品调拨管理: the document list window; all of it comes from
// the family's descriptor (stock_adjust.cpp).
#include "stock/stock_adjust.h"

class Tsp_spdbgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_spdbgl_frm() : DocListWindow(qv::stock::stockTransferFamily()) {}
};

inline Tsp_spdbgl_frm *sp_spdbgl_frm = nullptr;

#pragma once
// Tsp_sprkgl_frm — 其它入库管理: the document list window; all of it comes from
// the family's descriptor (stock_moves.cpp).
#include "stock/stock_moves.h"

class Tsp_sprkgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_sprkgl_frm() : DocListWindow(qv::stock::otherReceiptFamily()) {}
};

inline Tsp_sprkgl_frm *sp_sprkgl_frm = nullptr;

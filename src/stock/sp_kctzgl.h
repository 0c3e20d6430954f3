#pragma once
// Tsp_kctzgl_frm — 库存调整管理: the document list window; all of it comes from
// the family's descriptor (stock_adjust.cpp).
#include "stock/stock_adjust.h"

class Tsp_kctzgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_kctzgl_frm() : DocListWindow(qv::stock::stockAdjustmentFamily()) {}
};

inline Tsp_kctzgl_frm *sp_kctzgl_frm = nullptr;

#pragma once
// Tsp_sppdgl_frm — 商品盘点管理: the stocktake list; all of it comes from the
// family's descriptor (stocktake.cpp).
#include "stock/stocktake.h"

class Tsp_sppdgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_sppdgl_frm() : DocListWindow(qv::stock::stocktakeFamily()) {}
};

inline Tsp_sppdgl_frm *sp_sppdgl_frm = nullptr;

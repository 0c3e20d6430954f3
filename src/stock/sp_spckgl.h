#pragma once
// Tsp_spckgl_frm — 其它出库管理: the document list window; all of it comes from
// the family's descriptor (stock_moves.cpp).
#include "stock/stock_moves.h"

class Tsp_spckgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_spckgl_frm() : DocListWindow(qv::stock::otherIssueFamily()) {}
};

inline Tsp_spckgl_frm *sp_spckgl_frm = nullptr;

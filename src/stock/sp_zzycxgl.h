#pragma once
// Tsp_zzycxgl_frm — 组装与拆卸管理: the document list window with the OUT lines
// below the headers and the IN lines under them; all of it comes from the
// family's descriptor (assembly.cpp).
#include "stock/assembly.h"

class Tsp_zzycxgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_zzycxgl_frm() : DocListWindow(qv::stock::assemblyFamily()) {}
};

inline Tsp_zzycxgl_frm *sp_zzycxgl_frm = nullptr;

#pragma once
// Tsp_xschgl_frm — 销售出货管理: the document list window over the sales
// shipments; all of it comes from the family's descriptor (shipment_families.cpp).
#include "sales/shipment_families.h"

class Tsp_xschgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_xschgl_frm() : DocListWindow(qv::sales::shipmentFamily()) {}
};

inline Tsp_xschgl_frm *sp_xschgl_frm = nullptr;

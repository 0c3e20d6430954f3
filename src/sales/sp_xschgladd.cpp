#include "sales/sp_xschgladd.h"

#include "sales/shipment_edit.h"

Tsp_xschgladd_frm *sp_xschgladd_frm = nullptr;

Tsp_xschgladd_frm::Tsp_xschgladd_frm(const QString &mode, QWidget *parent) : DocEditWindow(qv::sales::shipmentEditConfig(), mode, parent) {}

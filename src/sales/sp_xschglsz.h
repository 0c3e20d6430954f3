#pragma once
// Tsp_xschglsz_frm — settings of the sales shipments (销售出货).
#include "sales/shipment_families.h"

class Tsp_xschglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_xschglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::sales::shipmentFamily(), parent) {}
};

#pragma once
// Tsp_cgddglsz_frm — settings of the purchase orders (采购订单).
#include "purchase/purchase_families.h"

class Tsp_cgddglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_cgddglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::purchase::orderFamily(), parent) {}
};

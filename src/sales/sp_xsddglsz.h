#pragma once
// Tsp_xsddglsz_frm — settings of the sales orders (销售订单).
#include "sales/sales_families.h"

class Tsp_xsddglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_xsddglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::sales::orderFamily(), parent) {}
};

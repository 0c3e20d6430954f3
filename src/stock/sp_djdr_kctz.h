#pragma once
// Tsp_djdr_kctz_frm — the Excel line import of the 库存调整 edit window.
#include "stock/stock_adjust.h"

class Tsp_djdr_kctz_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_kctz_frm(QWidget *parent = nullptr) : DocImportDialog(qv::stock::stockAdjustmentFamily().import, parent) {}
};

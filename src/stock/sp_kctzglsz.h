/*
 * A settings dialog whose content comes entirely from the stock adjustment family's descriptor.
 */
#pragma once
// Tsp_kctzglsz_frm — settings of 库存调整.
#include "stock/stock_adjust.h"

class Tsp_kctzglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_kctzglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::stock::stockAdjustmentFamily(), parent) {}
};

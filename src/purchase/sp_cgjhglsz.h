#pragma once
// Tsp_cgjhglsz_frm — settings of the purchase receipts (采购进货).
#include "purchase/purchase_families.h"

class Tsp_cgjhglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_cgjhglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::purchase::receiptFamily(), parent) {}
};

#pragma once
// Tsp_cgjhglsz_frm — settings of the purchase receipts (采购进货).
#include "purchase/purchase_settings.h"

class Tsp_cgjhglsz_frm : public qv::PurchaseSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_cgjhglsz_frm(QWidget *parent = nullptr)
        : PurchaseSettingsDialog(qv::receiptSettingsKind(), parent) {}
};

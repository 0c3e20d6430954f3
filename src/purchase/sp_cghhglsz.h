#pragma once
// Tsp_cghhglsz_frm — settings of the purchase exchanges (采购换货).
#include "purchase/purchase_families.h"

class Tsp_cghhglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_cghhglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::purchase::exchangeFamily(), parent) {}
};

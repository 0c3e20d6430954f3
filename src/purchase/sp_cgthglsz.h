#pragma once
// Tsp_cgthglsz_frm — settings of the purchase returns (采购退货).
#include "purchase/purchase_families.h"

class Tsp_cgthglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_cgthglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::purchase::returnFamily(), parent) {}
};

#pragma once
// Tsp_cgsqglsz_frm — settings of the purchase requisitions (采购申请).
#include "purchase/purchase_families.h"

class Tsp_cgsqglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_cgsqglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::purchase::requisitionFamily(), parent)
    {}
};

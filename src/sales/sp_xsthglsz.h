#pragma once
// Tsp_xsthglsz_frm — settings of the sales returns (销售退货).
#include "sales/return_families.h"

class Tsp_xsthglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_xsthglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::sales::returnFamily(), parent) {}
};

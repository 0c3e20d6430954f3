#pragma once
// Tsp_xsbjglsz_frm — settings of the sales quotations (销售报价).
#include "sales/quotation_kind.h"

class Tsp_xsbjglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_xsbjglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::sales::quotationFamily(), parent) {}
};

#pragma once
// Tsp_xshhglsz_frm — settings of the sales exchanges (销售换货).
#include "sales/exchange_families.h"

class Tsp_xshhglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_xshhglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::sales::exchangeFamily(), parent) {}
};

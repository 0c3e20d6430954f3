#pragma once
// Tsp_gwjglsz_frm — 设置 of the shopping vouchers (the window's keys in sp_kdszb).
#include "promotions/promotion_families.h"

class Tsp_gwjglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_gwjglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::promotions::voucherFamily(), parent) {}
};

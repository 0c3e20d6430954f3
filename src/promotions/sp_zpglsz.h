#pragma once
// Tsp_zpglsz_frm — 设置 of the gifts (the window's keys in sp_kdszb).
#include "promotions/promotion_families.h"

class Tsp_zpglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_zpglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::promotions::giftFamily(), parent) {}
};

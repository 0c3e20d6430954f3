#pragma once
// Tsp_spcxglsz_frm — 设置 of the goods promotions (the window's keys in sp_kdszb).
#include "promotions/promotion_families.h"

class Tsp_spcxglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_spcxglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::promotions::goodsPromotionFamily(), parent) {}
};

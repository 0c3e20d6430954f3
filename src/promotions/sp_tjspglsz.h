#pragma once
// Tsp_tjspglsz_frm — 设置 of the special-price goods (the window's keys in sp_kdszb).
#include "promotions/promotion_families.h"

class Tsp_tjspglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_tjspglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::promotions::specialPriceFamily(), parent) {}
};

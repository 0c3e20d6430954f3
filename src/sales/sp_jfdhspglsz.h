#pragma once
// Tsp_jfdhspglsz_frm — settings of the points-exchange offers (five jfdhspgl_ keys).
#include "sales/points_exchange.h"

class Tsp_jfdhspglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_jfdhspglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::sales::pointsGoodsFamily(), parent) {}
};

#pragma once
// Tsp_sppdglsz_frm — settings of 商品盘点: the required and default staff,
// the price of new lines, the cursor and what follows a save.
#include "stock/stocktake.h"

class Tsp_sppdglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_sppdglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::stock::stocktakeFamily(), parent) {}
};

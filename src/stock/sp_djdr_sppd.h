#pragma once
// Tsp_djdr_sppd_frm — the Excel import of counted quantities into the
// 商品盘点 edit window: one line per sheet row, after the lines the window
// holds; repeated goods give repeated lines, which the save refuses.
#include "stock/stocktake.h"

class Tsp_djdr_sppd_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_sppd_frm(QWidget *parent = nullptr) : DocImportDialog(qv::stock::stocktakeFamily().import, parent) {}
};

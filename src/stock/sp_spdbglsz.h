/*
 * A settings dialog whose content comes entirely from the stock transfer family's descriptor.
 */
#pragma once
// Tsp_spdbglsz_frm — settings of 商品调拨.
#include "stock/stock_adjust.h"

class Tsp_spdbglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_spdbglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::stock::stockTransferFamily(), parent) {}
};

/*
 * Binds the shared settings dialog to the other-receipt family, which carries the settings built
 * for receipts.
 */
#pragma once
// Tsp_sprkglsz_frm — settings of 其它入库.
#include "stock/stock_moves.h"

class Tsp_sprkglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_sprkglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::stock::otherReceiptFamily(), parent) {}
};

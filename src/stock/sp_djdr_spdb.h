#pragma once
// Tsp_djdr_spdb_frm — the Excel line import of the 商品调拨 edit window.
#include "stock/stock_adjust.h"

class Tsp_djdr_spdb_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_spdb_frm(QWidget *parent = nullptr) : DocImportDialog(qv::stock::stockTransferFamily().import, parent) {}
};

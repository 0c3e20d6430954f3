#pragma once
// Tsp_djdr_sprk_frm — the Excel line import of the 其它入库 edit window.
#include "stock/stock_moves.h"

class Tsp_djdr_sprk_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_sprk_frm(QWidget *parent = nullptr) : DocImportDialog(qv::stock::otherReceiptFamily().import, parent) {}
};

#pragma once
// Tsp_djdr_spck_frm — the Excel line import of the 其它出库 edit window.
#include "stock/stock_moves.h"

class Tsp_djdr_spck_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_spck_frm(QWidget *parent = nullptr) : DocImportDialog(qv::stock::otherIssueFamily().import, parent) {}
};

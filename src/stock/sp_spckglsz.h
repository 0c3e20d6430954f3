/*
 * A settings dialog whose content comes entirely from the other-issue family's descriptor.
 */
#pragma once
// Tsp_spckglsz_frm — settings of 其它出库.
#include "stock/stock_moves.h"

class Tsp_spckglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_spckglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::stock::otherIssueFamily(), parent) {}
};

#pragma once
// Tsp_cghhgladd_frm — Purchase exchange (采购换货) edit window: the document edit frame configured
// with the supplier, 出库仓库, 收款管理 and lines that are never negative.
#include "documents/doc_edit_window.h"

class Tsp_cghhgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_cghhgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_cghhgladd_frm *sp_cghhgladd_frm;

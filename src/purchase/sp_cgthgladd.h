#pragma once
// Tsp_cgthgladd_frm — Purchase return (采购退货) edit window: the document edit frame configured
// with the supplier, 出库仓库, 收款管理 and lines that are never negative.
#include "documents/doc_edit_window.h"

class Tsp_cgthgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_cgthgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_cgthgladd_frm *sp_cgthgladd_frm;

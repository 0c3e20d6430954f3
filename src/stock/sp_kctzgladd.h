#pragma once
// Tsp_kctzgladd_frm — 库存调整 edit window: the document edit frame configured
// with the header of stock_adjust.cpp and lines without discount or source links.
#include "documents/doc_edit_window.h"

class Tsp_kctzgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_kctzgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_kctzgladd_frm *sp_kctzgladd_frm;

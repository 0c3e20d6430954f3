#pragma once
// Tsp_spdbgladd_frm — 商品调拨 edit window: the document edit frame configured
// with the header of stock_adjust.cpp and lines without discount or source links.
#include "documents/doc_edit_window.h"

class Tsp_spdbgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_spdbgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_spdbgladd_frm *sp_spdbgladd_frm;

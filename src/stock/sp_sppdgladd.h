#pragma once
// Tsp_sppdgladd_frm — 商品盘点 edit window: the document edit frame with the
// stocktake's header (type, warehouse and category set by the scope picker),
// its lines (book figures, count, difference) and its 开新单 (scope picker and
// book-stock fill), declared in stocktake.cpp.
#include "documents/doc_edit_window.h"

class Tsp_sppdgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_sppdgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_sppdgladd_frm *sp_sppdgladd_frm;

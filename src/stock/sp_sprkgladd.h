#pragma once
// Tsp_sprkgladd_frm — 其它入库 edit window: the document edit frame configured
// with any partner (往来单位), the warehouse, the category and lines without
// discount or source links.
#include "documents/doc_edit_window.h"

class Tsp_sprkgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_sprkgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_sprkgladd_frm *sp_sprkgladd_frm;

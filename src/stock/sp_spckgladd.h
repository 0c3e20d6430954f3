#pragma once
// Tsp_spckgladd_frm — 其它出库 edit window: the document edit frame configured
// with any partner (往来单位), the warehouse, the category and lines without
// discount or source links.
#include "documents/doc_edit_window.h"

class Tsp_spckgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_spckgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_spckgladd_frm *sp_spckgladd_frm;

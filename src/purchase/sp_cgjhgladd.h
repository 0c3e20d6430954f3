#pragma once
// Tsp_cgjhgladd_frm — Purchase receipt (采购进货) edit window: the document edit frame configured with the
// family's header fields and line sources.
#include "documents/doc_edit_window.h"

class Tsp_cgjhgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_cgjhgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_cgjhgladd_frm *sp_cgjhgladd_frm;

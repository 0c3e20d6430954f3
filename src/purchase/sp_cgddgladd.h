#pragma once
// Tsp_cgddgladd_frm — Purchase order (采购订单) edit window: the document edit frame configured with the
// family's header fields and line sources.
#include "documents/doc_edit_window.h"

class Tsp_cgddgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_cgddgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_cgddgladd_frm *sp_cgddgladd_frm;

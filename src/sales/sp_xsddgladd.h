#pragma once
// Tsp_xsddgladd_frm — Sales order (销售订单) edit window: the document edit frame
// configured with the customer header, the receipt group and the order's line sources.
#include "documents/doc_edit_window.h"

class Tsp_xsddgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_xsddgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_xsddgladd_frm *sp_xsddgladd_frm;

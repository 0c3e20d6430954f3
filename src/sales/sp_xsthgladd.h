#pragma once
// Tsp_xsthgladd_frm — Sales return (销售退货) edit window: the document edit
// frame configured with the customer, its stored value and points, the
// receiving warehouse, 付款管理 with the points payment, and the return's
// line sources (shipments, links, recent prices, stock, points exchange).
#include "documents/doc_edit_window.h"

class Tsp_xsthgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_xsthgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_xsthgladd_frm *sp_xsthgladd_frm;

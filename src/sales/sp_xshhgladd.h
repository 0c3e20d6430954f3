#pragma once
// Tsp_xshhgladd_frm — Sales exchange (销售换货) edit window: the document edit
// frame configured with the customer, its stored value and points, the
// issuing warehouse, 收款管理 with the points payment, and the exchange's
// line sources (shipments, links, recent prices, stock, points exchange).
#include "documents/doc_edit_window.h"

class Tsp_xshhgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_xshhgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_xshhgladd_frm *sp_xshhgladd_frm;

#pragma once
// Tsp_xschgladd_frm — Sales shipment (销售出货) edit window: the document edit
// frame configured with the customer, its stored value and points, the money
// group with the points payment, and the shipment's line sources.
#include "documents/doc_edit_window.h"

class Tsp_xschgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_xschgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_xschgladd_frm *sp_xschgladd_frm;

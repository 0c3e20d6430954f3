#pragma once
// Tsp_skdgladd_frm — the receipt voucher (收款单) edit window: the document
// edit frame with the partner's header, the receipt kind, the total of an
// advance and its sales order, and the settlement lines.
#include "documents/doc_edit_window.h"

class Tsp_skdgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_skdgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_skdgladd_frm *sp_skdgladd_frm;

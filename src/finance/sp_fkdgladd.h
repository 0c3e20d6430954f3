#pragma once
// Tsp_fkdgladd_frm — the payment voucher (付款单) edit window: the document
// edit frame with the partner's header, 付款类型, the total of an advance and
// its purchase order, and the settlement lines.
#include "documents/doc_edit_window.h"

class Tsp_fkdgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_fkdgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_fkdgladd_frm *sp_fkdgladd_frm;

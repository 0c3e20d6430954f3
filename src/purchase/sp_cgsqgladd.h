#pragma once
// Tsp_cgsqgladd_frm — Purchase requisition (采购申请) edit window: the document edit frame configured with the
// family's header fields and line sources.
#include "documents/doc_edit_window.h"

class Tsp_cgsqgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_cgsqgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_cgsqgladd_frm *sp_cgsqgladd_frm;

#pragma once
// Tsp_cgjhgladd_frm — Purchase receipt (采购进货) edit window: the document edit frame configured with the
// family's header fields and line sources.
#include "documents/doc_edit_window.h"

class Tsp_cgjhgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    explicit Tsp_cgjhgladd_frm(QWidget *parent = nullptr);

protected:
    void freeFamilyPickers() override;
};

extern Tsp_cgjhgladd_frm *sp_cgjhgladd_frm;

#pragma once
// Tsp_xsddgladd_frm — Sales order (销售订单) edit window: the document edit frame
// configured with the customer header, the receipt group and the order's line sources.
#include "documents/doc_edit_window.h"

class Tsp_xsddgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    explicit Tsp_xsddgladd_frm(QWidget *parent = nullptr);

protected:
    void freeFamilyPickers() override;
};

extern Tsp_xsddgladd_frm *sp_xsddgladd_frm;

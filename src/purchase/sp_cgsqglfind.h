#pragma once
// Tsp_cgsqglfind_frm — the query dialog of the purchase requisition list.
#include "purchase/purchase_families.h"

class Tsp_cgsqglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgsqglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::purchase::requisitionFamily(), std::move(run), parent)
    {}
};

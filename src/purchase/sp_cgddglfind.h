#pragma once
// Tsp_cgddglfind_frm — the query dialog of the purchase order list.
#include "purchase/purchase_families.h"

class Tsp_cgddglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgddglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::purchase::orderFamily(), std::move(run), parent)
    {}
};

#pragma once
// Tsp_cghhglfind_frm — the query dialog of the purchase exchange list.
#include "purchase/purchase_families.h"

class Tsp_cghhglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cghhglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::purchase::exchangeFamily(), std::move(run), parent)
    {}
};

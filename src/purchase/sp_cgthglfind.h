#pragma once
// Tsp_cgthglfind_frm — the query dialog of the purchase return list.
#include "purchase/purchase_families.h"

class Tsp_cgthglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgthglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::purchase::returnFamily(), std::move(run), parent)
    {}
};

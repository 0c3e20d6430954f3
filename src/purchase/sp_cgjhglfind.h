#pragma once
// Tsp_cgjhglfind_frm — the query dialog of the purchase receipt list.
#include "purchase/purchase_families.h"

class Tsp_cgjhglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgjhglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::purchase::receiptFamily(), std::move(run), parent)
    {}
};

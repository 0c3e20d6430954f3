#pragma once
// Tsp_xsbjglfind_frm — the query dialog of the sales quotation list.
#include "sales/quotation_kind.h"

class Tsp_xsbjglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_xsbjglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::sales::quotationFamily(), std::move(run), parent)
    {}
};

#pragma once
// Tsp_xshhglfind_frm — 查询 of the sales exchange list.
#include "sales/exchange_families.h"

class Tsp_xshhglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_xshhglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::sales::exchangeFamily(), std::move(run), parent)
    {}
};

#pragma once
// Tsp_xsthglfind_frm — 查询 of the sales return list.
#include "sales/return_families.h"

class Tsp_xsthglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_xsthglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::sales::returnFamily(), std::move(run), parent)
    {}
};

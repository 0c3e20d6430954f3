#pragma once
// Tsp_kctzglfind_frm — 查询 of the 库存调整 list.
#include "stock/stock_adjust.h"

class Tsp_kctzglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_kctzglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::stock::stockAdjustmentFamily(), std::move(run), parent)
    {}
};

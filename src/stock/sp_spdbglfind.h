#pragma once
// Tsp_spdbglfind_frm — 查询 of the 商品调拨 list.
#include "stock/stock_adjust.h"

class Tsp_spdbglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_spdbglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::stock::stockTransferFamily(), std::move(run), parent)
    {}
};

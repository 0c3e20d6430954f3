#pragma once
// Tsp_sprkglfind_frm — 查询 of the 其它入库 list.
#include "stock/stock_moves.h"

class Tsp_sprkglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_sprkglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::stock::otherReceiptFamily(), std::move(run), parent)
    {}
};

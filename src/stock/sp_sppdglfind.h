#pragma once
// Tsp_sppdglfind_frm — 查询 of the 商品盘点 list.
#include "stock/stocktake.h"

class Tsp_sppdglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_sppdglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::stock::stocktakeFamily(), std::move(run), parent)
    {}
};

#pragma once
// Tsp_spckglfind_frm — 查询 of the 其它出库 list.
#include "stock/stock_moves.h"

class Tsp_spckglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_spckglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::stock::otherIssueFamily(), std::move(run), parent)
    {}
};

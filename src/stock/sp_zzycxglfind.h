#pragma once
// Tsp_zzycxglfind_frm — 查询 of the 组装与拆卸 list.
#include "stock/assembly.h"

class Tsp_zzycxglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_zzycxglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::stock::assemblyFamily(), std::move(run), parent)
    {}
};

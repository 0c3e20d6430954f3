#pragma once
// Tsp_gys_spglselectadd_frm — adds, changes or shows one link of the
// "供应商--商品关联" register's partner.
#include "goods/link_register_edit.h"

class Tsp_gys_spglselectadd_frm : public qv::goods::LinkEditDialog {
    Q_OBJECT
public:
    explicit Tsp_gys_spglselectadd_frm(const QString &partner, QWidget *parent = nullptr);
};

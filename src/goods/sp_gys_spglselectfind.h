#pragma once
// Tsp_gys_spglselectfind_frm — the query dialog of the "供应商--商品关联" register.
#include "goods/link_register_query.h"

class Tsp_gys_spglselectfind_frm : public qv::goods::LinkQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_gys_spglselectfind_frm(QWidget *parent = nullptr);
};

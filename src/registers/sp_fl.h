#pragma once
// Tsp_fl_frm — the goods category register (商品分类信息), a code tree; Tsp_flselect_frm —
// its picker, answering Tsp_fl.
#include "registers/register_picks.h"
#include "registers/tree_register.h"

const qv::TreeRegisterConfig &flRegisterConfig();

class Tsp_fl_frm : public qv::TreeRegisterWindow {
    Q_OBJECT
public:
    Tsp_fl_frm();
};

class Tsp_flselect_frm : public qv::TreeRegisterPickerOf<Tsp_fl> {
    Q_OBJECT
public:
    explicit Tsp_flselect_frm(QWidget *parent = nullptr);
};

extern Tsp_fl_frm *sp_fl_frm;
extern Tsp_flselect_frm *sp_flselect_frm;

#pragma once
// Tsp_wldwfl_frm — the partner category register (往来单位分类), a code tree; Tsp_wldwflselect_frm —
// its picker, answering Twldw_fl.
#include "registers/register_picks.h"
#include "registers/tree_register.h"

const qv::TreeRegisterConfig &wldwflRegisterConfig();

class Tsp_wldwfl_frm : public qv::TreeRegisterWindow {
    Q_OBJECT
public:
    Tsp_wldwfl_frm();
};

class Tsp_wldwflselect_frm : public qv::TreeRegisterPickerOf<Twldw_fl> {
    Q_OBJECT
public:
    explicit Tsp_wldwflselect_frm(QWidget *parent = nullptr);
};

extern Tsp_wldwfl_frm *sp_wldwfl_frm;
extern Tsp_wldwflselect_frm *sp_wldwflselect_frm;

#pragma once
// Tsp_bm_frm — the department register (部门信息), a code tree; Tsp_bmselect_frm —
// its picker, answering Tsp_bm.
#include "registers/register_picks.h"
#include "registers/tree_register.h"

const qv::TreeRegisterConfig &bmRegisterConfig();

class Tsp_bm_frm : public qv::TreeRegisterWindow {
    Q_OBJECT
public:
    Tsp_bm_frm();
};

class Tsp_bmselect_frm : public qv::TreeRegisterPickerOf<Tsp_bm> {
    Q_OBJECT
public:
    explicit Tsp_bmselect_frm(QWidget *parent = nullptr);
};

extern Tsp_bm_frm *sp_bm_frm;
extern Tsp_bmselect_frm *sp_bmselect_frm;

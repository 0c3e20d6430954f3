#pragma once
// Tsp_hy_frm — the industry register (行业信息), a code tree; Tsp_hyselect_frm —
// its picker, answering Tsp_hy.
#include "registers/register_picks.h"
#include "registers/tree_register.h"

const qv::TreeRegisterConfig &hyRegisterConfig();

class Tsp_hy_frm : public qv::TreeRegisterWindow {
    Q_OBJECT
public:
    Tsp_hy_frm();
};

class Tsp_hyselect_frm : public qv::TreeRegisterPickerOf<Tsp_hy> {
    Q_OBJECT
public:
    explicit Tsp_hyselect_frm(QWidget *parent = nullptr);
};

extern Tsp_hy_frm *sp_hy_frm;
extern Tsp_hyselect_frm *sp_hyselect_frm;

#pragma once
// Tsp_dq_frm — the region register (地区信息), a code tree; Tsp_dqselect_frm —
// its picker, answering Tsp_dq.
#include "registers/register_picks.h"
#include "registers/tree_register.h"

const qv::TreeRegisterConfig &dqRegisterConfig();

class Tsp_dq_frm : public qv::TreeRegisterWindow {
    Q_OBJECT
public:
    Tsp_dq_frm();
};

class Tsp_dqselect_frm : public qv::TreeRegisterPickerOf<Tsp_dq> {
    Q_OBJECT
public:
    explicit Tsp_dqselect_frm(QWidget *parent = nullptr);
};

extern Tsp_dq_frm *sp_dq_frm;
extern Tsp_dqselect_frm *sp_dqselect_frm;

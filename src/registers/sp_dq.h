#pragma once
// Tsp_dq_frm — the region register (地区信息), a code tree; Tsp_dqselect_frm —
// its picker, answering in pick_dq.
#include "registers/tree_register.h"

const qv::TreeRegisterConfig &dqRegisterConfig();

class Tsp_dq_frm : public qv::TreeRegisterWindow {
    Q_OBJECT
public:
    Tsp_dq_frm();
};

class Tsp_dqselect_frm : public qv::TreeRegisterPicker {
    Q_OBJECT
public:
    explicit Tsp_dqselect_frm(QWidget *parent = nullptr);
};

extern Tsp_dq_frm *sp_dq_frm;
extern Tsp_dqselect_frm *sp_dqselect_frm;

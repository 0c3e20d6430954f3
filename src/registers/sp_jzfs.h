#pragma once
// The settlement-method register (结帐方式): list window Tsp_jzfs_frm, edit window
// Tsp_jzfsadd_frm, query dialog Tsp_jzfsfind_frm and picker Tsp_jzfsselect_frm
// (answering Tsp_jzfs).
#include "registers/flat_register.h"
#include "registers/register_picks.h"

const qv::FlatRegisterConfig &jzfsRegisterConfig();

class Tsp_jzfs_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_jzfs_frm();
};

class Tsp_jzfsadd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_jzfsadd_frm(QWidget *parent = nullptr);
};

class Tsp_jzfsfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_jzfsfind_frm(QWidget *parent = nullptr);
};

class Tsp_jzfsselect_frm : public qv::FlatPickerOf<Tsp_jzfs> {
    Q_OBJECT
public:
    explicit Tsp_jzfsselect_frm(QWidget *parent = nullptr);
};

extern Tsp_jzfs_frm *sp_jzfs_frm;
extern Tsp_jzfsselect_frm *sp_jzfsselect_frm;

#pragma once
// The partner-source register (往来单位来源): list window Tsp_wldwly_frm, edit window
// Tsp_wldwlyadd_frm, query dialog Tsp_wldwlyfind_frm and picker Tsp_wldwlyselect_frm
// (answering Tsp_wldwly).
#include "registers/flat_register.h"
#include "registers/register_picks.h"

const qv::FlatRegisterConfig &wldwlyRegisterConfig();

class Tsp_wldwly_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_wldwly_frm();
};

class Tsp_wldwlyadd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_wldwlyadd_frm(QWidget *parent = nullptr);
};

class Tsp_wldwlyfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_wldwlyfind_frm(QWidget *parent = nullptr);
};

class Tsp_wldwlyselect_frm : public qv::FlatPickerOf<Tsp_wldwly> {
    Q_OBJECT
public:
    explicit Tsp_wldwlyselect_frm(QWidget *parent = nullptr);
};

extern Tsp_wldwly_frm *sp_wldwly_frm;
extern Tsp_wldwlyselect_frm *sp_wldwlyselect_frm;

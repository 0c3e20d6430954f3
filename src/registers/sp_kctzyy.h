#pragma once
// The stock-adjustment reason register (库存调整原因): list window Tsp_kctzyy_frm, edit window
// Tsp_kctzyyadd_frm, query dialog Tsp_kctzyyfind_frm and picker Tsp_kctzyyselect_frm
// (answering Tsp_kctzyy), and the multi-choice chooser Tsp_find_kctzyy_select_frm.
#include "registers/flat_register.h"
#include "registers/register_picks.h"

const qv::FlatRegisterConfig &kctzyyRegisterConfig();

class Tsp_kctzyy_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_kctzyy_frm();
};

class Tsp_kctzyyadd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_kctzyyadd_frm(QWidget *parent = nullptr);
};

class Tsp_kctzyyfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_kctzyyfind_frm(QWidget *parent = nullptr);
};

class Tsp_kctzyyselect_frm : public qv::FlatPickerOf<Tsp_kctzyy> {
    Q_OBJECT
public:
    explicit Tsp_kctzyyselect_frm(QWidget *parent = nullptr);
};

class Tsp_find_kctzyy_select_frm : public qv::FlatChooser {
    Q_OBJECT
public:
    explicit Tsp_find_kctzyy_select_frm(QWidget *parent = nullptr);
};
extern Tsp_find_kctzyy_select_frm *sp_find_kctzyy_select_frm;

extern Tsp_kctzyy_frm *sp_kctzyy_frm;
extern Tsp_kctzyyselect_frm *sp_kctzyyselect_frm;

#pragma once
// The goods-unit register (商品单位信息): list window Tsp_dw_frm, edit window
// Tsp_dwadd_frm, query dialog Tsp_dwfind_frm and picker Tsp_dwselect_frm
// (answering Tsp_spdwxx).
#include "registers/flat_register.h"
#include "registers/register_picks.h"

const qv::FlatRegisterConfig &dwRegisterConfig();

class Tsp_dw_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_dw_frm();
};

class Tsp_dwadd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_dwadd_frm(QWidget *parent = nullptr);
};

class Tsp_dwfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_dwfind_frm(QWidget *parent = nullptr);
};

class Tsp_dwselect_frm : public qv::FlatPickerOf<Tsp_spdwxx> {
    Q_OBJECT
public:
    explicit Tsp_dwselect_frm(QWidget *parent = nullptr);
};

extern Tsp_dw_frm *sp_dw_frm;
extern Tsp_dwselect_frm *sp_dwselect_frm;

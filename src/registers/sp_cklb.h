#pragma once
// The stock-out category register (出库类别): list window Tsp_cklb_frm, edit window
// Tsp_cklbadd_frm, query dialog Tsp_cklbfind_frm and picker Tsp_cklbselect_frm
// (answering Tsp_cklb), and the multi-choice chooser Tsp_find_cklb_select_frm of
// the query dialogs (the ticked names as "/A/B/" or "\A\B\").
#include "registers/flat_register.h"
#include "registers/register_picks.h"

const qv::FlatRegisterConfig &cklbRegisterConfig();

class Tsp_cklb_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_cklb_frm();
};

class Tsp_cklbadd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_cklbadd_frm(QWidget *parent = nullptr);
};

class Tsp_cklbfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cklbfind_frm(QWidget *parent = nullptr);
};

class Tsp_cklbselect_frm : public qv::FlatPickerOf<Tsp_cklb> {
    Q_OBJECT
public:
    explicit Tsp_cklbselect_frm(QWidget *parent = nullptr);
};

class Tsp_find_cklb_select_frm : public qv::FlatChooser {
    Q_OBJECT
public:
    explicit Tsp_find_cklb_select_frm(QWidget *parent = nullptr);
};
extern Tsp_find_cklb_select_frm *sp_find_cklb_select_frm;

extern Tsp_cklb_frm *sp_cklb_frm;
extern Tsp_cklbselect_frm *sp_cklbselect_frm;

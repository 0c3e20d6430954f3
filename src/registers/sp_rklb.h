#pragma once
// The stock-in category register (入库类别): list window Tsp_rklb_frm, edit window
// Tsp_rklbadd_frm, query dialog Tsp_rklbfind_frm and picker Tsp_rklbselect_frm
// (answering Tsp_rklb), and the multi-choice chooser Tsp_find_rklb_select_frm of
// the query dialogs (the ticked names as "/A/B/" or "\A\B\").
#include "registers/flat_register.h"
#include "registers/register_picks.h"

const qv::FlatRegisterConfig &rklbRegisterConfig();

class Tsp_rklb_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_rklb_frm();
};

class Tsp_rklbadd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_rklbadd_frm(QWidget *parent = nullptr);
};

class Tsp_rklbfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_rklbfind_frm(QWidget *parent = nullptr);
};

class Tsp_rklbselect_frm : public qv::FlatPickerOf<Tsp_rklb> {
    Q_OBJECT
public:
    explicit Tsp_rklbselect_frm(QWidget *parent = nullptr);
};

class Tsp_find_rklb_select_frm : public qv::FlatChooser {
    Q_OBJECT
public:
    explicit Tsp_find_rklb_select_frm(QWidget *parent = nullptr);
};
extern Tsp_find_rklb_select_frm *sp_find_rklb_select_frm;

extern Tsp_rklb_frm *sp_rklb_frm;
extern Tsp_rklbselect_frm *sp_rklbselect_frm;

#pragma once
// The payment-method register (支付方式): list window Tsp_zffs_frm, edit window
// Tsp_zffsadd_frm, query dialog Tsp_zffsfind_frm and picker Tsp_zffsselect_frm
// (answering Tsp_zffs).
#include "registers/flat_register.h"
#include "registers/register_picks.h"

const qv::FlatRegisterConfig &zffsRegisterConfig();

class Tsp_zffs_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_zffs_frm();
};

class Tsp_zffsadd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_zffsadd_frm(QWidget *parent = nullptr);
};

class Tsp_zffsfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_zffsfind_frm(QWidget *parent = nullptr);
};

class Tsp_zffsselect_frm : public qv::FlatPickerOf<Tsp_zffs> {
    Q_OBJECT
public:
    explicit Tsp_zffsselect_frm(QWidget *parent = nullptr);
};

extern Tsp_zffs_frm *sp_zffs_frm;
extern Tsp_zffsselect_frm *sp_zffsselect_frm;

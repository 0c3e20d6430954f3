#pragma once
// The lists of counter documents (销售管理 > POS管理): 本机POS销售单
// Tsp_posgl_frm, 全部POS销售单 Tsp_qbposgl_frm, 本机POS充值单
// Tsp_poshyczgl_frm and 全部POS充值单 Tsp_qbposhyczgl_frm, with their query
// dialogs. All of it comes from the families (pos_lists.cpp); the lists and
// dialogs of this POS take this computer's shop and POS as access_pos holds
// them at each 最近, 全部 and 确定.
#include "pos/pos_lists.h"

class Tsp_posgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_posgl_frm() : DocListWindow(qv::pos::posSaleListFamily()) {}
};
inline Tsp_posgl_frm *sp_posgl_frm = nullptr;

class Tsp_qbposgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_qbposgl_frm() : DocListWindow(qv::pos::allPosSaleListFamily()) {}
};
inline Tsp_qbposgl_frm *sp_qbposgl_frm = nullptr;

class Tsp_poshyczgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_poshyczgl_frm() : DocListWindow(qv::pos::posRechargeListFamily()) {}
};
inline Tsp_poshyczgl_frm *sp_poshyczgl_frm = nullptr;

class Tsp_qbposhyczgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_qbposhyczgl_frm() : DocListWindow(qv::pos::allPosRechargeListFamily()) {}
};
inline Tsp_qbposhyczgl_frm *sp_qbposhyczgl_frm = nullptr;

class Tsp_posglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_posglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::pos::posSaleListFamily().queryName,
                         qv::pos::thisPosQuery(qv::pos::posSaleListFamily().query), std::move(run), parent)
    {}
};

class Tsp_qbposglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_qbposglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::pos::allPosSaleListFamily(), std::move(run), parent)
    {}
};

class Tsp_poshyczglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_poshyczglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::pos::posRechargeListFamily().queryName,
                         qv::pos::thisPosQuery(qv::pos::posRechargeListFamily().query), std::move(run), parent)
    {}
};

class Tsp_qbposhyczglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_qbposhyczglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::pos::allPosRechargeListFamily(), std::move(run), parent)
    {}
};

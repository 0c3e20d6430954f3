/*
 * Sets up the department tree register: one configuration over sp_bmb, built on first use, serves
 * both the window and the picker.
 */
#include "registers/sp_bm.h"

Tsp_bm_frm *sp_bm_frm = nullptr;
Tsp_bmselect_frm *sp_bmselect_frm = nullptr;

const qv::TreeRegisterConfig &bmRegisterConfig()
{
    // The entries are positional and nearly all strings, so two swapped ones would still compile.
    static const qv::TreeRegisterConfig config{
        QStringLiteral("部门信息"), QStringLiteral("部门名称"), QStringLiteral("部门"),
        QStringLiteral("sp_bmb"), QStringLiteral("bmbh"), QStringLiteral("bmmc"),
        QStringLiteral("03a1f2k1z"), QStringLiteral("03a1f2k2z"), QStringLiteral("03a1f2k3z"),
        QStringLiteral("您选中的部门信息可能被删除掉了,请重新打开此界面!"),
        QStringLiteral("这个部门已经有人员信息了,不能删除!"),
        {QStringLiteral("sp_ryb"), QStringLiteral("bmbh"), QStringLiteral("rybm")},
        QStringLiteral("人员"),
    };
    return config;
}

Tsp_bm_frm::Tsp_bm_frm() : qv::TreeRegisterWindow(QStringLiteral("sp_bm_frm"), bmRegisterConfig()) {}

// The member pointers say which Tsp_bm field receives the code and which the name.
Tsp_bmselect_frm::Tsp_bmselect_frm(QWidget *parent)
    : qv::TreeRegisterPickerOf<Tsp_bm>(QStringLiteral("sp_bmselect_frm"), bmRegisterConfig(), &Tsp_bm::bmbh, &Tsp_bm::bmmc, parent)
{
}

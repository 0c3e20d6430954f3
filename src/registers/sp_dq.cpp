/*
 * Sets up the region tree register over sp_dqb, with one configuration shared by the window and
 * the picker.
 */
#include "registers/sp_dq.h"

Tsp_dq_frm *sp_dq_frm = nullptr;
Tsp_dqselect_frm *sp_dqselect_frm = nullptr;

const qv::TreeRegisterConfig &dqRegisterConfig()
{
    // sp_wldwb is the partner table behind the refusal to delete a region in use; its columns
    // carry the same names as here.
    static const qv::TreeRegisterConfig config{
        QStringLiteral("地区信息"), QStringLiteral("地区名称"), QStringLiteral("地区"),
        QStringLiteral("sp_dqb"), QStringLiteral("dqbh"), QStringLiteral("dqmc"),
        QStringLiteral("03a2f2k1z"), QStringLiteral("03a2f2k2z"), QStringLiteral("03a2f2k3z"),
        QStringLiteral("您选中的地区信息可能被删除掉了,请重新打开此界面!"),
        QStringLiteral("这个地区已经有往来单位信息了,不能删除!"),
        {QStringLiteral("sp_wldwb"), QStringLiteral("dqbh"), QStringLiteral("dqmc")},
        QStringLiteral("往来单位"),
    };
    return config;
}

Tsp_dq_frm::Tsp_dq_frm() : qv::TreeRegisterWindow(QStringLiteral("sp_dq_frm"), dqRegisterConfig()) {}

// Code first, then name: both fields are QString, so a swap would compile unnoticed.
Tsp_dqselect_frm::Tsp_dqselect_frm(QWidget *parent)
    : qv::TreeRegisterPickerOf<Tsp_dq>(QStringLiteral("sp_dqselect_frm"), dqRegisterConfig(), &Tsp_dq::dqbh, &Tsp_dq::dqmc, parent)
{
}

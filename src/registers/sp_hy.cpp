/*
 * Sets up the industry tree register over sp_hyb, one configuration serving the window and the
 * picker.
 */
#include "registers/sp_hy.h"

Tsp_hy_frm *sp_hy_frm = nullptr;
Tsp_hyselect_frm *sp_hyselect_frm = nullptr;

const qv::TreeRegisterConfig &hyRegisterConfig()
{
    // Partners in sp_wldwb refer to an industry through hybh and hymc, the same column names as in
    // this table.
    static const qv::TreeRegisterConfig config{
        QStringLiteral("行业信息"), QStringLiteral("行业名称"), QStringLiteral("行业"),
        QStringLiteral("sp_hyb"), QStringLiteral("hybh"), QStringLiteral("hymc"),
        QStringLiteral("03a2f3k1z"), QStringLiteral("03a2f3k2z"), QStringLiteral("03a2f3k3z"),
        QStringLiteral("您选中的行业信息可能被删除掉了,请重新打开此界面!"),
        QStringLiteral("这个行业已经有往来单位信息了,不能删除!"),
        {QStringLiteral("sp_wldwb"), QStringLiteral("hybh"), QStringLiteral("hymc")},
        QStringLiteral("往来单位"),
    };
    return config;
}

Tsp_hy_frm::Tsp_hy_frm() : qv::TreeRegisterWindow(QStringLiteral("sp_hy_frm"), hyRegisterConfig()) {}

// The field pointers go in the order code, name, like the columns in the configuration.
Tsp_hyselect_frm::Tsp_hyselect_frm(QWidget *parent)
    : qv::TreeRegisterPickerOf<Tsp_hy>(QStringLiteral("sp_hyselect_frm"), hyRegisterConfig(), &Tsp_hy::hybh, &Tsp_hy::hymc, parent)
{
}

/*
 * Sets up the goods category tree register over sp_flb; the window and the picker read the same
 * configuration.
 */
#include "registers/sp_fl.h"

Tsp_fl_frm *sp_fl_frm = nullptr;
Tsp_flselect_frm *sp_flselect_frm = nullptr;

const qv::TreeRegisterConfig &flRegisterConfig()
{
    // The goods table sp_spb calls its category columns spflbh and spflmc, so they cannot be
    // derived from flbh and flmc.
    static const qv::TreeRegisterConfig config{
        QStringLiteral("商品分类信息"), QStringLiteral("分类名称"), QStringLiteral("分类"),
        QStringLiteral("sp_flb"), QStringLiteral("flbh"), QStringLiteral("flmc"),
        QStringLiteral("03a3f6k1z"), QStringLiteral("03a3f6k2z"), QStringLiteral("03a3f6k3z"),
        QStringLiteral("您选中的商品分类信息可能被删除掉了,请重新打开此界面!"),
        QStringLiteral("商品表中已经存在这类商品了,不能删除!"),
        {QStringLiteral("sp_spb"), QStringLiteral("spflbh"), QStringLiteral("spflmc")},
        QStringLiteral("商品"),
    };
    return config;
}

Tsp_fl_frm::Tsp_fl_frm() : qv::TreeRegisterWindow(QStringLiteral("sp_fl_frm"), flRegisterConfig()) {}

// Binds the tree's code to flbh and its name to flmc.
Tsp_flselect_frm::Tsp_flselect_frm(QWidget *parent)
    : qv::TreeRegisterPickerOf<Tsp_fl>(QStringLiteral("sp_flselect_frm"), flRegisterConfig(), &Tsp_fl::flbh, &Tsp_fl::flmc, parent)
{
}

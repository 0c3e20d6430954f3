/*
 * Describes the partner categories to the shared tree register, whose window and picker do the
 * work from this one settings object.
 */
#include "registers/sp_wldwfl.h"

Tsp_wldwfl_frm *sp_wldwfl_frm = nullptr;
Tsp_wldwflselect_frm *sp_wldwflselect_frm = nullptr;

const qv::TreeRegisterConfig &wldwflRegisterConfig()
{
    // The values are matched by position and nearly all are strings, so two swapped ones would
    // still compile. The inner braces name the partner table that stores a category's code and
    // name.
    static const qv::TreeRegisterConfig config{
        QStringLiteral("往来单位分类"), QStringLiteral("分类名称"), QStringLiteral("分类"),
        QStringLiteral("sp_wldwflb"), QStringLiteral("flbh"), QStringLiteral("flmc"),
        QStringLiteral("03a2f7k1z"), QStringLiteral("03a2f7k2z"), QStringLiteral("03a2f7k3z"),
        QStringLiteral("您选中的往来单位分类可能被删除掉了,请重新打开此界面!"),
        QStringLiteral("这个分类已经在往来单位信息中使用了,不能删除!"),
        {QStringLiteral("sp_wldwb"), QStringLiteral("flbh"), QStringLiteral("flmc")},
        QStringLiteral("往来单位"),
    };
    return config;
}

Tsp_wldwfl_frm::Tsp_wldwfl_frm() : qv::TreeRegisterWindow(QStringLiteral("sp_wldwfl_frm"), wldwflRegisterConfig()) {}

// The two member pointers tell the picker template which fields of the answer take the code and
// the name.
Tsp_wldwflselect_frm::Tsp_wldwflselect_frm(QWidget *parent)
    : qv::TreeRegisterPickerOf<Twldw_fl>(QStringLiteral("sp_wldwflselect_frm"), wldwflRegisterConfig(), &Twldw_fl::flbh, &Twldw_fl::flmc, parent)
{
}

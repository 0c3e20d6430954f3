// The staff and partner windows behind the 基础信息 menu actions.
#include "login/sp_czrzfind.h"
#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "shell/actionregistry.h"
#include "shell/pickers.h"

void qv_register_partners_windows()
{
    qv::registerMdiWindow(QStringLiteral("jcxx_ryxx"), sp_ry_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_wldwxx"), sp_wldw_frm);
    // The operation log's query dialog picks an operator number among the staff.
    Tsp_czrzfind_frm::staffPicker = [](qv::PickerRegistry &pickers) -> std::optional<QString> {
        if (const auto staff = qv::pick(sp_ryselect_frm, pickers))
            return staff->rybh;
        return std::nullopt;
    };
}

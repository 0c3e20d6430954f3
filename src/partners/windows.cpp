// The staff and partner windows behind the 基础信息 menu actions.
#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "shell/actionregistry.h"

void qv_register_partners_windows()
{
    qv::registerMdiWindow(QStringLiteral("jcxx_ryxx"), sp_ry_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_wldwxx"), sp_wldw_frm);
}

#include "sales/sales_families.h"

#include "sales/sales_columns.h"
#include "sales/sales_edit.h"
#include "sales/sales_kinds.h"
#include "sales/sales_queries.h"
#include "sales/sales_settings.h"
#include "sales/sp_djdr_xsdd.h"
#include "sales/sp_xsddgl.h"
#include "sales/sp_xsddglfind.h"
#include "sales/sp_xsddglsz.h"
#include "shell/sp_grid_public.h"

namespace qv::sales {

using docs::DocFamily;

const DocFamily &orderFamily()
{
    static const DocFamily f = [] {
        DocFamily f = docs::familyOf(orderKind(), QStringLiteral("xsgl_xsddgl"));
        f.headerColumns = orderHeaderColumns();
        f.lineColumns = orderLineColumns();
        f.list.headerAmountFields = QStringLiteral("cwyje"); // received through vouchers: printed, not shown
        f.list.doneColumn = QStringLiteral("sfone");
        f.list.headerColumnRules = [](DataGrid *headers) { hide_staff_columns(headers); };
        f.edit = orderEditConfig;
        f.query = orderQuery();
        f.settings = orderSettings();
        f.import = {QStringLiteral("sp_djdr_xsdd_frm"), QStringLiteral("销售订单.xls"), false, false};
        f.openList = docs::mdiWindowOf(sp_xsddgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_xsddglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_xsddglsz_frm>();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_xsdd_frm>();
        return f;
    }();
    return f;
}

} // namespace qv::sales

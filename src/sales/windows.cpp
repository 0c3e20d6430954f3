// The sales folder's hooks into the shell: the menu actions of the sales
// document lists, and the families behind them. Each family adds its own
// lines here.
#include "documents/doc_edit_fields.h"
#include "sales/sales_edit.h"
#include "sales/sp_xsddgl.h"
#include "shell/actionregistry.h"

void qv_register_sales_windows()
{
    static bool families = false;
    if (!families) {
        families = true;
        qv::docs::registerDocFamily(qv::sales::orderEditConfig);
    }
    qv::registerMdiWindow(QStringLiteral("xsgl_xsddgl"), sp_xsddgl_frm);
}

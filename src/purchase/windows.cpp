// The purchase folder's hooks into the shell: the menu actions of the three
// purchase document lists, and the families behind them.
#include "documents/doc_edit_fields.h"
#include "purchase/purchase_edit.h"
#include "purchase/sp_cgddgl.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/sp_cgsqgl.h"
#include "shell/actionregistry.h"

void qv_register_purchase_windows()
{
    static bool families = false;
    if (!families) {
        families = true;
        qv::docs::registerDocFamily(qv::purchase::receiptEditConfig);
        qv::docs::registerDocFamily(qv::purchase::orderEditConfig);
        qv::docs::registerDocFamily(qv::purchase::requisitionEditConfig);
    }
    qv::registerMdiWindow(QStringLiteral("cggl_cgjhgl"), sp_cgjhgl_frm);
    qv::registerMdiWindow(QStringLiteral("cggl_cgddgl"), sp_cgddgl_frm);
    qv::registerMdiWindow(QStringLiteral("cggl_cgsqgl"), sp_cgsqgl_frm);
}

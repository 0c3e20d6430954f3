// The purchase folder's hooks into the shell: the menu actions of the three
// purchase document lists.
#include "purchase/sp_cgddgl.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/sp_cgsqgl.h"
#include "shell/actionregistry.h"

void qv_register_purchase_windows()
{
    qv::registerMdiWindow(QStringLiteral("cggl_cgjhgl"), sp_cgjhgl_frm);
    qv::registerMdiWindow(QStringLiteral("cggl_cgddgl"), sp_cgddgl_frm);
    qv::registerMdiWindow(QStringLiteral("cggl_cgsqgl"), sp_cgsqgl_frm);
}

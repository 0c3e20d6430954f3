/*
 * Ties the action xtsz_tssx to sp_tssx_frm, opened as a modal window.
 */
#include "login/attribute_windows.h"

#include "login/sp_tssx.h"
#include "shell/actionregistry.h"

void qv_register_attribute_windows() {
  qv::registerModalWindow(QStringLiteral("xtsz_tssx"), sp_tssx_frm);
}

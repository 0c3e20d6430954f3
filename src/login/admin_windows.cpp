// The system-settings windows behind the main menu's actions.
#include "login/sp_czrz.h"
#include "login/sp_qxsz.h"
#include "login/sp_sjqk.h"
#include "login/sp_xtcssz.h"
#include "shell/actionregistry.h"

void qv_register_admin_windows() {
  qv::registerMdiWindow("xtsz_czrz", sp_czrz_frm);
  qv::registerMdiWindow("xtsz_sjqk", sp_sjqk_frm);
  qv::registerMdiWindow("xtsz_qxsz", sp_qxsz_frm);
  qv::registerModalWindow("xtsz_xtcssz", sp_xtcssz_frm);
}

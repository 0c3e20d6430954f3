// The login folder's windows behind the main menu's actions.
#include "login/sp_mmxg.h"
#include "shell/actionregistry.h"

void qv_register_login_windows() { qv::registerModalWindow("fzsz_mmxg", sp_mmxg_frm); }

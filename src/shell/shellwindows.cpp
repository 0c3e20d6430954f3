/*
 * Ties the menu key fzsz_lxwm to sp_lxwm_frm as a modal window.
 */
#include "shell/shellwindows.h"

#include "shell/actionregistry.h"
#include "shell/sp_lxwm.h"

void qv_register_shell_windows() { qv::registerModalWindow("fzsz_lxwm", sp_lxwm_frm); }

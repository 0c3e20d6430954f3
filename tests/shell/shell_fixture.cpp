/*
 * Defines the shared window pointers, null at start, that ShellFixture registers.
 */
#include "shell_fixture.h"

Tsp_cgjhgl_stub_frm *sp_cgjhgl_stub_frm = nullptr;
Tsp_xsthgl_stub_frm *sp_xsthgl_stub_frm = nullptr;
Tsp_cgjhmx_frm *sp_cgjhmx_frm = nullptr;
Tsp_fkdgl_stub_frm *sp_fkdgl_stub_frm = nullptr;

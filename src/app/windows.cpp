// Registers every subsystem's windows with the shell's action table. Each
// business folder offers one registration function; the shell never includes
// a business header itself.
#include "shell/shellwindows.h"

void qv_register_all_windows()
{
    qv_register_shell_windows();
}

/*
 * Registers the windows, builds the main window and publishes it in sp_main_frm before
 * applyStartup and the first Timer1Timer call, which may rely on it.
 */
#include "app/program.h"

#include "platform/core/phase_clock.h"
#include "shell/sp_main.h"
#include "shell/startup.h"

void qv_register_all_windows();

namespace qv {

std::unique_ptr<Tsp_main_frm> createMainWindow(const StartupResult &started)
{
    PhaseTimer timed("main window");
    qv_register_all_windows();
    auto w = std::make_unique<Tsp_main_frm>();
    sp_main_frm = w.get();
    w->applyStartup(started);
    w->Timer1Timer();
    return w;
}

} // namespace qv

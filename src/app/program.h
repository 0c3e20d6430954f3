#pragma once
// The program's start after its installation checks, shared by main() and the
// tests that run the program's own start-up: every window registered, then
// the main window (hidden until a login) with the services it owns (the
// report objects every print menu uses, the clock).
#include <memory>

class Tsp_main_frm;

namespace qv {

struct StartupResult;

/// Registers every window, creates the main window, makes it sp_main_frm and
/// hands it what the checks read. The caller owns the window; destroying it
/// clears sp_main_frm.
std::unique_ptr<Tsp_main_frm> createMainWindow(const StartupResult &started);

} // namespace qv

// The program's main block: installation checks, the main window (hidden),
// the first window, the message loop, and a fresh copy after 重新登录.
#include "app/program.h"
#include "login/login_flow.h"
#include "login/sp_userenter.h"
#include "platform/core/paths.h"
#include "platform/core/phase_clock.h"
#include "platform/db/db.h"
#include "shell/application.h"
#include "shell/sp_main.h"
#include "shell/startup.h"

int main(int argc, char *argv[])
{
    // the program's connections say everything themselves: nothing of the
    // shell's PG* variables (a server, TLS mode, service, settings) reaches them
    qv::clearLibpqEnvironment();
    qv::Application app(argc, argv);
    // QT_LOGGING_RULES="qv.phases.debug=true": where the start-up's time goes, phase by phase
    if (qv::phaseLog().isDebugEnabled())
        qv::PhaseClock::setOn(true);
    qv::StartupResult started = qv::startUp(qv::programDir(), qv::dataDir());
    if (!started.ok())
        return 0;

    std::unique_ptr<Tsp_main_frm> mainWindow = qv::createMainWindow(started);
    Tsp_main_frm &w = *mainWindow;

    // the main window stays hidden until an operator has logged in
    qv::login::flow().showLoginWindow = qv::login::showLoginWindow;
    qv::login::choose_first_window();

    const int rc = app.exec();
    const bool restart = w.temp_restart;
    delete sp_userenter_frm;
    mainWindow.reset();
    if (restart)
        qv::restartProgram(started.instanceLock, QCoreApplication::applicationFilePath());
    return rc;
}

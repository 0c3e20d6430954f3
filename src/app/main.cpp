// The program's main block: installation checks, the main window, the first
// window, the message loop, and a fresh copy after 重新登录.
#include "login/account_sets.h"
#include "login/connection.h"
#include "login/login_flow.h"
#include "platform/core/paths.h"
#include "shell/application.h"
#include "shell/sp_main.h"
#include "shell/sp_public_unit.h"
#include "shell/startup.h"

void qv_register_all_windows();

namespace {

// DEVELOPMENT PATH — stands in for choose_first_window until the login lands:
// the main window opens at once for the administrator "00000", with the whole
// menu. Replace the call in main() by choose_first_window().
void openMainWindowForDevelopment(Tsp_main_frm &w)
{
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyxm = QStringLiteral("系统管理员");
    w.setStatusText(2, QStringLiteral("操作员:") + cur_user.czyxm);
    w.MenuItem_show(5);
    w.buildNavigationTree();
    w.showMaximized();
}

// Shows the first window before the main window: the account-set window when a
// stored connection reaches its server, else the connection window (which
// leads to the account-set window). Choosing an account set opens it and,
// until the login window exists, the main window for "00000".
void showFirstWindow(Tsp_main_frm &w)
{
    qv::login::flow().showLoginWindow = [&w] { openMainWindowForDevelopment(w); };
    const qv::login::StoredResult stored = qv::login::connectStored();
    if (stored.status == qv::login::StoredResult::Connected)
        qv::login::showAccountSetWindow();
    else
        qv::login::showConnectionWindow();
}

} // namespace

int main(int argc, char *argv[])
{
    qv::Application app(argc, argv);
    qv::StartupResult started = qv::startUp(qv::programDir(), qv::dataDir());
    if (!started.ok())
        return 0;

    qv_register_all_windows();
    Tsp_main_frm w;
    sp_main_frm = &w;
    w.applyStartup(started);
    w.Timer1Timer();

    showFirstWindow(w);

    const int rc = app.exec();
    const bool restart = w.temp_restart;
    sp_main_frm = nullptr;
    if (restart)
        qv::restartProgram(started.instanceLock, QCoreApplication::applicationFilePath());
    return rc;
}

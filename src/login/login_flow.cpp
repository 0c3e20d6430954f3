/*
 * Keeps the hand-over callbacks in one static Flow and brings either pre-login window to the
 * front, building it when its global pointer is still null.
 */
#include "login/login_flow.h"

#include "login/sp_server.h"
#include "login/sp_zt_select.h"

#include <QCoreApplication>

namespace qv::login {

Flow &flow()
{
    // showLoginWindow starts empty, and calling an empty std::function throws, so it must be set
    // first.
    static Flow f{nullptr, [] { QCoreApplication::exit(0); }};
    return f;
}

void showConnectionWindow(const QString &fh)
{
    if (!sp_server_frm)
        sp_server_frm = new Tsp_server_frm;
    // Set on every call, or a reused window would keep its previous opener.
    sp_server_frm->fh = fh;
    sp_server_frm->show();
    sp_server_frm->raise();
    sp_server_frm->activateWindow();
}

void showAccountSetWindow()
{
    if (!sp_zt_select_frm)
        sp_zt_select_frm = new Tsp_zt_select_frm;
    sp_zt_select_frm->show();
    sp_zt_select_frm->raise();
    sp_zt_select_frm->activateWindow();
}

} // namespace qv::login

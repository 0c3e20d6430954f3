#include "shell/login_context.h"

#include "shell/cur_sz.h"
#include "shell/cur_user.h"

namespace {
qv::LoginContext g_login;
} // namespace

// the old names of the login's parts; bound before any dynamic initialisation runs
Tsp_user &cur_user = g_login.user;
Tsp_sz &cur_sz = g_login.settings;

namespace qv {

const LoginContext &currentLogin()
{
    return g_login;
}

LoginContext &currentLoginForUpdate()
{
    return g_login;
}

} // namespace qv

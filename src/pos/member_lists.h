#pragma once
// The member windows of 销售管理 → 客户积分 and 客户充值, each a register list
// (RegisterListWindow) declared by its configuration:
//  - the accounts: points (Tsp_jfgl_frm) and balances (Tsp_khyegl_frm), the
//    partners joined to their account rows, read-only;
//  - the journals: points adjustments (Tsp_jftz_frm) and recharges
//    (Tsp_khcz_frm), appended to by their entry dialogs;
//  - the histories: points (Tsp_jflsls_frm) and recharge and spending
//    (Tsp_khczyxflslsb_frm), empty until a query, with a batch delete.
#include "shell/sp_register_browser.h"

namespace qv {

const RegisterBrowserConfig &pointsListConfig();
const RegisterBrowserConfig &balancesListConfig();
const RegisterBrowserConfig &pointsAdjustmentsConfig();
const RegisterBrowserConfig &rechargesConfig();
const RegisterBrowserConfig &pointsHistoryConfig();
const RegisterBrowserConfig &balanceHistoryConfig();

} // namespace qv

class Tsp_jfgl_frm : public qv::RegisterListWindow {
    Q_OBJECT
public:
    Tsp_jfgl_frm();
};
class Tsp_khyegl_frm : public qv::RegisterListWindow {
    Q_OBJECT
public:
    Tsp_khyegl_frm();
};
class Tsp_jftz_frm : public qv::RegisterListWindow {
    Q_OBJECT
public:
    Tsp_jftz_frm();
};
class Tsp_khcz_frm : public qv::RegisterListWindow {
    Q_OBJECT
public:
    Tsp_khcz_frm();
};
class Tsp_jflsls_frm : public qv::RegisterListWindow {
    Q_OBJECT
public:
    Tsp_jflsls_frm();
};
class Tsp_khczyxflslsb_frm : public qv::RegisterListWindow {
    Q_OBJECT
public:
    Tsp_khczyxflslsb_frm();
};

extern Tsp_jfgl_frm *sp_jfgl_frm;
extern Tsp_khyegl_frm *sp_khyegl_frm;
extern Tsp_jftz_frm *sp_jftz_frm;
extern Tsp_khcz_frm *sp_khcz_frm;
extern Tsp_jflsls_frm *sp_jflsls_frm;
extern Tsp_khczyxflslsb_frm *sp_khczyxflslsb_frm;

#pragma once
// The logged-in operator, read by every window that records who did what or
// tests a right; set by the login.
#include <QString>

/// Tsp_user — the logged-in operator (filled by the login).
struct Tsp_user {
    QString czybh; ///< operator number; "00000" is the administrator
    QString czyxm; ///< operator name
    QString czyqx; ///< rights string tested by has_right
};

extern Tsp_user cur_user;

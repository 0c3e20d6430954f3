#pragma once
// The operator of the login in use, read by every window that records who
// did what or tests a right (the operator part of qv::currentLogin()).
#include "shell/login_context.h"

extern Tsp_user &cur_user;

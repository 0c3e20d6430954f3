#pragma once
// The account set's settings of the login in use, by the name the windows
// read them under (the settings part of qv::currentLogin()).
#include "shell/login_context.h"

extern Tsp_sz &cur_sz;

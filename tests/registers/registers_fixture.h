#pragma once
// An account set with the administrator logged in, and small helpers to read
// register tables.
#include "support/admin_fixture.h"
#include "support/ui.h"

#include "shell/sp_public_unit.h"

#include <QStringList>

class RegisterTest : public qvtest::AdminDbTest {};

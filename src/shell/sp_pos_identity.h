#pragma once
// This computer's POS identity, kept in the local POS database.
#include "platform/db/db.h"

/// Fills `access_pos` from sp_pos_szb of the local POS database: the shop,
/// its warehouse and the four shifts from the row "sdxx", the till number
/// from the row "posjh". All fields are emptied first, so a POS that was never
/// set up gives true with every field empty. False on a database failure (the
/// fields read before it stay filled).
bool load_pos_settings(QSqlDatabase db = qv::conn(qv::kConnLocalPos));

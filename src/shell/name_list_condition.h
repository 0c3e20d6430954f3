#pragma once
// A typed list of names as a query condition: one name ("总仓"), any of
// several ("/总仓/分仓/") or none of several ("\总仓\分仓\").
#include "shell/sql_where.h"

namespace qv {

/// Adds the condition on `column` for `text` to `where` (nothing for an empty
/// text). False when a list does not start and end with its separator.
bool nameListCondition(SqlWhere &where, const QString &column, const QString &text);

} // namespace qv

#pragma once
// A typed list of names as a query condition: one name ("总仓"), any of
// several ("/总仓/分仓/") or none of several ("\总仓\分仓\").
#include "shell/sql_where.h"

#include <QList>

#include <utility>

namespace qv {

/// Adds the condition on `column` for `text` to `where` (nothing for an empty
/// text). False when a list does not start and end with its separator.
bool nameListCondition(SqlWhere &where, const QString &column, const QString &text);

/// Adds the condition on the document number `column` for a typed kind text,
/// `kinds` each name with its number prefix ("采购进货", "CJ"):
/// one name (its prefix; any other text matches nothing), "/A/B/" (any of the
/// named kinds) or "\A\B\" (none of them); a list naming none of `kinds`
/// adds nothing, nor does an empty text. A text holding both separators is a
/// "/" list. False when a list does not start and end with its separator.
/// Only the declared prefixes reach the statement, bound, never the text.
bool kindListCondition(SqlWhere &where, const QString &column, const QString &text, const QList<std::pair<QString, QString>> &kinds);

} // namespace qv

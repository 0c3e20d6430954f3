#pragma once
// The greatest lengths of the account set's text columns. The one list is the
// table qv_text_lengths (db/0940_text_lengths.sql): the database holds each
// listed column to its length with a check constraint, and the program reads
// the list once per account set to cut boxes, grid cells and imported cells at
// the same length (platform/ui/text_bound.h, Dataset::setTextTable, the
// Excel import runner). A column not listed is unbounded.
#include <QSqlDatabase>
#include <QString>

#include <exception>

namespace qv {

class DbError;

/// The greatest length of the text column `column` of `table` (names compared
/// case-insensitively), 0 when the column is not listed. Reads the list on
/// the account-set connection the first time it is asked after that
/// connection was opened on another database (or the scripts were applied);
/// answers 0 while the account set is not open or has no list (an older
/// account set before its upgrade, asked again each time until it has one,
/// whichever program upgrades it). Only that first ask runs statements.
int textLength(const QString &table, const QString &column);

/// Forgets the list read (the script runner changed an account set): the
/// next textLength reads it again.
void forgetTextLengths();

/// The refusal of a text longer than its column: `what` + "的长度不能超过" + n + "个字符!".
QString textTooLongText(const QString &what, int length);

/// The length of `text` as the database counts it (characters, not UTF-16 units).
int textCharacters(const QString &text);

/// The operator's words for a server text naming a "<table>_<column>_len"
/// constraint ("文字超过了允许的长度,不能保存!(<constraint>)"); empty for any
/// other text. DbError carries them as its message.
QString textTooLongMessage(const QString &serverText);
/// A text longer than its column refused by its "<table>_<column>_len"
/// constraint: `e.message` is then "文字超过了允许的长度,不能保存!(…)".
bool textTooLong(const DbError &e);
/// The message of a failed save: the database's own words when a text was
/// longer than its column (never hidden behind a generic message), the busy
/// message when a statement gave up on another session's lock (failureText,
/// platform/db/lock_wait.h), `otherwise` for any other failure.
QString saveFailureText(const std::exception &e, const QString &otherwise);

/// The notice of texts an upgrade cut to their lengths and not told yet:
/// how many, in which columns, and that the whole texts are kept in the
/// account set's table qv_text_overflow; the rows are marked told in the same
/// statement, so the notice comes once. Empty when there is nothing to tell
/// (or the account set has no such table yet). Throws qv::DbError.
QString cutTextsNotice(QSqlDatabase db);

} // namespace qv

#pragma once
// The greatest lengths of the account set's text columns. The one list is the
// table qv_text_lengths (db/0940_text_lengths.sql): the database holds each
// listed column to its length with a check constraint, and the program reads
// the list once per account set to cut boxes, grid cells and imported cells at
// the same length (platform/ui/text_bound.h, Dataset::setTextTable, the
// Excel import runner). A column not listed is unbounded.
#include <QSqlDatabase>
#include <QString>

namespace qv {

/// The greatest length of the text column `column` of `table` (names compared
/// case-insensitively), 0 when the column is not listed. Reads the list on
/// the account-set connection the first time it is asked after that
/// connection was opened on another database (or the scripts were applied);
/// answers 0 while the account set is not open or has no list (an older
/// account set before its upgrade). Only that first ask runs statements.
int textLength(const QString &table, const QString &column);

/// Forgets the list read (the script runner changed an account set): the
/// next textLength reads it again.
void forgetTextLengths();

/// The refusal of a text longer than its column: `what` + "的长度不能超过" + n + "个字符!".
QString textTooLongText(const QString &what, int length);

/// The length of `text` as the database counts it (characters, not UTF-16 units).
int textCharacters(const QString &text);

} // namespace qv

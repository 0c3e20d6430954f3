#pragma once
// Small pieces shared by the register frames: the messages every register
// window shares, the text rules of name boxes, and the mapping of database
// failures to operator messages.
#include "platform/db/db.h"

#include <QString>

class QWidget;

namespace qv::reg {

inline const QString kConnectionError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
inline const QString kSaveError = QStringLiteral("保存数据时出现错误!");

/// Delphi's Trim: drops leading and trailing blanks and control characters.
QString trimName(const QString &text);
/// Raises only the ASCII letters a to z (other characters stay as they are).
QString upperAscii(const QString &text);
/// True for a unique-key violation; with `constraint`, only for that one.
bool isUniqueViolation(const DbError &e, const QString &constraint = {});
/// "%text%" for a contains search.
inline QString containsPattern(const QString &text) { return QLatin1Char('%') + text + QLatin1Char('%'); }
/// True when the table exists in the account set (later issues add the
/// tables that carry register names).
bool tableExists(QSqlDatabase db, const QString &table);
/// Opens a help topic through the main window (nothing without one).
void openHelp(const QString &group, const QString &sub, const QString &caption);

} // namespace qv::reg

#pragma once
// Boxes that take at most their column's length (platform/db/text_lengths.h):
// a line edit or an editable combo box gets its maximum length, a memo cuts
// what is typed or pasted beyond it (the text before the cursor that came in
// last goes, what was there stays). Other widgets (numbers, dates, tick
// boxes) are left alone.
#include <QString>

#include <initializer_list>
#include <utility>

class QWidget;

namespace qv {

/// Holds `box` to at most `length` characters; 0 lifts the bound.
void setTextBound(QWidget *box, int length);
/// The bound of `box`, 0 when it has none.
int textBound(const QWidget *box);

/// Holds `box` to the length of `column` of `table` (no bound when the column
/// is not listed).
void boundToColumn(QWidget *box, const QString &table, const QString &column);

/// Holds the boxes of `window` named in `boxes` (object name, column of
/// `table`) to their columns' lengths; a name `window` lacks is skipped.
void boundToColumns(QWidget *window, const QString &table,
                    std::initializer_list<std::pair<const char *, const char *>> boxes);

} // namespace qv

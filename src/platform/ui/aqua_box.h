#pragma once
// The boxes the program fills and the operator only reads: read-only on an
// aqua background, the text black unless the window shows it in a colour of
// its own (blue on aqua), bold where the window says so. Every window makes
// such a box here, so they all look alike.
#include <QColor>

class QLineEdit;

namespace qv {

/// Makes `box` read-only on aqua, its text in `text` (invalid: the box's
/// own colour), bold when `bold`. Returns `box`.
QLineEdit *aquaBox(QLineEdit *box, const QColor &text = QColor(), bool bold = false);
/// A box that is read-only on aqua only in some states (a number drawn at
/// saving): `on` makes it so, otherwise it is typed into on white.
void setAquaBox(QLineEdit *box, bool on);
/// Whether `box` is drawn as aquaBox made it (for the tests and the windows
/// that ask).
bool isAquaBox(const QLineEdit *box);

} // namespace qv

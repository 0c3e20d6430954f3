#pragma once
// Boxes at least as wide as what is typed into them: a search box shows a
// whole goods number or name, a barcode box all 13 digits, however crowded
// its row is; a box nobody sized shows at least a short code or name.
#include <QString>

class QLineEdit;
class QWidget;

namespace qv {

/// The typical content of boxes the frames size by it.
inline const QString kTypicalCode = QStringLiteral("000000000000");     ///< a goods or document number
inline const QString kTypicalName = QString(8, QChar(0x6C49));          ///< a goods name of eight characters
inline const QString kTypicalBarcode = QStringLiteral("0000000000000"); ///< EAN-13
inline const QString kTypicalDateTime = QStringLiteral("0000-00-00 00:00:00"); ///< a date with its time
/// What every box shows whole at the least: a staff or partner number, a
/// person's name, a unit, a warehouse (four characters of a name are wider
/// than the six digits of a code).
inline const QString kTypicalShort = QString(4, QChar(0x6C49));

/// Makes `box` never narrower than it needs to show `sample` whole, and
/// records the sample (the layout checks read it back).
void setTypicalContent(QLineEdit *box, const QString &sample);

/// The width `box` needs to show `sample` whole, with its frame and margins.
int widthForText(const QLineEdit *box, const QString &sample);

/// The sample given to setTypicalContent (empty when none was).
QString typicalContent(const QLineEdit *box);

/// Whether `w` is a box of its own the operator types into or picks from: a
/// line edit or a combo box, not a part of a spin box, a combo box, a hot-key
/// box or a grid (a cell's editor takes the cell's width).
bool isSizedBox(const QWidget *w);

/// The narrowest `box` (isSizedBox) may be: its typical content whole, or
/// without one kTypicalShort, with a combo box's arrow.
int boxMinimumWidth(const QWidget *box);

/// Holds every box (isSizedBox) to at least boxMinimumWidth from its first
/// showing, whatever width its window's code gave it, and lets a combo box's
/// list show 20 entries when dropped (unless its window set its own count).
/// Installed once on the application.
void useBoxWidths();

} // namespace qv

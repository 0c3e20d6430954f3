#pragma once
// Boxes at least as wide as what is typed into them: a search box shows a
// whole goods number or name, a barcode box all 13 digits, however crowded
// its row is.
#include <QString>

class QLineEdit;

namespace qv {

/// The typical content of boxes the frames size by it.
inline const QString kTypicalCode = QStringLiteral("000000000000");      ///< a goods or document number
inline const QString kTypicalName = QString(8, QChar(0x6C49));           ///< a goods name of eight characters
inline const QString kTypicalBarcode = QStringLiteral("0000000000000"); ///< EAN-13

/// Makes `box` never narrower than it needs to show `sample` whole, and
/// records the sample (the layout checks read it back).
void setTypicalContent(QLineEdit *box, const QString &sample);

/// The width `box` needs to show `sample` whole, with its frame and margins.
int widthForText(const QLineEdit *box, const QString &sample);

/// The sample given to setTypicalContent (empty when none was).
QString typicalContent(const QLineEdit *box);

} // namespace qv

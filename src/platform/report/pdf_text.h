#pragma once
// The text layer of the PDF files Qt's PDF engine writes.
//
// Qt names each glyph of an embedded font (its ToUnicode map) by the first
// character that reaches that glyph in the font's character map. CJK fonts
// share one glyph between a common ideograph and its radical forms, so 入, 日,
// 车, 门 … were read back from a PDF as ⼊, ⽇, ⻋, ⻔, and a space as a tab.
// repairPdfText() rewrites those names from what the page actually prints:
// a name the page does not print becomes the printed character that shares
// its glyph.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

class QFont;

namespace qv {

/// Rewrites the ToUnicode maps of `pdf` (as QPdfWriter or QPrinter writes
/// it): an entry naming a character that is not among `printed` but shares
/// its glyph, in one of `fonts`, with a character that is, names that one.
/// True when the file was rewritten; false, with `pdf` unchanged, when
/// nothing needed it or the file is not laid out as Qt writes it.
bool repairPdfText(QByteArray &pdf, const QList<QFont> &fonts, const QSet<char32_t> &printed);

/// The same on a file; true when it was rewritten.
bool repairPdfTextFile(const QString &file, const QList<QFont> &fonts, const QSet<char32_t> &printed);

} // namespace qv

#pragma once
// Drawing prepared pages: on any QPainter (preview, printer), and the exports
// to PDF, JPEG (one image per page) and .xlsx (values, no pictures).
#include "platform/report/report_prepared.h"

#include <QString>
#include <QStringList>

class QPainter;
class QPrinter;

namespace qv {

/// The font family used when an object names none (covers Chinese text).
QString defaultReportFont();

/// The font size (points) a text item prints with: its own when its text
/// fits its box (on one line, or wrapped within the box's height when it
/// wraps); otherwise the largest size, in half points down to
/// kMinReportFontSize, at which it does. A column title too wide for its
/// column prints smaller instead of wrapping out of the box and being cut.
double fittedFontSize(const PreparedItem &item);
inline constexpr double kMinReportFontSize = 4;

/// Draws one page with its top-left paper corner at the painter's origin;
/// `pixelsPerMm` is the device's resolution.
void paintPage(QPainter &painter, const PreparedPage &page, double pixelsPerMm);

/// Prints every page on `printer` (page size and orientation taken from the
/// report; the printer's own margins are not added). False when the printer
/// cannot be started.
bool printReport(const PreparedReport &report, QPrinter &printer);

/// Writes a PDF. False, with *error, when the file cannot be written.
bool exportPdf(const PreparedReport &report, const QString &file, QString *error = nullptr);

/// Writes one JPEG per page: the first page under `file`, the following ones
/// under its base name + "_2", "_3" … Returns the files written (empty, with
/// *error, on failure).
QStringList exportJpeg(const PreparedReport &report, const QString &file, int dpi = 150, QString *error = nullptr);

/// Writes one JPEG holding every page, one below the other, at `dpi` (less
/// when the stack would exceed the format's 65 535 pixels). False, with
/// *error, on failure or for a report without pages.
bool exportJpegStacked(const PreparedReport &report, const QString &file, int dpi = 150, QString *error = nullptr);

/// One page as an image at `dpi` (white paper).
QImage pageImage(const PreparedPage &page, int dpi);

/// Writes the texts of all pages into one worksheet, placed by position:
/// numbers as numbers (with the object's mask as the cell format), texts as
/// texts; pictures and lines are left out. False, with *error, on failure.
bool exportXlsx(const PreparedReport &report, const QString &file, QString *error = nullptr);
/// The same sheet as an Excel 97-2003 workbook (.xls).
bool exportXls(const PreparedReport &report, const QString &file, QString *error = nullptr);

} // namespace qv

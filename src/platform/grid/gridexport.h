#pragma once
// Writing a grid to a file: the shown columns in display order, their titles
// first (two-level titles joined), every row's cell texts as the grid shows
// them, and the footer rows last. Text (tab separated) and CSV are UTF-8 with
// a byte-order mark so spreadsheet programs read Chinese correctly; HTML is
// a UTF-8 page with one table; RTF is a table with Unicode escapes; Excel is
// an .xlsx workbook or an Excel 97-2003 .xls workbook, both with a frozen
// bold title row, text/number/date cells and widths that grow with the
// texts; the .xlsx with optional pictures per row.
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

class DataGrid;

/// Excel is the .xlsx workbook, Xls the Excel 97-2003 one.
enum class ExportFormat { Excel, Xls, Text, Html, Csv, Rtf };

/// The save dialog's filters (Qt name-filter strings): "Microsoft
/// Excel(*.xls)", then text, HTML, CSV and RTF; the workbook alone when
/// excelOnly (the export with pictures).
QStringList exportFilters(bool excelOnly);
/// The format of a filter string from exportFilters() (Xls for the workbook).
ExportFormat exportFormatOfFilter(const QString &filter);
/// Adds the format's extension unless the name already ends with it in any
/// letter case (".htm" or ".html" for HTML): "a.XLS" stays, "a.xls.bak"
/// becomes "a.xls.bak.xls", and a name typed with ".xlsx" under the workbook
/// filter (Xls) becomes "a.xlsx.xls", an Excel 97-2003 workbook.
QString exportFileName(const QString &name, ExportFormat format);
/// Xls for a name ending in ".xls" in any letter case, Excel otherwise.
ExportFormat excelFormatOfName(const QString &file);

/// Writes the text, HTML, CSV or RTF form of every row. False with *error.
bool exportGridAsText(DataGrid *grid, ExportFormat format, const QString &file, QString *error = nullptr);

struct XlsxExportOptions {
    bool header = true;  ///< title row first, frozen below it
    bool footers = true; ///< the footer rows after the data
    /// A picture column "默认图" after the last column: called for each row
    /// with its row number; sets the picture file to embed (empty: none) and
    /// answers false to abandon the export (it reports why itself).
    std::function<bool(int row, QString *pictureFile)> picture;
    /// Called after each row (and once before the first); false abandons.
    std::function<bool(int row)> progress;
};

struct XlsxExportResult {
    enum Outcome { Done, Abandoned, RowFailed, Failed };
    Outcome outcome = Failed;
    QString error; ///< the failure's own text
};

/// Writes the workbook; an abandoned or failed export leaves no file.
XlsxExportResult exportGridAsXlsx(DataGrid *grid, const QString &file, const XlsxExportOptions &options);
/// The same as an Excel 97-2003 workbook, in the same formats, the pictures
/// included. More rows or columns than the format holds fail as RowFailed
/// with the reason.
XlsxExportResult exportGridAsXls(DataGrid *grid, const QString &file, const XlsxExportOptions &options);

/// The size a picture gets in the sheet: as it is when both sides are at
/// most 120 points, otherwise the shorter side becomes 120 and the longer one
/// follows in proportion (whole points).
QSize exportPictureSize(const QSizeF &points);

} // namespace qv

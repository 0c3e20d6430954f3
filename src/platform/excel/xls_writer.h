#pragma once
// qv::XlsWriter — one worksheet written as an Excel 97-2003 workbook (.xls:
// BIFF8 records in a compound file), for the grids' .xls export and for
// programs that read only that format (a stocktaking scanner's loader). It
// takes the cell formats of XlsxWriter (bold, font size, number format,
// alignment, thin borders), merged cells, column widths, row heights and
// formats, frozen panes and pictures anchored at cells (the Office drawing
// records: the workbook's drawing group holds each distinct picture once, the
// sheet's drawing one picture shape per insertImage). The cells are kept
// until save(), which writes the whole file at once, so an abandoned export
// (discard() or destruction) leaves no file.
//
//   qv::XlsWriter w(path);
//   w.writeString(0, 0, "商品编号", {.bold = true});
//   w.writeNumber(1, 0, 12.5, {.numFormat = "0.00"});
//   w.freezePanes(1, 0);
//   if (!w.save()) qv::showInfo(w.error());
#include "platform/excel/xlsx_writer.h"

#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <map>
#include <vector>

namespace qv {

class XlsWriter {
public:
    using CellFormat = XlsxCellFormat;

    explicit XlsWriter(const QString &file, const QString &sheetName = QStringLiteral("Sheet1"));

    bool isOpen() const { return true; }
    QString error() const { return m_error; }

    // Rows and columns count from 0. A text is kept whole up to the 32767
    // characters a BIFF8 cell holds (the workbook's shared-string table
    // carries the texts). A cell outside the format's 65536 rows and 256
    // columns makes save() fail.
    void writeString(int row, int col, const QString &text, const CellFormat &format = {});
    void writeNumber(int row, int col, double value, const CellFormat &format = {});
    /// A date, time or both as Excel's serial number (days since 1899-12-30)
    /// shown through the format's number format ("yyyy-mm-dd").
    void writeDateTime(int row, int col, const QDateTime &value, const CellFormat &format);
    /// Column width in characters (Excel's unit).
    void setColumnWidth(int col, double width);
    /// The format of the row's empty cells.
    void setRowFormat(int row, const CellFormat &format);
    /// Row height in points.
    void setRowHeight(int row, double points);
    /// A cell with a format and no value.
    void writeBlank(int row, int col, const CellFormat &format);
    /// Merges the cells from firstCol to lastCol of the row, `text` in the first.
    void mergeRange(int row, int firstCol, int lastCol, const QString &text, const CellFormat &format);
    /// Freezes the rows above `row` and the columns left of `col`.
    void freezePanes(int row, int col);
    /// A picture with its top-left corner at the cell, its natural size
    /// (imagePointSize) scaled by the factors. A JPEG or PNG file is stored
    /// as it is; any other picture Qt reads (BMP, GIF, …) is stored as PNG.
    /// False with error() set when the file is no picture.
    bool insertImage(int row, int col, const QString &imageFile, double xScale = 1, double yScale = 1);
    /// As XlsxWriter::imagePointSize.
    static QSizeF imagePointSize(const QString &imageFile) { return XlsxWriter::imagePointSize(imageFile); }

    /// Writes the workbook over the target file. False with error() set when
    /// a cell lies outside the format's rows or columns or the file cannot be
    /// written.
    bool save();
    /// Drops the cells; no file is written.
    void discard();

private:
    struct Cell {
        double number = 0;
        QString text;
        enum Kind { Number, Text, Blank } kind = Number;
        quint16 format = 0;
    };
    struct Row {
        int format = -1; ///< the empty cells' format, -1 none
        int twips = -1;  ///< the height, -1 the default
    };
    /// A stored picture: JPEG or PNG bytes, used by `uses` shapes.
    struct Blip {
        QByteArray data;
        bool png = false;
        QByteArray uid;
        quint32 uses = 0;
    };
    struct Picture {
        int row = 0, col = 0;
        int blip = 0; ///< index into m_blips
        double widthPx = 0, heightPx = 0;
    };
    struct Merge {
        int row, firstCol, lastCol;
    };
    quint16 formatIndex(const CellFormat &f);
    bool place(int row, int col);
    Cell &cell(int row, int col, Cell::Kind kind, const CellFormat &format);
    QByteArray workbookStream() const;
    QByteArray drawingGroup() const;
    void writeDrawing(QByteArray &sheet) const;
    double columnPixels(int col) const;
    double rowPixels(int row) const;

    QString m_file;
    QString m_sheetName;
    QString m_error;
    std::map<quint32, Cell> m_cells; ///< by row * 256 + column
    std::vector<CellFormat> m_formats{CellFormat{}};
    std::map<int, double> m_widths;
    std::map<int, Row> m_rows;
    std::vector<Blip> m_blips;
    std::vector<Picture> m_pictures;
    std::vector<Merge> m_merges;
    int m_frozenRows = 0, m_frozenColumns = 0;
    bool m_outside = false;
    bool m_discarded = false;
};

/// Writes `rows` (row 0 is the sheet's row 1) into one worksheet named
/// `sheetName`: a number (double, int, …) as a number cell, a null or
/// invalid value as no cell, anything else as its text (up to the 32767
/// characters a BIFF8 cell holds). An existing file is replaced. False
/// with *error set when the rows pass the format's 65536 rows or 256
/// columns or the file cannot be written.
bool writeXls(const QString &path, const QList<QVariantList> &rows, QString *error,
              const QString &sheetName = QStringLiteral("Sheet1"));

} // namespace qv

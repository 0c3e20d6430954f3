#pragma once
// qv::XlsxWriter — writes one .xlsx workbook with libxlsxwriter. The workbook
// is built in a temporary file beside the target and moved into place by
// save(), so an abandoned export (discard() or destruction) leaves no file
// and never a half-written one.
#include <QDateTime>
#include <QSizeF>
#include <QString>

#include <map>
#include <memory>

namespace qv {

/// How one cell looks. numFormat is an Excel number format ("@" text,
/// "yyyy-mm-dd", "#,##0.00"); empty means General.
struct XlsxCellFormat {
    bool bold = false;
    QString numFormat;
    enum Align { Default, Left, Center, Right } align = Default;
    /// Font size in points; 0 keeps the workbook's default size.
    double fontSize = 0;
    enum VAlign { VDefault, Top, VCenter, Bottom } valign = VDefault;
    /// Thin border lines, a sum of the sides.
    enum Side { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8 };
    int borders = 0;

    bool operator==(const XlsxCellFormat &) const = default;
    bool isPlain() const { return *this == XlsxCellFormat{}; }
};

class XlsxWriter {
public:
    using CellFormat = XlsxCellFormat;

    /// Starts a workbook with one worksheet named sheetName ("Sheet1").
    explicit XlsxWriter(const QString &file, const QString &sheetName = QStringLiteral("Sheet1"));
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    bool isOpen() const;
    QString error() const { return m_error; }

    // Rows and columns count from 0.
    void writeString(int row, int col, const QString &text, const CellFormat &format = {});
    void writeNumber(int row, int col, double value, const CellFormat &format = {});
    void writeDateTime(int row, int col, const QDateTime &value, const CellFormat &format);
    void writeBlank(int row, int col, const CellFormat &format);
    /// Column width in characters (Excel's unit).
    void setColumnWidth(int col, double width);
    /// Row height in points; the format (when given) applies to the row's empty cells.
    void setRowHeight(int row, double points);
    void setRowFormat(int row, const CellFormat &format);
    /// Merges the cells from firstCol to lastCol of the row, `text` in the first.
    void mergeRange(int row, int firstCol, int lastCol, const QString &text, const CellFormat &format);
    /// Freezes the rows above `row` and the columns left of `col`.
    void freezePanes(int row, int col);
    /// Embeds a picture (PNG, JPEG, BMP, GIF) with its top-left corner at the
    /// cell, scaled by the factors. False with error() set on failure.
    bool insertImage(int row, int col, const QString &imageFile, double xScale = 1, double yScale = 1);

    /// Writes the workbook and moves it over the target file.
    bool save();
    /// Drops the workbook; no file is written.
    void discard();

    /// A picture's natural size in points (pixels at its stored resolution,
    /// 96 dpi when it has none), as the workbook will show it at scale 1.
    static QSizeF imagePointSize(const QString &imageFile);

private:
    struct Impl;
    void *format(const CellFormat &f);
    std::unique_ptr<Impl> d;
    QString m_file;
    QString m_temp;
    QString m_error;
};

} // namespace qv

/*
 * Turns a grid into one of six file forms through two routes. exportGridAsText builds the whole
 * text, tab separated, CSV, HTML or RTF, in memory and saves it in one go, while exportGridAsXlsx
 * and exportGridAsXls each create their writer and hand it to the shared template writeWorkbook.
 * Both routes fetch the grid's rows first, take the visible columns from tableOf and read what the
 * grid displays rather than raw field values. In the workbook route walkRows drives the rows and
 * turns a callback's refusal or an exception into the outcome. The filter and name helpers choose
 * the format and extension beforehand.
 */
#include "platform/grid/gridexport.h"

#include "platform/core/format.h"
#include "platform/excel/xls_writer.h"
#include "platform/excel/xlsx_writer.h"
#include "platform/grid/datagrid.h"

#include <QFile>
#include <QSaveFile>
#include <QSize>
#include <QStringConverter>

#include <cmath>
#include <stdexcept>

namespace qv {

namespace {

// These strings are both what exportFilters offers and what exportFormatOfFilter compares against,
// so a changed caption must stay one shared constant or its format is no longer recognised.
const QString kFilterXls = QStringLiteral("Microsoft Excel(*.xls)");
const QString kFilterText = QStringLiteral("文本文件(*.txt)");
const QString kFilterHtml = QStringLiteral("网页(*.htm *.html)");
const QString kFilterCsv = QStringLiteral("Comma Separated Value(*.csv)");
const QString kFilterRtf = QStringLiteral("Rich Text Format(*.rtf)");

// The two lists run in parallel: position i in one belongs to position i in the other. That
// position is the output column, whereas c->index() is the number the grid's own text calls
// expect, so the two must not be swapped.
struct Table {
    QList<DataGridColumn *> cols;
    QStringList titles;
};

Table tableOf(DataGrid *grid)
{
    Table t;
    t.cols = grid->visibleColumns();
    for (DataGridColumn *c : std::as_const(t.cols))
        t.titles << c->flatTitle();
    return t;
}

// Quotes a cell only when a bare one could be misread: it holds a comma, a quote or a line break,
// or has a space at either end that a reader might trim. Inner quotes are doubled, so a"b becomes
// "a""b".
QString csvCell(const QString &s)
{
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))
        || s.contains(QLatin1Char('\r')) || s.startsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char(' '))) {
        QString q = s;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }
    return s;
}

// Tab separated text has no quoting here, so a tab or line break inside a cell would shift the
// columns or split the row. Each such character becomes one space; a CR LF pair therefore gives
// two.
QString textCell(QString s)
{
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString rtfText(const QString &s)
{
    QString out;
    for (const QChar ch : s) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += ch;
        } else if (u == '\n') {
            out += QStringLiteral("\\line ");
        } else if (u < 0x80) {
            out += ch;
        } else {
            out += QStringLiteral("\\u%1?").arg(qint16(u)); // RTF wants signed 16-bit values
        }
    }
    return out;
}

// A column without a field counts as text and stays on the left.
bool rightAligned(const DataGridColumn *c)
{
    const Field *f = c->field();
    return f && isNumeric(f->type());
}

// The Excel number format that shows a number as the grid's text does.
QString numberFormatOf(const QString &text, bool integerField)
{
    const QString t = text.trimmed();
    const int dot = int(t.indexOf(QLatin1Char('.')));
    // Counts the digits after the point: "12.50" has 5 characters and its point at 2, so 5 - 2 - 1
    // = 2 decimals.
    const int decimals = dot < 0 ? 0 : int(t.size()) - dot - 1;
    const bool grouped = t.contains(QLatin1Char(','));
    // A format is needed only where General would lose something, namely grouping commas or
    // trailing zeros. "12.5" gets none, "12.50" gets "0.00" and "1,234.50" gets "#,##0.00".
    if (!grouped && (decimals == 0 || !t.endsWith(QLatin1Char('0'))))
        return integerField ? QStringLiteral("0") : QString(); // General shows it the same
    QString fmt = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        fmt += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return fmt;
}

} // namespace

QStringList exportFilters(bool excelOnly)
{
    // the export with pictures: the workbook alone
    if (excelOnly)
        return {kFilterXls};
    return {kFilterXls, kFilterText, kFilterHtml, kFilterCsv, kFilterRtf};
}

// Any string that matches none of the other four, the workbook filter included, falls through to
// Xls.
ExportFormat exportFormatOfFilter(const QString &filter)
{
    if (filter == kFilterText)
        return ExportFormat::Text;
    if (filter == kFilterHtml)
        return ExportFormat::Html;
    if (filter == kFilterCsv)
        return ExportFormat::Csv;
    if (filter == kFilterRtf)
        return ExportFormat::Rtf;
    return ExportFormat::Xls;
}

// Only the very end of the name is tested, so an extension belonging to another format is kept and
// the right one is added behind it: "a.txt" saved as CSV becomes "a.txt.csv".
QString exportFileName(const QString &name, ExportFormat format)
{
    auto ends = [&](const char *ext) { return name.endsWith(QLatin1String(ext), Qt::CaseInsensitive); };
    switch (format) {
    case ExportFormat::Excel:
        return ends(".xls") || ends(".xlsx") ? name : name + QStringLiteral(".xlsx");
    case ExportFormat::Xls:
        // the workbook filter names .xls alone: "x.xlsx" becomes "x.xlsx.xls"
        return ends(".xls") ? name : name + QStringLiteral(".xls");
    case ExportFormat::Text:
        return ends(".txt") ? name : name + QStringLiteral(".txt");
    case ExportFormat::Csv:
        return ends(".csv") ? name : name + QStringLiteral(".csv");
    case ExportFormat::Rtf:
        return ends(".rtf") ? name : name + QStringLiteral(".rtf");
    case ExportFormat::Html:
        return ends(".html") || ends(".htm") ? name : name + QStringLiteral(".htm");
    }
    return name;
}

// A name without an extension, or with a foreign one, also gives Excel, the .xlsx form.
ExportFormat excelFormatOfName(const QString &file)
{
    return file.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) ? ExportFormat::Xls : ExportFormat::Excel;
}

// Fills `out` completely before the target is touched, so the formats differ only in how they wrap
// the same row and footer texts. The workbook formats are refused before a file is opened.
bool exportGridAsText(DataGrid *grid, ExportFormat format, const QString &file, QString *error)
{
    // Must come before recordCount() is read, so that the row count is taken after the fetch.
    grid->fetchAll();
    const Table t = tableOf(grid);
    Dataset *ds = grid->dataset();
    // A missing or closed dataset counts as zero rows; the titles and the footer rows are still
    // written.
    const int rows = ds && ds->isOpen() ? ds->recordCount() : 0;
    QString out;
    auto rowTexts = [&](int row) {
        QStringList cells;
        for (DataGridColumn *c : t.cols)
            cells << grid->cellText(row, c->index());
        return cells;
    };
    // Footer row k across the shown columns, in the same order as rowTexts, so one line writer
    // serves both.
    auto footerTexts = [&](int k) {
        QStringList cells;
        for (DataGridColumn *c : t.cols)
            cells << grid->footerText(c->index(), k);
        return cells;
    };
    switch (format) {
    case ExportFormat::Text:
    case ExportFormat::Csv: {
        const bool csv = format == ExportFormat::Csv;
        auto line = [&](const QStringList &cells) {
            QStringList c;
            for (const QString &s : cells)
                c << (csv ? csvCell(s) : textCell(s));
            out += c.join(csv ? QStringLiteral(",") : QStringLiteral("\t")) + QStringLiteral("\r\n");
        };
        line(t.titles);
        for (int r = 0; r < rows; ++r)
            line(rowTexts(r));
        for (int k = 0; k < grid->footerRowCount(); ++k)
            line(footerTexts(k));
        break;
    }
    case ExportFormat::Html: {
        out += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                              "</head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n")
                   .arg(grid->window()->windowTitle().toHtmlEscaped());
        out += QStringLiteral("<thead><tr>");
        for (const QString &s : t.titles)
            out += QStringLiteral("<th>%1</th>").arg(s.toHtmlEscaped());
        out += QStringLiteral("</tr></thead>\n<tbody>\n");
        auto htmlRow = [&](const QStringList &cells) {
            out += QStringLiteral("<tr>");
            for (int i = 0; i < cells.size(); ++i) {
                // An empty cell gets a non-breaking space, because browsers may draw an empty
                // table cell without its border. Escaping the other texts keeps < and & from being
                // read as markup.
                const QString s = cells[i].isEmpty() ? QStringLiteral("&nbsp;") : cells[i].toHtmlEscaped();
                out += rightAligned(t.cols[i]) ? QStringLiteral("<td align=\"right\">%1</td>").arg(s)
                                               : QStringLiteral("<td>%1</td>").arg(s);
            }
            out += QStringLiteral("</tr>\n");
        };
        for (int r = 0; r < rows; ++r)
            htmlRow(rowTexts(r));
        out += QStringLiteral("</tbody>\n");
        if (grid->footerRowCount() > 0) {
            out += QStringLiteral("<tfoot>\n");
            for (int k = 0; k < grid->footerRowCount(); ++k)
                htmlRow(footerTexts(k));
            out += QStringLiteral("</tfoot>\n");
        }
        out += QStringLiteral("</table>\n</body>\n</html>\n");
        break;
    }
    case ExportFormat::Rtf: {
        out += QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\n"
                              "\\uc1\\f0\\fs18\n");
        QList<int> rightEdges;
        int x = 0;
        for (DataGridColumn *c : t.cols) {
            // \cellx wants the right edge of each cell measured from the table's left, not its
            // width, hence the running sum. At 96 pixels per inch a pixel is 1440 / 96 = 15 twips,
            // so columns of 100 and 60 pixels end at 1500 and 2400. The minimum of 1 keeps the
            // edges rising when a width is zero.
            x += qMax(1, c->width()) * 15; // pixels to twips
            rightEdges << x;
        }
        // RTF has no table object: every row repeats its own definition, borders and edges before
        // its cells. Bold rows, the titles and the footers, ignore the right alignment of numeric
        // columns.
        auto rtfRow = [&](const QStringList &cells, bool bold) {
            out += QStringLiteral("\\trowd\\trgaph60");
            for (int i = 0; i < rightEdges.size(); ++i)
                out += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1")
                           .arg(rightEdges[i]);
            out += QLatin1Char('\n');
            for (int i = 0; i < cells.size(); ++i) {
                out += QStringLiteral("\\pard\\intbl");
                // The trailing space ends the control word; without it the first letters of the
                // cell would be read as part of \intbl or \qr.
                out += rightAligned(t.cols[i]) && !bold ? QStringLiteral("\\qr ") : QStringLiteral(" ");
                out += bold ? QStringLiteral("{\\b %1}\\cell\n").arg(rtfText(cells[i]))
                            : rtfText(cells[i]) + QStringLiteral("\\cell\n");
            }
            out += QStringLiteral("\\row\n");
        };
        rtfRow(t.titles, true);
        for (int r = 0; r < rows; ++r)
            rtfRow(rowTexts(r), false);
        for (int k = 0; k < grid->footerRowCount(); ++k)
            rtfRow(footerTexts(k), true);
        out += QStringLiteral("\\pard\n}\n");
        break;
    }
    case ExportFormat::Excel:
    case ExportFormat::Xls:
        if (error)
            *error = QStringLiteral("Excel workbooks are written by exportGridAsXlsx and exportGridAsXls");
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves an existing file as it was.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // HTML names its charset in the page and RTF is escaped to ASCII, so only these two need the
    // byte-order mark.
    if (format == ExportFormat::Text || format == ExportFormat::Csv)
        f.write("\xEF\xBB\xBF");
    f.write(out.toUtf8());
    // A write that failed earlier also surfaces here, since QSaveFile remembers the error and
    // refuses to commit.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// An unusable size gives an empty QSize, which the caller takes as no picture. A 240 by 480
// picture becomes 120 by 240, and 200 by 100 becomes 240 by 120, as one side over 120 is enough to
// bring the shorter one to 120.
QSize exportPictureSize(const QSizeF &pt)
{
    const double w = pt.width(), h = pt.height();
    if (w <= 0 || h <= 0)
        return {};
    if (w <= 120 && h <= 120)
        return QSize(int(w), int(h));
    // The tiny addition keeps a product that lands just under a whole number through rounding from
    // losing a point in floor().
    if (w <= h)
        return QSize(120, int(std::floor(h * 120 / w + 1e-9)));
    return QSize(int(std::floor(w * 120 / h + 1e-9)), 120);
}

namespace {

// The rows of an Excel export, one `eachRow` call each (false abandons, an
// exception fails the row with its text): the dataset's controls are off
// meanwhile, the progress is told before the first row and after each (false
// abandons), and the dataset is back on its row afterwards, whatever the
// outcome. Done when every row was written.
XlsxExportResult walkRows(Dataset *ds, int rows, const XlsxExportOptions &opt,
                          const std::function<bool(int row)> &eachRow)
{
    XlsxExportResult result;
    // Remembered before the walk because the row callbacks may move the dataset.
    const int keepRow = ds ? ds->currentRow() : -1;
    if (ds)
        ds->disableControls();
    // The move back happens while the controls are still off. It is skipped when there was no
    // current row or when the dataset now has too few records for it.
    auto restore = [&] {
        if (ds) {
            if (keepRow >= 0 && keepRow < ds->recordCount())
                ds->moveTo(keepRow);
            ds->enableControls();
        }
    };
    result.outcome = XlsxExportResult::Done;
    try {
        if (rows > 0 && opt.progress && !opt.progress(-1))
            result.outcome = XlsxExportResult::Abandoned;
        // The order matters: a row that is refused or throws is not reported as progress, and the
        // loop ends at the first outcome other than Done.
        for (int r = 0; r < rows && result.outcome == XlsxExportResult::Done; ++r)
            if (!eachRow(r) || (opt.progress && !opt.progress(r)))
                result.outcome = XlsxExportResult::Abandoned;
    } catch (const std::exception &e) {
        result.outcome = XlsxExportResult::RowFailed;
        result.error = QString::fromUtf8(e.what());
    }
    restore();
    return result;
}

// The workbook of both Excel forms through their writer (XlsxWriter or
// XlsWriter, one interface): the bold frozen title row, text columns as
// text, dates and times as Excel dates in the form the grid shows them,
// numbers with the grid's decimals and grouping, widths that grow with the
// texts, the footer rows ("记录数" and "合计" centred), and with
// options.picture each row's picture at its cell of the column after the
// last. A writer that fails to save answers `saveFailure` with its error.
template <class Writer>
XlsxExportResult writeWorkbook(Writer &xw, DataGrid *grid, const XlsxExportOptions &opt,
                               XlsxExportResult::Outcome saveFailure)
{
    XlsxExportResult result;
    const Table t = tableOf(grid);
    const int n = int(t.cols.size());
    Dataset *ds = grid->dataset();
    // 8.43 is the starting width that applies when no header sets one; the rows below can only
    // widen it or set the upper limit of 40.
    QVector<double> widths(n + 1, 8.43);
    int row0 = 0;
    if (opt.header) {
        row0 = 1;
        XlsxCellFormat bold;
        bold.bold = true;
        for (int i = 0; i < n; ++i) {
            // Two characters of margin, kept between 10 and 40: a title of 4 characters gives 10,
            // one of 15 gives 17.
            widths[i] = qBound(10, int(t.cols[i]->title().size()) + 2, 40);
            xw.writeString(0, i, t.titles[i], bold);
        }
        if (opt.picture)
            xw.writeString(0, n, QStringLiteral("默认图"), bold);
        xw.setRowFormat(0, bold);
        xw.freezePanes(1, 0);
    }
    const int rows = ds && ds->isOpen() ? ds->recordCount() : 0;
    XlsxCellFormat textFmt;
    textFmt.numFormat = QStringLiteral("@");
    const XlsxExportResult walked = walkRows(ds, rows, opt, [&](int r) {
        // With a header, dataset row 0 lands on sheet row 1; without one the two numbers are
        // equal.
        const int xr = row0 + r;
        for (int i = 0; i < n; ++i) {
            DataGridColumn *c = t.cols[i];
            const Field *f = c->field();
            const QString text = grid->cellText(r, c->index());
            // Widths grow by the same margin: a text of 20 characters asks for 22, and one of 38
            // or more gets the limit of 40.
            const int w = int(text.size()) + 2;
            if (w >= 40)
                widths[i] = 40;
            else if (widths[i] < w)
                widths[i] = qMax(w, 10);
            if (!f) {
                if (!text.isEmpty())
                    xw.writeString(xr, i, text);
                continue;
            }
            const FieldType ft = f->type();
            // The text format keeps Excel from treating digits as a number, so a code such as
            // "007" keeps its zeros. An empty string is written too, which gives the blank cell
            // the text format for later typing.
            if (ft == FieldType::String) {
                xw.writeString(xr, i, text, textFmt);
                continue;
            }
            if (text.isEmpty())
                continue;
            if (ft == FieldType::Date || ft == FieldType::Time || ft == FieldType::DateTime) {
                // The shown text decides the kind of cell, not the field type: a DateTime field
                // displayed as "2024-05-01" becomes a pure date. The patterns must therefore match
                // what the grid displays.
                const bool hasDate = text.contains(QLatin1Char('-'));
                const bool hasTime = text.contains(QLatin1Char(':'));
                XlsxCellFormat df;
                QDateTime dt;
                if (hasDate && !hasTime) {
                    df.numFormat = QStringLiteral("yyyy-mm-dd");
                    dt = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
                } else if (hasTime && !hasDate) {
                    df.numFormat = QStringLiteral("hh:mm:ss");
                    // 1899-12-30 is day zero of Excel's date numbers, so a time alone is stored as
                    // just the fraction of a day, 12:00:00 as 0.5.
                    dt = QDateTime(QDate(1899, 12, 30), QTime::fromString(text, QStringLiteral("hh:mm:ss")));
                } else if (hasDate && hasTime) {
                    df.numFormat = QStringLiteral("yyyy-mm-dd hh:mm:ss");
                    dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                }
                // A text with neither mark leaves dt invalid, as does a date that does not parse;
                // it is then kept as plain text instead of being lost.
                if (dt.isValid() && dt.time().isValid())
                    xw.writeDateTime(xr, i, dt, df);
                else
                    xw.writeString(xr, i, text);
                continue;
            }
            // The number is parsed back from the displayed text, so it carries the grid's
            // rounding. Text that does not parse falls through to the plain string below.
            if (isNumeric(ft)) {
                bool ok = false;
                const double v = parseNumber(text, &ok);
                if (ok) {
                    XlsxCellFormat nf;
                    nf.numFormat = numberFormatOf(text, ft == FieldType::Integer);
                    xw.writeNumber(xr, i, v, nf);
                    continue;
                }
            }
            xw.writeString(xr, i, text);
        }
        if (!opt.picture)
            return true;
        QString pic;
        // Refusal by the picture callback makes walkRows report Abandoned; an empty name or a file
        // that does not exist merely leaves the cell without a picture.
        if (!opt.picture(r, &pic))
            return false;
        if (!pic.isEmpty() && QFile::exists(pic)) {
            const QSizeF natural = Writer::imagePointSize(pic);
            const QSize want = exportPictureSize(natural);
            if (!want.isEmpty()) {
                // The writer takes scale factors, not sizes: 240 points shown as 120 gives 0.5.
                // The division cannot hit zero, as exportPictureSize answers empty for a side of
                // zero or less. The exception reaches walkRows, which reports it as RowFailed.
                if (!xw.insertImage(xr, n, pic, want.width() / natural.width(), want.height() / natural.height()))
                    throw std::runtime_error(xw.error().toStdString());
                xw.setRowHeight(xr, want.height() + 1);
            }
        }
        return true;
    });
    // Leaving here skips save(), so an abandoned or failed walk never finishes the workbook.
    if (walked.outcome != XlsxExportResult::Done)
        return walked;
    for (int i = 0; i < n; ++i)
        xw.setColumnWidth(i, widths[i]);
    if (opt.footers) {
        // The last data row: with a header and 5 rows it is 5, so the first footer goes to row 6.
        // Without header and rows it is -1 and the footer starts at row 0.
        const int last = row0 + rows - 1;
        for (int i = 0; i < n; ++i) {
            DataGridColumn *c = t.cols[i];
            // A column may define fewer footers than the grid has footer rows, so both bounds are
            // needed before footers().at(k).
            for (int k = 0; k < grid->footerRowCount() && k < c->footers().size(); ++k) {
                const QString text = grid->footerText(c->index(), k);
                if (text.isEmpty())
                    continue;
                XlsxCellFormat ff;
                if (text == QStringLiteral("记录数") || text == QStringLiteral("合计"))
                    ff.align = XlsxCellFormat::Center;
                bool ok = false;
                // Static text leaves ok false, so a fixed caption made of digits stays text.
                const double v = c->footers().at(k).kind == FooterCell::StaticText ? 0 : parseNumber(text, &ok);
                if (ok) {
                    ff.numFormat = numberFormatOf(text, false);
                    xw.writeNumber(last + 1 + k, i, v, ff);
                } else {
                    xw.writeString(last + 1 + k, i, text, ff);
                }
            }
        }
    }
    if (!xw.save()) {
        result.outcome = saveFailure;
        result.error = xw.error();
        return result;
    }
    result.outcome = XlsxExportResult::Done;
    return result;
}

} // namespace

XlsxExportResult exportGridAsXlsx(DataGrid *grid, const QString &file, const XlsxExportOptions &opt)
{
    grid->fetchAll();
    XlsxWriter xw(file);
    // The result's default outcome is Failed, so only the reason has to be filled in.
    if (!xw.isOpen()) {
        XlsxExportResult result;
        result.error = xw.error();
        return result;
    }
    return writeWorkbook(xw, grid, opt, XlsxExportResult::Failed);
}

XlsxExportResult exportGridAsXls(DataGrid *grid, const QString &file, const XlsxExportOptions &opt)
{
    grid->fetchAll();
    XlsWriter xw(file);
    // more rows or columns than the format holds: the reason as a row's failure
    return writeWorkbook(xw, grid, opt, XlsxExportResult::RowFailed);
}

} // namespace qv

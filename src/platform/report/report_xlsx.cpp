// The spreadsheet exports (.xlsx and Excel 97-2003 .xls): texts of the
// prepared pages placed into cells by their positions (every distinct left
// edge is a column, every distinct top edge of a page a row), numbers kept
// as numbers.
#include "platform/core/format.h"
#include "platform/excel/xls_writer.h"
#include "platform/excel/xlsx_writer.h"
#include "platform/report/report_render.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

int mmKey(double mm) { return int(std::lround(mm * 2)); } // half-millimetre grid

bool isNumber(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Int || t == QMetaType::UInt ||
           t == QMetaType::LongLong || t == QMetaType::ULongLong;
}

/// The cell format of a mask: fixed decimals carry over as they are; a mask
/// with only optional decimals ("0.##") would leave a bare point in a
/// spreadsheet, so such numbers keep the general format (already rounded).
QString cellNumberFormat(const QString &mask)
{
    if (mask.isEmpty())
        return QString();
    const int dot = mask.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return mask;
    const QString decimals = mask.mid(dot + 1).section(QLatin1Char(';'), 0, 0);
    if (decimals.contains(QLatin1Char('0')))
        return mask;
    return QString();
}

/// The cell format of a text object.
XlsxCellFormat cellFormat(const PreparedItem &it, const QString &numFormat)
{
    XlsxCellFormat f;
    f.bold = it.font.bold;
    f.fontSize = it.font.size;
    f.align = it.halign == Qt::AlignRight     ? XlsxCellFormat::Right
              : it.halign == Qt::AlignHCenter ? XlsxCellFormat::Center
                                              : XlsxCellFormat::Left;
    f.valign = it.valign == Qt::AlignTop      ? XlsxCellFormat::Top
               : it.valign == Qt::AlignBottom ? XlsxCellFormat::Bottom
                                              : XlsxCellFormat::VCenter;
    if (it.frame & FrameLeft)
        f.borders |= XlsxCellFormat::BorderLeft;
    if (it.frame & FrameTop)
        f.borders |= XlsxCellFormat::BorderTop;
    if (it.frame & FrameRight)
        f.borders |= XlsxCellFormat::BorderRight;
    if (it.frame & FrameBottom)
        f.borders |= XlsxCellFormat::BorderBottom;
    f.numFormat = numFormat;
    return f;
}

/// The sheet of both workbook forms through their writer (XlsxWriter or
/// XlsWriter, one interface).
template <class Writer> bool writeReportSheet(Writer &w, const PreparedReport &report, QString *error)
{
    if (!w.isOpen()) {
        if (error)
            *error = w.error();
        return false;
    }
    // columns: every distinct left edge of a text over the whole report
    QList<int> columns;
    {
        QSet<int> seen;
        for (const PreparedPage &p : report.pages)
            for (const PreparedItem &it : p.items)
                if (it.kind == PreparedItem::Text)
                    seen.insert(mmKey(it.rect.left()));
        columns = QList<int>(seen.begin(), seen.end());
        std::sort(columns.begin(), columns.end());
    }

    QMap<int, double> columnWidthMm; // widest text starting in a column that has no neighbour
    for (int c = 0; c + 1 < columns.size(); ++c)
        columnWidthMm[c] = (columns.at(c + 1) - columns.at(c)) / 2.0;

    int rowBase = 0;
    for (const PreparedPage &page : report.pages) {
        QList<int> rows;
        {
            QSet<int> seen;
            for (const PreparedItem &it : page.items)
                if (it.kind == PreparedItem::Text)
                    seen.insert(mmKey(it.rect.top()));
            rows = QList<int>(seen.begin(), seen.end());
            std::sort(rows.begin(), rows.end());
        }
        QHash<int, double> rowHeightMm;
        // cells already written on this page: (row, col)
        QSet<QPair<int, int>> used;
        for (const PreparedItem &it : page.items) {
            if (it.kind != PreparedItem::Text)
                continue;
            const int r = int(rows.indexOf(mmKey(it.rect.top())));
            const int c = int(columns.indexOf(mmKey(it.rect.left())));
            const int row = rowBase + r;
            rowHeightMm[row] = qMax(rowHeightMm.value(row), it.rect.height());
            if (c == columns.size() - 1)
                columnWidthMm[c] = qMax(columnWidthMm.value(c), it.rect.width());
            // the columns the text covers
            int lastCol = c;
            while (lastCol + 1 < columns.size() && columns.at(lastCol + 1) < mmKey(it.rect.right()) - 1)
                ++lastCol;
            if (used.contains({row, c}))
                continue; // two texts on one spot: the first one stays
            for (int k = c + 1; k <= lastCol; ++k)
                if (used.contains({row, k})) {
                    lastCol = c;
                    break;
                }
            const bool number = isNumber(it.value);
            const XlsxCellFormat f = cellFormat(it, number ? cellNumberFormat(it.format) : QString());
            for (int k = c; k <= lastCol; ++k)
                used.insert({row, k});
            if (lastCol > c)
                w.mergeRange(row, c, lastCol, it.text, f);
            if (number) {
                const double d = it.format.isEmpty() ? it.value.toDouble() : roundByMask(it.value.toDouble(), it.format);
                w.writeNumber(row, c, d, f);
            } else if (lastCol == c) {
                w.writeString(row, c, it.text, f);
            }
        }
        for (auto it = rowHeightMm.cbegin(); it != rowHeightMm.cend(); ++it)
            w.setRowHeight(it.key(), it.value() * 72.0 / 25.4);
        rowBase += int(rows.size());
    }
    // a spreadsheet column width unit is about 1.9 mm of the default font
    for (auto it = columnWidthMm.cbegin(); it != columnWidthMm.cend(); ++it)
        w.setColumnWidth(it.key(), qMax(1.0, it.value() / 1.9));

    if (!w.save()) {
        if (error)
            *error = w.error();
        return false;
    }
    return true;
}

} // namespace

bool exportXlsx(const PreparedReport &report, const QString &file, QString *error)
{
    XlsxWriter w(file);
    return writeReportSheet(w, report, error);
}

bool exportXls(const PreparedReport &report, const QString &file, QString *error)
{
    XlsWriter w(file);
    return writeReportSheet(w, report, error);
}

} // namespace qv

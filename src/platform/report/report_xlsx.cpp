// The spreadsheet export: texts of the prepared pages placed into cells by
// their positions (every distinct left edge is a column, every distinct top
// edge of a page a row), numbers kept as numbers.
#include "platform/core/format.h"
#include "platform/report/report_render.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <xlsxwriter.h>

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

class Formats {
public:
    explicit Formats(lxw_workbook *wb) : m_wb(wb) {}
    lxw_format *get(const PreparedItem &it, const QString &numFormat)
    {
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                .arg(it.font.bold)
                                .arg(it.font.size)
                                .arg(it.halign)
                                .arg(it.valign)
                                .arg(it.frame)
                                .arg(numFormat)
                                .arg(it.wordWrap);
        if (lxw_format *f = m_cache.value(key))
            return f;
        lxw_format *f = workbook_add_format(m_wb);
        if (it.font.bold)
            format_set_bold(f);
        format_set_font_size(f, it.font.size);
        format_set_align(f, it.halign == Qt::AlignRight     ? LXW_ALIGN_RIGHT
                            : it.halign == Qt::AlignHCenter ? LXW_ALIGN_CENTER
                                                            : LXW_ALIGN_LEFT);
        format_set_align(f, it.valign == Qt::AlignTop      ? LXW_ALIGN_VERTICAL_TOP
                            : it.valign == Qt::AlignBottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                           : LXW_ALIGN_VERTICAL_CENTER);
        if (it.frame & FrameLeft)
            format_set_left(f, LXW_BORDER_THIN);
        if (it.frame & FrameTop)
            format_set_top(f, LXW_BORDER_THIN);
        if (it.frame & FrameRight)
            format_set_right(f, LXW_BORDER_THIN);
        if (it.frame & FrameBottom)
            format_set_bottom(f, LXW_BORDER_THIN);
        if (!numFormat.isEmpty())
            format_set_num_format(f, numFormat.toUtf8().constData());
        m_cache.insert(key, f);
        return f;
    }

private:
    lxw_workbook *m_wb;
    QHash<QString, lxw_format *> m_cache;
};

} // namespace

bool exportXlsx(const PreparedReport &report, const QString &file, QString *error)
{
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

    const QByteArray path = file.toUtf8();
    lxw_workbook *wb = workbook_new(path.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("不能写入文件 %1").arg(file);
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    Formats formats(wb);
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
            const QString numFormat = number ? cellNumberFormat(it.format) : QString();
            lxw_format *f = formats.get(it, numFormat);
            const QByteArray text = it.text.toUtf8();
            for (int k = c; k <= lastCol; ++k)
                used.insert({row, k});
            if (lastCol > c)
                worksheet_merge_range(ws, row, c, row, lastCol, text.constData(), f);
            if (number) {
                const double d = it.format.isEmpty() ? it.value.toDouble() : roundByMask(it.value.toDouble(), it.format);
                worksheet_write_number(ws, row, c, d, f);
            } else if (lastCol == c) {
                worksheet_write_string(ws, row, c, text.constData(), f);
            }
        }
        for (auto it = rowHeightMm.cbegin(); it != rowHeightMm.cend(); ++it)
            worksheet_set_row(ws, it.key(), it.value() * 72.0 / 25.4, nullptr);
        rowBase += int(rows.size());
    }
    // a spreadsheet column width unit is about 1.9 mm of the default font
    for (auto it = columnWidthMm.cbegin(); it != columnWidthMm.cend(); ++it)
        worksheet_set_column(ws, it.key(), it.key(), qMax(1.0, it.value() / 1.9), nullptr);

    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("不能写入文件 %1: %2").arg(file, QString::fromUtf8(lxw_strerror(err)));
        return false;
    }
    return true;
}

} // namespace qv

#pragma once
// Workbook fixtures of the import tests: a sheet of titles and rows written
// as .xlsx (libxlsxwriter) or as .xls (python3-xlwt, a test-only package).
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xlsx_writer.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QtEndian>
#include <gtest/gtest.h>

namespace qvtest {

/// Writes `titles` in row 1 and `rows` below them (empty cells left out) to
/// the .xlsx file `path`; returns `path`.
inline QString writeXlsx(const QString &path, const QStringList &titles, const QList<QStringList> &rows)
{
    qv::XlsxWriter w(path);
    for (int c = 0; c < titles.size(); ++c)
        w.writeString(0, c, titles[c]);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                w.writeString(r + 1, c, rows[r][c]);
    EXPECT_TRUE(w.save()) << w.error().toStdString();
    return path;
}

/// The same as an .xls workbook (text cells); empty when python3-xlwt is missing.
inline QString writeXls(const QString &path, const QStringList &titles, const QList<QStringList> &rows)
{
    QStringList lines;
    for (const QStringList &r : rows)
        lines << r.join(QLatin1Char('\t'));
    const QString script = QStringLiteral(
        "import sys, xlwt\n"
        "wb = xlwt.Workbook(encoding='utf-8')\n"
        "ws = wb.add_sheet('Sheet1')\n"
        "for c, t in enumerate(sys.argv[2].split('\\t')): ws.write(0, c, t)\n"
        "for r, line in enumerate(sys.argv[3].split('\\n') if sys.argv[3] else []):\n"
        "    for c, v in enumerate(line.split('\\t')):\n"
        "        if v: ws.write(r + 1, c, v)\n"
        "wb.save(sys.argv[1])\n");
    QProcess p;
    p.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                               : QStringLiteral("python3"),
            {QStringLiteral("-c"), script, path, titles.join(QLatin1Char('\t')), lines.join(QLatin1Char('\n'))});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return path;
}

/// The titles in row 1 of the first sheet of the program's template
/// workbook `name` (program/files/excel).
inline QStringList templateTitles(const char *name)
{
    QString error;
    const qv::Sheet sheet =
        qv::Workbook::open(QStringLiteral(QV_SOURCE_DIR) + "/program/files/excel/" + QString::fromUtf8(name), &error)
            .sheet(0, &error);
    EXPECT_FALSE(sheet.isNull()) << name << error.toStdString();
    QStringList titles;
    for (int col = 0; !sheet.isNull() && col < sheet.columnCount(); ++col)
        titles << sheet.cellText(0, col);
    return titles;
}

/// How an .xls workbook shows its first sheet, read from its records (the
/// program's reader takes only the values): per cell whether its font is
/// bold, its number format's code and its horizontal alignment (0 general,
/// 1 left, 2 centre, 3 right); the frozen rows and columns; the column
/// widths in 1/256 of a character. `ok` is false when the file could not be
/// read so.
struct XlsLook {
    struct Cell {
        bool bold = false;
        QString numFormat;
        int align = 0;
    };
    bool ok = false;
    QMap<QPair<int, int>, Cell> cells; ///< by (row, column)
    int frozenRows = 0, frozenColumns = 0;
    QMap<int, int> widths;
};

inline XlsLook xlsLook(const QString &path)
{
    XlsLook look;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return look;
    const QByteArray data = file.readAll();
    auto u16 = [&data](qsizetype at) {
        return at + 2 <= data.size() ? qFromLittleEndian<quint16>(data.constData() + at) : 0;
    };
    auto u32 = [&data](qsizetype at) {
        return at + 4 <= data.size() ? qFromLittleEndian<quint32>(data.constData() + at) : 0;
    };
    if (data.size() < 512 || !data.startsWith("\xD0\xCF\x11\xE0"))
        return look;
    // the compound file: the sector table from the header's list, the
    // directory, the chain of the "Workbook" stream
    const qsizetype sector = qsizetype(1) << u16(0x1E);
    QList<quint32> fat;
    for (quint32 i = 0; i < qMin<quint32>(u32(0x2C), 109); ++i)
        for (qsizetype k = 0; k < sector / 4; ++k)
            fat << u32(512 + qsizetype(u32(0x4C + 4 * i)) * sector + 4 * k);
    auto chain = [&](quint32 first) {
        QByteArray out;
        for (quint32 s = first, n = 0; s < quint32(fat.size()) && n < quint32(fat.size()); s = fat[s], ++n)
            out += data.mid(512 + qsizetype(s) * sector, sector);
        return out;
    };
    const QByteArray dir = chain(u32(0x30));
    QByteArray stream;
    for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(dir.constData() + e),
                                                qMax(0, qFromLittleEndian<quint16>(dir.constData() + e + 64) / 2 - 1));
        if (name == QLatin1String("Workbook"))
            stream = chain(qFromLittleEndian<quint32>(dir.constData() + e + 116))
                         .left(qFromLittleEndian<quint32>(dir.constData() + e + 120));
    }
    auto s16 = [&stream](qsizetype at) { return qFromLittleEndian<quint16>(stream.constData() + at); };
    QList<int> fontWeights;
    QHash<int, QString> formats{{0, QString()}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {49, "@"}};
    struct Xf {
        int font, format, align;
    };
    QList<Xf> xfs;
    int eofs = 0, paneRows = 0, paneColumns = 0;
    bool frozen = false;
    for (qsizetype pos = 0; pos + 4 <= stream.size() && eofs < 2;) {
        const quint16 type = s16(pos), len = s16(pos + 2);
        const qsizetype body = pos + 4;
        pos = body + len;
        if (pos > stream.size())
            return look;
        auto cell = [&] {
            const Xf x = xfs.value(s16(body + 4), Xf{0, 0, 0});
            look.cells[{s16(body), s16(body + 2)}] = {fontWeights.value(x.font < 4 ? x.font : x.font - 1) >= 700,
                                                      formats.value(x.format, QStringLiteral("#%1").arg(x.format)),
                                                      x.align};
        };
        switch (type) {
        case 0x000A: // EOF of the globals, then of the sheet
            ++eofs;
            break;
        case 0x0031: // FONT
            fontWeights << s16(body + 6);
            break;
        case 0x041E: { // FORMAT: index, characters, flags, text
            const quint16 chars = s16(body + 2);
            const bool wide = stream.at(body + 4) & 1;
            formats[s16(body)] =
                wide ? QString::fromUtf16(reinterpret_cast<const char16_t *>(stream.constData() + body + 5), chars)
                     : QString::fromLatin1(stream.constData() + body + 5, chars);
            break;
        }
        case 0x00E0: // XF
            xfs << Xf{s16(body), s16(body + 2), stream.at(body + 6) & 7};
            break;
        case 0x0203: // NUMBER
        case 0x0204: // LABEL
        case 0x00FD: // LABELSST
        case 0x027E: // RK
            cell();
            break;
        case 0x007D: // COLINFO
            for (int c = s16(body); c <= s16(body + 2); ++c)
                look.widths[c] = s16(body + 4);
            break;
        case 0x0041: // PANE
            paneColumns = s16(body);
            paneRows = s16(body + 2);
            break;
        case 0x023E: // WINDOW2: panes that are not frozen are a split
            frozen = s16(body) & 0x0008;
            break;
        default:
            break;
        }
    }
    if (frozen) {
        look.frozenRows = paneRows;
        look.frozenColumns = paneColumns;
    }
    look.ok = eofs == 2;
    return look;
}

} // namespace qvtest

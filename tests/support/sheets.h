#pragma once
// Workbook fixtures of the import tests: a sheet of titles and rows written
// as .xls (the imports' form: the program's own writer, or python3-xlwt, a
// test-only package, for a file made elsewhere) or as .xlsx (libxlsxwriter);
// readers of the workbooks' records and pictures.
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "platform/excel/xlsx_writer.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QtEndian>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <zlib.h>

namespace qvtest {

// The parts of a zip package, read with zlib (QuaZip cannot share a process
// with libxlsxwriter: both export minizip's names).
inline QMap<QString, QByteArray> unzipAll(const QString &file)
{
    QMap<QString, QByteArray> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray z = f.readAll();
    auto u16 = [&](qsizetype at) { return quint32(quint8(z[at])) | quint32(quint8(z[at + 1])) << 8; };
    auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    qsizetype eocd = z.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0)
        return out;
    const quint32 entries = u16(eocd + 10);
    qsizetype at = u32(eocd + 16);
    for (quint32 i = 0; i < entries && u32(at) == 0x02014b50; ++i) {
        const quint32 method = u16(at + 10), csize = u32(at + 20), usize = u32(at + 24);
        const quint32 nlen = u16(at + 28), xlen = u16(at + 30), clen = u16(at + 32), local = u32(at + 42);
        const QString name = QString::fromUtf8(z.mid(at + 46, nlen));
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        QByteArray bytes;
        if (method == 0) {
            bytes = z.mid(data, csize);
        } else {
            bytes.resize(usize);
            z_stream s{};
            inflateInit2(&s, -MAX_WBITS);
            s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(z.constData() + data));
            s.avail_in = csize;
            s.next_out = reinterpret_cast<Bytef *>(bytes.data());
            s.avail_out = usize;
            inflate(&s, Z_FINISH);
            inflateEnd(&s);
        }
        out.insert(name, bytes);
        at += 46 + nlen + xlen + clen;
    }
    return out;
}

/// The pictures of an .xlsx workbook's first sheet: the cell of each
/// picture's top-left corner and its bytes, in the drawing's order.
struct XlsxPicture {
    int row = 0, col = 0;
    QByteArray data;
};
inline QList<XlsxPicture> xlsxPictures(const QString &path)
{
    const QMap<QString, QByteArray> parts = unzipAll(path);
    QHash<QString, QString> targets; // relation id -> part
    QXmlStreamReader rels(parts.value(QStringLiteral("xl/drawings/_rels/drawing1.xml.rels")));
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship"))
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                           QStringLiteral("xl/") + rels.attributes().value(QLatin1String("Target")).toString().mid(3));
    QList<XlsxPicture> out;
    QXmlStreamReader x(parts.value(QStringLiteral("xl/drawings/drawing1.xml")));
    bool from = false;
    XlsxPicture pic;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("from"))
            from = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("from"))
            from = true;
        else if (from && x.name() == QLatin1String("col"))
            pic.col = x.readElementText().toInt();
        else if (from && x.name() == QLatin1String("row"))
            pic.row = x.readElementText().toInt();
        else if (x.name() == QLatin1String("blip")) {
            pic.data = parts.value(targets.value(x.attributes().value(QLatin1String("r:embed")).toString()));
            out << pic;
            pic = {};
        }
    }
    return out;
}

/// A package part given as a head, a piece repeated `times` and a tail.
struct RepeatedPart {
    QByteArray head;
    QByteArray piece;
    qint64 times = 0;
    QByteArray tail;
};

/// A zip package of deflated parts, each made and deflated block by block, so
/// a part that unpacks to a hundred megabytes costs the test only its
/// compressed size (the form of a file meant to unpack to far more than it is).
inline void writeDeflatedPackage(const QString &path, const std::map<QString, RepeatedPart> &parts)
{
    QByteArray body, dir;
    auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    for (const auto &[name, part] : parts) {
        z_stream zs{};
        ASSERT_EQ(deflateInit2(&zs, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
        QByteArray packed;
        uLong crc = crc32(0, nullptr, 0);
        quint64 size = 0;
        auto feed = [&](const QByteArray &bytes, int flush) {
            crc = crc32(crc, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()));
            size += quint64(bytes.size());
            zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
            zs.avail_in = uInt(bytes.size());
            int rc = Z_OK;
            do {
                char out[65536];
                zs.next_out = reinterpret_cast<Bytef *>(out);
                zs.avail_out = sizeof out;
                rc = deflate(&zs, flush);
                packed.append(out, qsizetype(sizeof out - zs.avail_out));
            } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        };
        feed(part.head, Z_NO_FLUSH);
        // whole blocks of about 1 MiB, then the rest
        const qint64 perBlock = part.piece.isEmpty() ? 1 : std::max<qint64>(1, (qint64(1) << 20) / part.piece.size());
        const QByteArray block = part.piece.repeated(qsizetype(std::min(perBlock, part.times)));
        for (qint64 left = part.times; left > 0; left -= perBlock)
            feed(left >= perBlock ? block : part.piece.repeated(qsizetype(left)), Z_NO_FLUSH);
        feed(part.tail, Z_FINISH);
        deflateEnd(&zs);
        ASSERT_LT(size, quint64(0xFFFFFFFF));
        const QByteArray n = name.toUtf8();
        const QByteArray common = u16(20) + u16(0x0800) + u16(8) + u16(0) + u16(0x21) + u32(quint32(crc))
                                  + u32(quint32(packed.size())) + u32(quint32(size)) + u16(quint16(n.size())) + u16(0);
        dir += u32(0x02014b50) + u16(20) + common + u16(0) + u16(0) + u16(0) + u32(0) + u32(quint32(body.size())) + n;
        body += u32(0x04034b50) + common + n + packed;
    }
    const quint16 count = quint16(parts.size());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(body + dir + u32(0x06054b50) + u16(0) + u16(0) + u16(count) + u16(count) + u32(quint32(dir.size()))
            + u32(quint32(body.size())) + u16(0));
}

/// The parts of a workbook of one sheet, "Sheet1", beside `more` parts: the
/// package's and the workbook's relationships (shared strings included) and
/// the workbook part, unless `more` brings its own.
inline std::map<QString, RepeatedPart> workbookParts(const RepeatedPart &sheet, std::map<QString, RepeatedPart> more = {})
{
    auto plain = [](const char *xml) { return RepeatedPart{QByteArray(xml), {}, 0, {}}; };
    more.try_emplace("_rels/.rels", plain(R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)"));
    more.try_emplace("xl/workbook.xml", plain(R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"));
    more.try_emplace("xl/_rels/workbook.xml.rels", plain(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>)"));
    more["xl/worksheets/sheet1.xml"] = sheet;
    return more;
}

/// Writes `titles` in row 1 and `rows` below them (empty cells left out) as
/// text cells with `Writer` (qv::XlsxWriter or qv::XlsWriter); returns `path`.
template <class Writer>
QString writeSheet(const QString &path, const QStringList &titles, const QList<QStringList> &rows)
{
    Writer w(path);
    for (int c = 0; c < titles.size(); ++c)
        w.writeString(0, c, titles[c]);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                w.writeString(r + 1, c, rows[r][c]);
    EXPECT_TRUE(w.save()) << w.error().toStdString();
    return path;
}

/// The sheet as an .xlsx workbook (libxlsxwriter).
inline QString writeXlsx(const QString &path, const QStringList &titles, const QList<QStringList> &rows)
{
    return writeSheet<qv::XlsxWriter>(path, titles, rows);
}

/// The sheet as the .xls workbook the imports read, by the program's own
/// writer (no test-only package needed).
inline QString writeBook(const QString &path, const QStringList &titles, const QList<QStringList> &rows)
{
    return writeSheet<qv::XlsWriter>(path, titles, rows);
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
/// workbook `name` (excel/ of the program folder as the build lays it out).
inline QStringList templateTitles(const char *name)
{
    QString error;
    const qv::Sheet sheet =
        qv::Workbook::open(QStringLiteral(QV_BIN_DIR) + "/excel/" + QString::fromUtf8(name), &error)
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
        int fontTwips = 0;
        int valign = 0;  ///< 0 top, 1 centre, 2 bottom
        int borders = 0; ///< thin lines as XlsxCellFormat::Side
    };
    bool ok = false;
    QMap<QPair<int, int>, Cell> cells; ///< by (row, column)
    int frozenRows = 0, frozenColumns = 0;
    QMap<int, int> widths;
    QMap<int, int> rowTwips;         ///< the rows' own heights
    QList<QPair<int, int>> merged;   ///< merged ranges as (row, first column)…
    QList<QPair<int, int>> mergedTo; ///< …and (row, last column)
};

/// The "Workbook" stream of an .xls file (empty when it is no compound file).
inline QByteArray xlsWorkbookStream(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    auto u16 = [&data](qsizetype at) {
        return at + 2 <= data.size() ? qFromLittleEndian<quint16>(data.constData() + at) : 0;
    };
    auto u32 = [&data](qsizetype at) {
        return at + 4 <= data.size() ? qFromLittleEndian<quint32>(data.constData() + at) : 0;
    };
    if (data.size() < 512 || !data.startsWith("\xD0\xCF\x11\xE0"))
        return {};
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
    return stream;
}

/// Calls `each(type, body, length)` for the records of the workbook globals
/// and the first sheet (up to their two EOF records). False when a record
/// runs past the stream or the EOFs are missing.
inline bool forEachXlsRecord(const QByteArray &stream,
                             const std::function<void(quint16 type, qsizetype body, quint16 length)> &each)
{
    int eofs = 0;
    for (qsizetype pos = 0; pos + 4 <= stream.size() && eofs < 2;) {
        const quint16 type = qFromLittleEndian<quint16>(stream.constData() + pos);
        const quint16 len = qFromLittleEndian<quint16>(stream.constData() + pos + 2);
        const qsizetype body = pos + 4;
        pos = body + len;
        if (pos > stream.size())
            return false;
        if (type == 0x000A)
            ++eofs;
        each(type, body, len);
    }
    return eofs == 2;
}

inline XlsLook xlsLook(const QString &path)
{
    XlsLook look;
    const QByteArray stream = xlsWorkbookStream(path);
    auto s16 = [&stream](qsizetype at) { return qFromLittleEndian<quint16>(stream.constData() + at); };
    QList<int> fontWeights, fontHeights;
    QHash<int, QString> formats{{0, QString()}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {49, "@"}};
    struct Xf {
        int font, format, align, valign, borders;
    };
    QList<Xf> xfs;
    int paneRows = 0, paneColumns = 0;
    bool frozen = false;
    const bool read = forEachXlsRecord(stream, [&](quint16 type, qsizetype body, quint16) {
        auto cell = [&] {
            const Xf x = xfs.value(s16(body + 4), Xf{0, 0, 0, 0, 0});
            const int font = x.font < 4 ? x.font : x.font - 1;
            look.cells[{s16(body), s16(body + 2)}] = {fontWeights.value(font) >= 700,
                                                      formats.value(x.format, QStringLiteral("#%1").arg(x.format)),
                                                      x.align,
                                                      fontHeights.value(font),
                                                      x.valign,
                                                      x.borders};
        };
        switch (type) {
        case 0x0031: // FONT
            fontWeights << s16(body + 6);
            fontHeights << s16(body);
            break;
        case 0x041E: { // FORMAT: index, characters, flags, text
            const quint16 chars = s16(body + 2);
            const bool wide = stream.at(body + 4) & 1;
            formats[s16(body)] =
                wide ? QString::fromUtf16(reinterpret_cast<const char16_t *>(stream.constData() + body + 5), chars)
                     : QString::fromLatin1(stream.constData() + body + 5, chars);
            break;
        }
        case 0x00E0: { // XF: the line styles of left, right, top, bottom in the nibbles at 10
            const quint16 lines = s16(body + 10);
            const int borders = ((lines & 0x000F) ? qv::XlsxCellFormat::BorderLeft : 0)
                                | ((lines & 0x00F0) ? qv::XlsxCellFormat::BorderRight : 0)
                                | ((lines & 0x0F00) ? qv::XlsxCellFormat::BorderTop : 0)
                                | ((lines & 0xF000) ? qv::XlsxCellFormat::BorderBottom : 0);
            xfs << Xf{s16(body), s16(body + 2), stream.at(body + 6) & 7, (stream.at(body + 6) >> 4) & 7, borders};
            break;
        }
        case 0x0201: // BLANK
        case 0x0203: // NUMBER
        case 0x0204: // LABEL
        case 0x00FD: // LABELSST
        case 0x027E: // RK
            cell();
            break;
        case 0x0208: // ROW: a height of its own when flagged
            if (s16(body + 12) & 0x40)
                look.rowTwips[s16(body)] = s16(body + 6) & 0x7FFF;
            break;
        case 0x00E5: // MERGEDCELLS
            for (int i = 0; i < s16(body); ++i) {
                const qsizetype r = body + 2 + 8 * i;
                look.merged << QPair<int, int>{s16(r), s16(r + 4)};
                look.mergedTo << QPair<int, int>{s16(r + 2), s16(r + 6)};
            }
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
    });
    if (frozen) {
        look.frozenRows = paneRows;
        look.frozenColumns = paneColumns;
    }
    look.ok = read;
    return look;
}

/// The pictures of an .xls workbook, read from its drawing records: the
/// drawing group's store (MSODRAWINGGROUP and its CONTINUE records) in the
/// globals, the picture shapes of the first sheet's drawing (its MSODRAWING
/// records) with their store index and anchor, and the sheet's OBJ records.
struct XlsDrawing {
    struct Blip {
        int type = 0; ///< 5 JPEG, 6 PNG
        QByteArray data;
        quint32 uses = 0;
    };
    struct Shape {
        int blip = 0; ///< 1-based store index
        int col = 0, row = 0, lastCol = 0, lastRow = 0;
        int dxLast = 0, dyLast = 0; ///< 1/1024 of the last column, 1/256 of the last row
    };
    bool ok = false;
    int groupRecords = 0, groupContinues = 0;
    QList<Blip> blips;
    QList<Shape> shapes;
    int drawingRecords = 0;
    QList<int> objectTypes;            ///< ot of each OBJ (8 a picture)
    bool objectsFollowDrawings = true; ///< every OBJ right after an MSODRAWING
};

inline XlsDrawing xlsDrawing(const QString &path)
{
    XlsDrawing d;
    const QByteArray stream = xlsWorkbookStream(path);
    auto s16 = [&stream](qsizetype at) { return qFromLittleEndian<quint16>(stream.constData() + at); };
    QByteArray group, drawing;
    quint16 previous = 0;
    const bool read = forEachXlsRecord(stream, [&](quint16 type, qsizetype body, quint16 len) {
        switch (type) {
        case 0x00EB:
            ++d.groupRecords;
            group += stream.mid(body, len);
            break;
        case 0x003C: // CONTINUE, of the drawing group when it follows it
            if (previous == 0x00EB) {
                ++d.groupContinues;
                group += stream.mid(body, len);
            }
            break;
        case 0x00EC:
            ++d.drawingRecords;
            drawing += stream.mid(body, len);
            break;
        case 0x005D:
            d.objectTypes << s16(body + 4);
            d.objectsFollowDrawings = d.objectsFollowDrawings && previous == 0x00EC;
            break;
        default:
            break;
        }
        if (type != 0x003C)
            previous = type;
    });
    // the Office drawing records: containers (version 0xF) hold records
    auto u16 = [](const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); };
    auto u32 = [](const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); };
    bool sound = true;
    std::function<void(const QByteArray &, qsizetype, qsizetype)> walk = [&](const QByteArray &b, qsizetype from,
                                                                             qsizetype to) {
        for (qsizetype at = from; at + 8 <= to;) {
            const int ver = u16(b, at) & 0xF, inst = u16(b, at) >> 4, type = u16(b, at + 2);
            const qsizetype body = at + 8, end = body + qsizetype(u32(b, at + 4));
            if (end > to) {
                sound = false;
                return;
            }
            if (ver == 0xF) {
                walk(b, body, end);
            } else if (type == 0xF007 && end - body >= 36 + 25) { // a store entry, its picture inside
                XlsDrawing::Blip blip;
                blip.type = inst;
                blip.uses = u32(b, body + 24);
                const qsizetype picture = body + 36;
                blip.data = b.mid(picture + 8 + 17, qsizetype(u32(b, picture + 4)) - 17);
                d.blips << blip;
            } else if (type == 0xF00A && inst == 75) { // a picture shape
                d.shapes << XlsDrawing::Shape{};
            } else if (type == 0xF00B && !d.shapes.isEmpty()) {
                for (int i = 0; i < inst; ++i)
                    if ((u16(b, body + 6 * i) & 0x3FFF) == 0x0104)
                        d.shapes.last().blip = int(u32(b, body + 6 * i + 2));
            } else if (type == 0xF010 && !d.shapes.isEmpty() && end - body >= 18) {
                XlsDrawing::Shape &s = d.shapes.last();
                s.col = u16(b, body + 2);
                s.row = u16(b, body + 6);
                s.lastCol = u16(b, body + 10);
                s.dxLast = u16(b, body + 12);
                s.lastRow = u16(b, body + 14);
                s.dyLast = u16(b, body + 16);
            }
            at = end;
        }
    };
    walk(group, 0, group.size());
    walk(drawing, 0, drawing.size());
    d.ok = read && sound;
    return d;
}

} // namespace qvtest

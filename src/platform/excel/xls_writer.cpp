#include "platform/excel/xls_writer.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>

namespace qv {

namespace {

constexpr quint32 kFree = 0xFFFFFFFFu;
constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr quint32 kFatSector = 0xFFFFFFFDu;
constexpr quint32 kDifatSector = 0xFFFFFFFCu;
constexpr int kSector = 512;
constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;
constexpr int kMaxText = 255;
// The first cell format after the 16 style formats Excel expects.
constexpr quint16 kCellXf = 16;

void put16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void putDouble(QByteArray &b, double v)
{
    char c[8];
    qToLittleEndian(v, c);
    b.append(c, 8);
}
void set32(QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

void record(QByteArray &stream, quint16 type, const QByteArray &body)
{
    put16(stream, type);
    put16(stream, quint16(body.size()));
    stream.append(body);
}

// A BIFF8 string in UTF-16: the length in `lengthBytes` (1 or 2), the flag
// byte, the characters.
QByteArray unicodeString(const QString &text, int lengthBytes)
{
    QByteArray b;
    const QString t = text.left(kMaxText);
    if (lengthBytes == 1)
        b.append(char(quint8(t.size())));
    else
        put16(b, quint16(t.size()));
    b.append(char(1)); // uncompressed
    for (const QChar c : t)
        put16(b, c.unicode());
    return b;
}

QByteArray bof(quint16 kind)
{
    QByteArray b;
    put16(b, 0x0600); // BIFF8
    put16(b, kind);   // 0x0005 workbook globals, 0x0010 worksheet
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 0x06);
    return b;
}

QByteArray font()
{
    QByteArray b;
    put16(b, 200);    // 10 points
    put16(b, 0);      // plain
    put16(b, 0x7FFF); // window text colour
    put16(b, 400);    // normal weight
    put16(b, 0);      // no super- or subscript
    b.append(char(0)); // no underline
    b.append(char(0)); // family
    b.append(char(134)); // GB2312 character set
    b.append(char(0));
    b.append(unicodeString(QStringLiteral("宋体"), 1));
    return b;
}

QByteArray xf(bool style)
{
    QByteArray b;
    put16(b, 0); // font 0
    put16(b, 0); // General
    put16(b, style ? 0xFFF5 : 0x0001); // style format / cell format of style 0, locked
    b.append(char(0x20)); // bottom aligned
    b.append(char(0));
    b.append(char(0));
    b.append(char(style ? 0xF4 : 0x00));
    put32(b, 0);
    put32(b, 0);
    put16(b, 0x20C0);
    return b;
}

QByteArray workbookStream(const QList<QVariantList> &rows, int columns, const QString &sheetName)
{
    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    {
        QByteArray b;
        put16(b, 1200); // UTF-16
        record(globals, 0x0042, b);
    }
    {
        QByteArray b;
        for (const quint16 v : {quint16(0), quint16(0), quint16(0x4000), quint16(0x2000), quint16(0x0038),
                                quint16(0), quint16(0), quint16(1), quint16(0x0258)})
            put16(b, v);
        record(globals, 0x003D, b); // WINDOW1
    }
    for (int i = 0; i < 4; ++i)
        record(globals, 0x0031, font());
    for (int i = 0; i < 16; ++i)
        record(globals, 0x00E0, xf(true));
    record(globals, 0x00E0, xf(false));
    {
        QByteArray b;
        put16(b, 0x8000); // built-in style "Normal" of format 0
        b.append(char(0));
        b.append(char(char(0xFF)));
        record(globals, 0x0293, b);
    }
    const qsizetype sheetOffsetAt = globals.size() + 4;
    {
        QByteArray b;
        put32(b, 0); // the sheet's offset, set below
        put16(b, 0); // visible worksheet
        b.append(unicodeString(sheetName.left(31), 1));
        record(globals, 0x0085, b);
    }
    record(globals, 0x000A, {});

    QByteArray sheet;
    record(sheet, 0x0809, bof(0x0010));
    {
        QByteArray b;
        put32(b, 0);
        put32(b, quint32(rows.size()));
        put16(b, 0);
        put16(b, quint16(columns));
        put16(b, 0);
        record(sheet, 0x0200, b); // DIMENSIONS
    }
    {
        QByteArray b;
        put16(b, 0x06B6); // gridlines, headers, zeros, first window, selected
        put16(b, 0);
        put16(b, 0);
        put32(b, 64);
        put16(b, 0);
        put16(b, 0);
        put32(b, 0);
        record(sheet, 0x023E, b); // WINDOW2
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &v = row[c];
            if (!v.isValid() || v.isNull())
                continue;
            QByteArray b;
            put16(b, quint16(r));
            put16(b, quint16(c));
            put16(b, kCellXf);
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                putDouble(b, v.toDouble());
                record(sheet, 0x0203, b); // NUMBER
                break;
            default:
                b.append(unicodeString(v.toString(), 2));
                record(sheet, 0x0204, b); // LABEL
                break;
            }
        }
    }
    record(sheet, 0x000A, {});

    set32(globals, sheetOffsetAt, quint32(globals.size()));
    QByteArray stream = globals + sheet;
    // a stream below the mini-stream cutoff would belong in the mini stream:
    // padding keeps it in ordinary sectors
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    return stream;
}

// The compound file around one stream named "Workbook": the stream's
// sectors, one directory sector, the FAT sectors, the DIFAT sectors.
QByteArray compoundFile(const QByteArray &stream)
{
    const quint32 streamSectors = quint32((stream.size() + kSector - 1) / kSector);
    quint32 fat = 1, difat = 0;
    for (;;) {
        const quint32 total = streamSectors + 1 + fat + difat;
        const quint32 needFat = (total + 127) / 128;
        const quint32 needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    const quint32 dirSector = streamSectors;
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + fat;

    QByteArray out;
    out.reserve(qsizetype(kSector) * (1 + streamSectors + 1 + fat + difat));
    // header
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(QByteArray(16, '\0'));
    put16(out, 0x003E);
    put16(out, 0x0003);
    put16(out, 0xFFFE);
    put16(out, 9); // 512-byte sectors
    put16(out, 6); // 64-byte mini sectors
    out.append(QByteArray(6, '\0'));
    put32(out, 0); // directory sectors (version 3: 0)
    put32(out, fat);
    put32(out, dirSector);
    put32(out, 0);
    put32(out, 4096); // mini-stream cutoff
    put32(out, kEndOfChain);
    put32(out, 0);
    put32(out, difat ? firstDifat : kEndOfChain);
    put32(out, difat);
    for (quint32 i = 0; i < 109; ++i)
        put32(out, i < fat ? firstFat + i : kFree);

    // the stream
    QByteArray body = stream;
    body.append(QByteArray(qsizetype(streamSectors) * kSector - stream.size(), '\0'));
    out.append(body);

    // the directory: root, the stream, two empty entries
    const auto entry = [](const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (const QChar c : name)
            put16(e, c.unicode());
        if (!name.isEmpty())
            put16(e, 0);
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(type ? 1 : 0)); // black
        put32(e, kFree); // left sibling
        put32(e, kFree); // right sibling
        put32(e, child);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    out.append(entry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0));
    out.append(entry(QStringLiteral("Workbook"), 2, kFree, 0, quint32(stream.size())));
    out.append(entry({}, 0, kFree, 0, 0));
    out.append(entry({}, 0, kFree, 0, 0));

    // the FAT
    QByteArray table;
    for (quint32 s = 0; s < streamSectors; ++s)
        put32(table, s + 1 < streamSectors ? s + 1 : kEndOfChain);
    put32(table, kEndOfChain); // directory
    for (quint32 i = 0; i < fat; ++i)
        put32(table, kFatSector);
    for (quint32 i = 0; i < difat; ++i)
        put32(table, kDifatSector);
    while (table.size() < qsizetype(fat) * kSector)
        put32(table, kFree);
    out.append(table);

    // the DIFAT beyond the header's 109 entries
    for (quint32 d = 0; d < difat; ++d) {
        QByteArray s;
        for (quint32 i = 0; i < 127; ++i) {
            const quint32 n = 109 + d * 127 + i;
            put32(s, n < fat ? firstFat + n : kFree);
        }
        put32(s, d + 1 < difat ? firstDifat + d + 1 : kEndOfChain);
        out.append(s);
    }
    return out;
}

} // namespace

bool writeXls(const QString &path, const QList<QVariantList> &rows, QString *error, const QString &sheetName)
{
    int columns = 0;
    for (const QVariantList &row : rows)
        columns = std::max(columns, int(row.size()));
    if (rows.size() > kMaxRows || columns > kMaxColumns) {
        if (error)
            *error = QStringLiteral("数据超出了Excel 97-2003工作表的行数或列数!");
        return false;
    }
    const QByteArray data = compoundFile(workbookStream(rows, columns, sheetName));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("无法写入文件:") + path;
        return false;
    }
    return true;
}

} // namespace qv

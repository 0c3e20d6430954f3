#include "platform/excel/xls_writer.h"

#include "platform/core/typed_number.h"
#include "platform/picture/picture_bound.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QImage>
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
// A short string of the globals (a font's or sheet's name, a number format)
constexpr int kMaxText = 255;
// A cell's text: the shared-string table holds up to this many characters
constexpr int kMaxCellText = 32767;
// The body of one BIFF8 record; longer data goes on in CONTINUE records
constexpr qsizetype kMaxBody = 8224;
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

// A FONT record: plain or bold, its height in twips (200: 10 points).
QByteArray font(bool bold, quint16 twips = 200)
{
    QByteArray b;
    put16(b, twips);
    put16(b, bold ? 0x0001 : 0); // the old bold flag; the weight below is what counts
    put16(b, 0x7FFF); // window text colour
    put16(b, bold ? 700 : 400);
    put16(b, 0);      // no super- or subscript
    b.append(char(0)); // no underline
    b.append(char(0)); // family
    b.append(char(134)); // GB2312 character set
    b.append(char(0));
    b.append(unicodeString(QStringLiteral("宋体"), 1));
    return b;
}

// Font indexes skip 4: the fifth FONT record is font 5.
constexpr quint16 kFirstOwnFont = 5;

quint16 fontTwips(double points)
{
    return points > 0 ? quint16(qBound(20, qRound(points * 20), 8191)) : 200;
}

// The number formats Excel knows by index; any other gets a FORMAT record
// from index 164 on.
int builtinFormat(const QString &code)
{
    static const std::pair<const char *, int> known[] = {
        {"", 0}, {"General", 0}, {"0", 1}, {"0.00", 2}, {"#,##0", 3}, {"#,##0.00", 4}, {"@", 49}};
    for (const auto &[text, id] : known)
        if (code == QLatin1String(text))
            return id;
    return -1;
}
constexpr int kFirstCustomFormat = 164;

// An XF record: a style format (the 16 Excel expects first) or a cell
// format with its font, number format, alignment (horizontal in bits 0-2,
// vertical in bits 4-6) and thin black borders.
QByteArray xf(bool style, quint16 fontIndex = 0, quint16 numberFormat = 0, quint8 align = 0x20, int borders = 0)
{
    QByteArray b;
    put16(b, fontIndex);
    put16(b, numberFormat);
    put16(b, style ? 0xFFF5 : 0x0001); // style format / cell format of style 0, locked
    b.append(char(align));
    b.append(char(0));
    b.append(char(0));
    // a style's flags say which attributes it leaves to the cells, a
    // cell's which of its own attributes count
    b.append(char(style ? 0xF4 : 0xFC));
    // line styles (1 thin) left, right, top, bottom; colours 8 (black) left, right, then top, bottom
    constexpr quint32 kThin = 1, kBlack = 8;
    quint32 lines = 0, colours = 0;
    if (borders & XlsxCellFormat::BorderLeft)
        lines |= kThin | kBlack << 16;
    if (borders & XlsxCellFormat::BorderRight)
        lines |= kThin << 4 | kBlack << 23;
    if (borders & XlsxCellFormat::BorderTop) {
        lines |= kThin << 8;
        colours |= kBlack;
    }
    if (borders & XlsxCellFormat::BorderBottom) {
        lines |= kThin << 12;
        colours |= kBlack << 7;
    }
    put32(b, lines);
    put32(b, colours);
    put16(b, 0x20C0);
    return b;
}

// The XF alignment byte: horizontal in bits 0-2 (0 general, 1 left, 2
// centre, 3 right: the order of XlsxCellFormat::Align), vertical in bits 4-6
// (0 top, 1 centre, 2 bottom, the default).
quint8 alignment(const XlsxCellFormat &f)
{
    static constexpr quint8 vertical[] = {2, 0, 1, 2}; // VDefault, Top, VCenter, Bottom
    return quint8(int(f.align) | vertical[int(f.valign)] << 4);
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

XlsWriter::XlsWriter(const QString &file, const QString &sheetName) : m_file(file), m_sheetName(sheetName) {}

quint16 XlsWriter::formatIndex(const CellFormat &f)
{
    for (size_t i = 0; i < m_formats.size(); ++i)
        if (m_formats[i] == f)
            return quint16(i);
    m_formats.push_back(f);
    return quint16(m_formats.size() - 1);
}

bool XlsWriter::place(int row, int col)
{
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxColumns) {
        m_outside = true;
        return false;
    }
    return true;
}

XlsWriter::Cell &XlsWriter::cell(int row, int col, Cell::Kind kind, const CellFormat &format)
{
    Cell &c = m_cells[quint32(row) * kMaxColumns + quint32(col)];
    c = Cell{};
    c.kind = kind;
    c.format = formatIndex(format);
    return c;
}

void XlsWriter::writeString(int row, int col, const QString &text, const CellFormat &format)
{
    if (place(row, col)) {
        // never half a surrogate pair at the end
        int keep = int(std::min<qsizetype>(text.size(), kMaxCellText));
        if (keep < text.size() && keep > 0 && text.at(keep - 1).isHighSurrogate())
            --keep;
        cell(row, col, Cell::Text, format).text = text.left(keep);
    }
}

void XlsWriter::writeNumber(int row, int col, double value, const CellFormat &format)
{
    if (place(row, col))
        cell(row, col, Cell::Number, format).number = value;
}

void XlsWriter::writeBlank(int row, int col, const CellFormat &format)
{
    if (place(row, col))
        cell(row, col, Cell::Blank, format);
}

void XlsWriter::writeDateTime(int row, int col, const QDateTime &value, const CellFormat &format)
{
    const double days = double(QDate(1899, 12, 30).daysTo(value.date()));
    writeNumber(row, col, days + value.time().msecsSinceStartOfDay() / 86400000.0, format);
}

void XlsWriter::mergeRange(int row, int firstCol, int lastCol, const QString &text, const CellFormat &format)
{
    if (!place(row, firstCol) || !place(row, lastCol) || lastCol < firstCol)
        return;
    writeString(row, firstCol, text, format);
    for (int c = firstCol + 1; c <= lastCol; ++c)
        writeBlank(row, c, format);
    m_merges.push_back({row, firstCol, lastCol});
}

void XlsWriter::setColumnWidth(int col, double width)
{
    if (place(0, col))
        m_widths[col] = width;
}

void XlsWriter::setRowFormat(int row, const CellFormat &format)
{
    if (place(row, 0))
        m_rows[row].format = formatIndex(format);
}

void XlsWriter::setRowHeight(int row, double points)
{
    if (place(row, 0))
        m_rows[row].twips = qBound(0, qRound(points * 20), 8192);
}

void XlsWriter::freezePanes(int row, int col)
{
    m_frozenRows = qBound(0, row, kMaxRows - 1);
    m_frozenColumns = qBound(0, col, kMaxColumns - 1);
}

bool XlsWriter::insertImage(int row, int col, const QString &imageFile, double xScale, double yScale)
{
    if (!place(row, col))
        return false;
    QFile file(imageFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("无法读取图片文件:") + imageFile;
        return false;
    }
    // no picture, or one whose decode would hold too much: nothing of it is read
    const QSizeF natural = imagePointSize(imageFile);
    if (natural.isEmpty()) {
        m_error = QStringLiteral("不是图片文件:") + imageFile;
        return false;
    }
    Blip blip;
    blip.data = file.readAll();
    // by content, not by name: JPEG and PNG as they are, any other picture as PNG
    if (blip.data.startsWith("\x89PNG\r\n\x1A\n")) {
        blip.png = true;
    } else if (!blip.data.startsWith("\xFF\xD8\xFF")) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !decodePictureWithin(blip.data).save(&buffer, "PNG")) {
            m_error = QStringLiteral("不是图片文件:") + imageFile;
            return false;
        }
        blip.data = png;
        blip.png = true;
    }
    // one stored copy of each distinct picture, its shapes referring to it
    blip.uid = QCryptographicHash::hash(blip.data, QCryptographicHash::Md4);
    int index = -1;
    for (size_t i = 0; i < m_blips.size() && index < 0; ++i)
        if (m_blips[i].uid == blip.uid && m_blips[i].data == blip.data)
            index = int(i);
    if (index < 0) {
        m_blips.push_back(std::move(blip));
        index = int(m_blips.size() - 1);
    }
    ++m_blips[size_t(index)].uses;
    // points to the 96-dpi pixels the sheet's widths and heights are measured in
    m_pictures.push_back({row, col, index, natural.width() * xScale * 4 / 3, natural.height() * yScale * 4 / 3});
    return true;
}

void XlsWriter::discard()
{
    m_cells.clear();
    m_pictures.clear();
    m_blips.clear();
    m_discarded = true;
}

namespace {

// An Office drawing record's header: version and instance, type, length.
void artHeader(QByteArray &b, quint16 version, quint16 instance, quint16 type, quint32 length)
{
    put16(b, quint16(version | instance << 4));
    put16(b, type);
    put32(b, length);
}

QByteArray artRecord(quint16 version, quint16 instance, quint16 type, const QByteArray &body)
{
    QByteArray b;
    artHeader(b, version, instance, type, quint32(body.size()));
    return b + body;
}

// A record whose body passes the 8224 bytes a BIFF8 record holds goes on
// in CONTINUE records.
void longRecord(QByteArray &stream, quint16 type, const QByteArray &body)
{
    for (qsizetype at = 0; at == 0 || at < body.size(); at += kMaxBody)
        record(stream, at == 0 ? type : 0x003C, body.mid(at, kMaxBody));
}

// The shared-string table (SST) of the workbook's texts, in CONTINUE
// records where it passes one record's body, then its index (EXTSST). A
// string's header (length, flags) is never split; where its characters run
// on into a CONTINUE record, that record starts with the flags byte again.
// The index names, for every `dsst`-th string, where it starts: its
// position in the stream and its offset in the record holding it.
void sharedStrings(QByteArray &stream, const QStringList &strings, quint32 total)
{
    std::vector<QByteArray> bodies(1);
    put32(bodies[0], total);
    put32(bodies[0], quint32(strings.size()));
    const quint16 dsst = quint16(std::max<qsizetype>(8, (strings.size() + 127) / 128));
    std::vector<std::pair<size_t, qsizetype>> buckets; // (record, offset in its body)
    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QString &text = strings[i];
        if (bodies.back().size() + 3 + (text.isEmpty() ? 0 : 2) > kMaxBody)
            bodies.emplace_back();
        if (i % dsst == 0)
            buckets.emplace_back(bodies.size() - 1, bodies.back().size());
        put16(bodies.back(), quint16(text.size()));
        bodies.back().append(char(1)); // UTF-16
        for (qsizetype at = 0; at < text.size();) {
            if (bodies.back().size() + 2 > kMaxBody) {
                bodies.emplace_back();
                bodies.back().append(char(1));
            }
            const qsizetype n = std::min<qsizetype>(text.size() - at, (kMaxBody - bodies.back().size()) / 2);
            for (qsizetype k = at; k < at + n; ++k)
                put16(bodies.back(), text.at(k).unicode());
            at += n;
        }
    }
    std::vector<qsizetype> starts; // each record's position in the stream
    for (size_t r = 0; r < bodies.size(); ++r) {
        starts.push_back(stream.size());
        record(stream, r == 0 ? 0x00FC : 0x003C, bodies[r]);
    }
    QByteArray ext;
    put16(ext, dsst);
    for (const auto &[r, offset] : buckets) {
        put32(ext, quint32(starts[r] + 4 + offset));
        put16(ext, quint16(4 + offset));
        put16(ext, 0);
    }
    record(stream, 0x00FF, ext);
}

constexpr quint32 kFirstShape = 1024; // the drawing's shape ids start at its cluster: 1024 for drawing 1
constexpr quint16 kBlipJpeg = 5, kBlipPng = 6;

} // namespace

double XlsWriter::columnPixels(int col) const
{
    const auto it = m_widths.find(col);
    return it == m_widths.end() ? 64 : int(it->second * 7 + 0.5) + 5; // Excel's default column: 64 pixels
}

double XlsWriter::rowPixels(int row) const
{
    const auto it = m_rows.find(row);
    const int twips = it == m_rows.end() || it->second.twips < 0 ? 255 : it->second.twips;
    return twips / 15.0; // 20 twips a point, 3/4 point a pixel
}

// The workbook's drawing group: the cluster of shape ids the sheet's drawing
// uses and the store of the pictures, each with its JPEG or PNG bytes.
QByteArray XlsWriter::drawingGroup() const
{
    const quint32 shapes = quint32(m_pictures.size()) + 1; // the pictures and their group
    const quint32 clusters = (shapes + 1023) / 1024;
    QByteArray dgg;
    put32(dgg, kFirstShape + shapes); // the next free shape id
    put32(dgg, clusters + 1);
    put32(dgg, shapes);
    put32(dgg, 1); // one drawing
    for (quint32 c = 0; c < clusters; ++c) {
        put32(dgg, 1);
        put32(dgg, c + 1 < clusters ? 1024 : shapes - c * 1024);
    }
    QByteArray store;
    for (const Blip &b : m_blips) {
        QByteArray blipBody = b.uid;
        blipBody.append(char(0xFF));
        blipBody.append(b.data);
        const QByteArray blip = artRecord(0, b.png ? 0x6E0 : 0x46A, b.png ? 0xF01E : 0xF01D, blipBody);
        QByteArray fbse;
        const quint8 type = b.png ? kBlipPng : kBlipJpeg;
        fbse.append(char(type));
        fbse.append(char(type));
        fbse.append(b.uid);
        put16(fbse, 0x00FF);
        put32(fbse, quint32(blip.size()));
        put32(fbse, b.uses);
        put32(fbse, 0); // embedded here, no delay stream
        fbse.append(QByteArray(4, '\0'));
        fbse.append(blip);
        store.append(artRecord(2, type, 0xF007, fbse));
    }
    QByteArray body = artRecord(0, 0, 0xF006, dgg);
    body.append(artRecord(0xF, quint16(m_blips.size()), 0xF001, store));
    return artRecord(0xF, 0, 0xF000, body);
}

// The sheet's drawing: one MSODRAWING per picture shape, each followed by
// the OBJ record of its picture; the first opens the drawing and its group.
void XlsWriter::writeDrawing(QByteArray &sheet) const
{
    std::vector<QByteArray> shapes;
    quint32 shapeBytes = 0;
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        const Picture &p = m_pictures[i];
        QByteArray sp;
        QByteArray fsp;
        put32(fsp, kFirstShape + 1 + quint32(i));
        put32(fsp, 0x0A00);                       // has an anchor, has a shape type
        sp.append(artRecord(2, 75, 0xF00A, fsp)); // a picture frame
        QByteArray opt;
        put16(opt, 0x4104); // the picture: a store index
        put32(opt, quint32(p.blip + 1));
        sp.append(artRecord(3, 1, 0xF00B, opt));
        // the bottom-right corner: the cell where the size runs out, and the
        // remainder in 1/1024 of its width and 1/256 of its height
        int col = p.col, row = p.row;
        double w = p.widthPx, h = p.heightPx;
        while (col < kMaxColumns - 1 && w >= columnPixels(col))
            w -= columnPixels(col++);
        while (row < kMaxRows - 1 && h >= rowPixels(row))
            h -= rowPixels(row++);
        QByteArray anchor;
        put16(anchor, 0x0002); // moves with its cells, keeps its size
        put16(anchor, quint16(p.col));
        put16(anchor, 0);
        put16(anchor, quint16(p.row));
        put16(anchor, 0);
        put16(anchor, quint16(col));
        put16(anchor, quint16(qBound(0, qRound(w * 1024 / columnPixels(col)), 1023)));
        put16(anchor, quint16(row));
        put16(anchor, quint16(qBound(0, qRound(h * 256 / rowPixels(row)), 255)));
        sp.append(artRecord(0, 0, 0xF010, anchor));
        sp.append(artRecord(0, 0, 0xF011, {}));
        shapes.push_back(artRecord(0xF, 0, 0xF004, sp));
        shapeBytes += quint32(shapes.back().size());
    }
    QByteArray group;
    group.append(artRecord(1, 0, 0xF009, QByteArray(16, '\0')));
    {
        QByteArray fsp;
        put32(fsp, kFirstShape);
        put32(fsp, 0x0005); // the group, the drawing's root
        group.append(artRecord(2, 0, 0xF00A, fsp));
    }
    group = artRecord(0xF, 0, 0xF004, group);
    const quint32 groupBytes = quint32(group.size()) + shapeBytes;

    QByteArray first;
    artHeader(first, 0xF, 0, 0xF002, 16 + 8 + groupBytes);
    {
        QByteArray fdg;
        put32(fdg, quint32(m_pictures.size()) + 1);
        put32(fdg, kFirstShape + quint32(m_pictures.size()));
        first.append(artRecord(0, 1, 0xF008, fdg));
    }
    artHeader(first, 0xF, 0, 0xF003, groupBytes);
    first.append(group);
    for (size_t i = 0; i < shapes.size(); ++i) {
        longRecord(sheet, 0x00EC, i == 0 ? first + shapes[i] : shapes[i]);
        QByteArray obj;
        put16(obj, 0x0015); // the common object data: a picture
        put16(obj, 18);
        put16(obj, 8);
        put16(obj, quint16(i + 1));
        put16(obj, 0x6011); // locked, printed
        obj.append(QByteArray(12, '\0'));
        put16(obj, 0x0007); // clipboard format: neither metafile nor bitmap
        put16(obj, 2);
        put16(obj, 0xFFFF);
        put16(obj, 0x0008); // picture flags: automatic size
        put16(obj, 2);
        put16(obj, 0x0001);
        put32(obj, 0); // end
        record(sheet, 0x005D, obj);
    }
}

QByteArray XlsWriter::workbookStream() const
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
        record(globals, 0x0031, font(false));
    // the fonts of the cell formats: one per weight and size, from font 5 on
    std::vector<std::pair<bool, quint16>> fonts;
    std::vector<quint16> fontOf;
    for (const CellFormat &f : m_formats) {
        const std::pair<bool, quint16> key{f.bold, fontTwips(f.fontSize)};
        if (!f.bold && key.second == 200) {
            fontOf.push_back(0);
            continue;
        }
        auto it = std::find(fonts.begin(), fonts.end(), key);
        if (it == fonts.end()) {
            fonts.push_back(key);
            record(globals, 0x0031, font(key.first, key.second));
            it = fonts.end() - 1;
        }
        fontOf.push_back(quint16(kFirstOwnFont + (it - fonts.begin())));
    }
    // the number formats of the cell formats: Excel's own by index, the others numbered here
    QHash<QString, int> custom;
    std::vector<int> numberFormats;
    for (const CellFormat &f : m_formats) {
        int id = builtinFormat(f.numFormat);
        if (id < 0) {
            id = custom.value(f.numFormat, -1);
            if (id < 0) {
                id = kFirstCustomFormat + int(custom.size());
                custom.insert(f.numFormat, id);
                QByteArray b;
                put16(b, quint16(id));
                b.append(unicodeString(f.numFormat, 2));
                record(globals, 0x041E, b); // FORMAT
            }
        }
        numberFormats.push_back(id);
    }
    for (int i = 0; i < 16; ++i)
        record(globals, 0x00E0, xf(true));
    for (size_t i = 0; i < m_formats.size(); ++i) {
        const CellFormat &f = m_formats[i];
        record(globals, 0x00E0, xf(false, fontOf[i], quint16(numberFormats[i]), alignment(f), f.borders));
    }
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
        b.append(unicodeString(m_sheetName.left(31), 1));
        record(globals, 0x0085, b);
    }
    if (!m_pictures.empty())
        longRecord(globals, 0x00EB, drawingGroup()); // MSODRAWINGGROUP
    // the texts of the cells, each distinct one once, in the cells' order
    QHash<QString, quint32> stringIndex;
    QStringList strings;
    quint32 textCells = 0;
    for (const auto &[key, cell] : m_cells) {
        if (cell.kind != Cell::Text)
            continue;
        ++textCells;
        if (!stringIndex.contains(cell.text)) {
            stringIndex.insert(cell.text, quint32(strings.size()));
            strings << cell.text;
        }
    }
    sharedStrings(globals, strings, textCells);
    record(globals, 0x000A, {});

    int rows = 0, columns = 0;
    for (const auto &[key, cell] : m_cells) {
        rows = std::max(rows, int(key / kMaxColumns) + 1);
        columns = std::max(columns, int(key % kMaxColumns) + 1);
    }
    QByteArray sheet;
    record(sheet, 0x0809, bof(0x0010));
    for (const auto &[col, width] : m_widths) {
        // 1/256 of a digit's width, the cell's padding of 5 pixels (of a 7-pixel digit) included
        const int pixels = int(width * 7 + 0.5) + 5;
        QByteArray b;
        put16(b, quint16(col));
        put16(b, quint16(col));
        put16(b, quint16(qBound(0, qRound(pixels * 256.0 / 7), 0xFFFF)));
        put16(b, kCellXf);
        put16(b, 0x0002); // set by the writer, not best fit
        put16(b, 0);
        record(sheet, 0x007D, b); // COLINFO
    }
    {
        QByteArray b;
        put32(b, 0);
        put32(b, quint32(rows));
        put16(b, 0);
        put16(b, quint16(columns));
        put16(b, 0);
        record(sheet, 0x0200, b); // DIMENSIONS
    }
    for (const auto &[row, info] : m_rows) {
        const auto first = m_cells.lower_bound(quint32(row) * kMaxColumns);
        const auto end = m_cells.lower_bound(quint32(row + 1) * kMaxColumns);
        QByteArray b;
        put16(b, quint16(row));
        put16(b, first == end ? 0 : quint16(first->first % kMaxColumns));
        put16(b, first == end ? 0 : quint16(std::prev(end)->first % kMaxColumns + 1));
        put16(b, quint16(info.twips < 0 ? 0x00FF : info.twips));
        put16(b, 0);
        put16(b, 0);
        // a height of its own (0x40), a format of its own (0x80)
        put16(b, quint16(0x0100 | (info.twips < 0 ? 0 : 0x40) | (info.format < 0 ? 0 : 0x80)));
        put16(b, quint16(info.format < 0 ? 0x0F : kCellXf + info.format));
        record(sheet, 0x0208, b); // ROW
    }
    for (const auto &[key, cell] : m_cells) {
        QByteArray b;
        put16(b, quint16(key / kMaxColumns));
        put16(b, quint16(key % kMaxColumns));
        put16(b, quint16(kCellXf + cell.format));
        switch (cell.kind) {
        case Cell::Number:
            putDouble(b, cell.number);
            record(sheet, 0x0203, b); // NUMBER
            break;
        case Cell::Text:
            put32(b, stringIndex.value(cell.text));
            record(sheet, 0x00FD, b); // LABELSST
            break;
        case Cell::Blank:
            record(sheet, 0x0201, b); // BLANK
            break;
        }
    }
    if (!m_pictures.empty())
        writeDrawing(sheet);
    const bool frozen = m_frozenRows > 0 || m_frozenColumns > 0;
    {
        QByteArray b;
        // gridlines, headers, zeros, first window, selected; frozen panes without a split
        put16(b, quint16(0x06B6 | (frozen ? 0x0108 : 0)));
        put16(b, 0);
        put16(b, 0);
        put32(b, 64);
        put16(b, 0);
        put16(b, 0);
        put32(b, 0);
        record(sheet, 0x023E, b); // WINDOW2
    }
    if (frozen) {
        QByteArray b;
        put16(b, quint16(m_frozenColumns));
        put16(b, quint16(m_frozenRows));
        put16(b, quint16(m_frozenRows));
        put16(b, quint16(m_frozenColumns));
        // the active pane: lower right, upper right (columns alone) or lower left (rows alone)
        b.append(char(m_frozenRows && m_frozenColumns ? 0 : m_frozenColumns ? 1 : 2));
        b.append(char(0));
        record(sheet, 0x0041, b); // PANE
    }
    // merged cells, at most 1026 ranges a record
    for (size_t at = 0; at < m_merges.size(); at += 1026) {
        const size_t n = std::min<size_t>(1026, m_merges.size() - at);
        QByteArray b;
        put16(b, quint16(n));
        for (size_t i = at; i < at + n; ++i) {
            put16(b, quint16(m_merges[i].row));
            put16(b, quint16(m_merges[i].row));
            put16(b, quint16(m_merges[i].firstCol));
            put16(b, quint16(m_merges[i].lastCol));
        }
        record(sheet, 0x00E5, b); // MERGEDCELLS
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

bool XlsWriter::save()
{
    if (m_discarded) {
        m_error = QStringLiteral("no workbook: it was discarded");
        return false;
    }
    if (m_outside) {
        m_error = QStringLiteral("数据超出了Excel 97-2003工作表的行数或列数!");
        return false;
    }
    const QByteArray data = compoundFile(workbookStream());
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        m_error = QStringLiteral("无法写入文件:") + m_file;
        return false;
    }
    return true;
}

bool writeXls(const QString &path, const QList<QVariantList> &rows, QString *error, const QString &sheetName)
{
    XlsWriter w(path, sheetName);
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &v = row[c];
            if (!v.isValid() || v.isNull())
                continue;
            if (isNumberType(v))
                w.writeNumber(r, c, v.toDouble());
            else
                w.writeString(r, c, v.toString());
        }
    }
    if (w.save())
        return true;
    if (error)
        *error = w.error();
    return false;
}

} // namespace qv

#pragma once
// Workbooks made to hurt a reader: each small on disk (a deflated part of tens
// of megabytes is a few kilobytes; a file past what may be held is all hole),
// each with what the reader answers. The reader's tests open each one; the
// imports' tests offer each one to an import. Named .xls as an import takes
// them (the content decides the reader).
#include "platform/excel/workbook_reader.h"
#include "support/sheets.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace qvtest {

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

/// A compound file holding one stream (at least 4096 bytes, so it sits in
/// ordinary sectors): the container of encrypted Office packages and of .xls
/// workbooks. Sectors of 512 bytes carry up to about 6.9 MB (the FAT sectors
/// the header lists); larger streams get sectors of 4096 bytes, as version 4
/// files have.
inline QByteArray compoundFile(const QString &streamName, QByteArray stream)
{
    const bool large = stream.size() > 6 * 1024 * 1024;
    const int sector = large ? 4096 : 512;
    stream.resize(std::max<qsizetype>(stream.size(), 4096), '\0');
    const int dataSectors = int((stream.size() + sector - 1) / sector);
    stream.resize(qsizetype(dataSectors) * sector, '\0');
    // sectors: the FAT's, then the directory, then the stream
    const int perFat = sector / 4;
    int fatSectors = 1;
    while (fatSectors * perFat < fatSectors + 1 + dataSectors)
        ++fatSectors;
    EXPECT_LE(fatSectors, 109);
    auto put32 = [](QByteArray &b, int at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); };
    auto put16 = [](QByteArray &b, int at, quint16 v) { qToLittleEndian<quint16>(v, b.data() + at); };
    QByteArray header(sector, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    put16(header, 0x18, 0x3E);
    put16(header, 0x1A, large ? 4 : 3);
    put16(header, 0x1C, 0xFFFE);
    put16(header, 0x1E, large ? 12 : 9);
    put16(header, 0x20, 6);
    put32(header, 0x2C, quint32(fatSectors)); // the FAT: sectors 0 …
    put32(header, 0x30, quint32(fatSectors)); // directory: the sector after them
    put32(header, 0x38, 4096);
    put32(header, 0x3C, 0xFFFFFFFE); // no mini FAT
    put32(header, 0x44, 0xFFFFFFFE); // no DIFAT sectors
    for (int i = 0; i < 109; ++i)
        put32(header, 0x4C + 4 * i, i < fatSectors ? quint32(i) : 0xFFFFFFFF);
    QByteArray fat(sector * fatSectors, '\xFF');
    for (int s = 0; s < fatSectors; ++s)
        put32(fat, 4 * s, 0xFFFFFFFD);
    put32(fat, 4 * fatSectors, 0xFFFFFFFE);
    const int first = fatSectors + 1;
    for (int s = first; s < first + dataSectors; ++s)
        put32(fat, 4 * s, s + 1 < first + dataSectors ? quint32(s + 1) : 0xFFFFFFFE);
    QByteArray dir(sector, '\0');
    auto entry = [&](int i, const QString &name, quint8 type, quint32 start, quint32 size) {
        const int at = i * 128;
        const QByteArray utf16(reinterpret_cast<const char *>(name.utf16()), name.size() * 2);
        dir.replace(at, utf16.size(), utf16);
        put16(dir, at + 64, quint16(utf16.size() + 2));
        dir[at + 66] = char(type);
        put32(dir, at + 68, 0xFFFFFFFF);
        put32(dir, at + 72, 0xFFFFFFFF);
        put32(dir, at + 76, type == 5 ? 1 : 0xFFFFFFFF);
        put32(dir, at + 116, start);
        put32(dir, at + 120, size);
    };
    entry(0, "Root Entry", 5, 0xFFFFFFFE, 0);
    entry(1, streamName, 2, quint32(first), quint32(stream.size()));
    return header + fat + dir + stream;
}

/// A BIFF8 record.
inline QByteArray biffRecord(quint16 type, const QByteArray &body)
{
    QByteArray r(4, '\0');
    qToLittleEndian<quint16>(type, r.data());
    qToLittleEndian<quint16>(quint16(body.size()), r.data() + 2);
    return r + body;
}

/// A workbook stream of the globals alone: BOF, a shared string table of
/// `count` copies of `string` (in records of at most 8 224 bytes, strings not
/// split), EOF.
inline QByteArray biffGlobals(const QByteArray &string, qsizetype count)
{
    QByteArray bof(16, '\0');
    qToLittleEndian<quint16>(0x0600, bof.data());
    qToLittleEndian<quint16>(0x0005, bof.data() + 2);
    QByteArray head(8, '\0');
    qToLittleEndian<quint32>(quint32(count), head.data());
    qToLittleEndian<quint32>(quint32(count), head.data() + 4);
    QByteArray out = biffRecord(0x0809, bof);
    out.reserve(count * (string.size() + 1) + 4096);
    QByteArray body = head;
    quint16 type = 0x00FC;
    for (qsizetype i = 0; i < count; ++i) {
        if (body.size() + string.size() > 8224) {
            out += biffRecord(type, body);
            body.clear();
            type = 0x003C; // CONTINUE
        }
        body += string;
    }
    return out + biffRecord(type, body) + biffRecord(0x000A, {});
}

/// A BIFF8 string of a shared string table: its count, Latin-1 characters.
inline QByteArray biffString(const QByteArray &latin1)
{
    QByteArray s(3, '\0');
    qToLittleEndian<quint16>(quint16(latin1.size()), s.data());
    return s + latin1;
}

/// A compound file of `bytes` (sparse on disk: only its header, FAT, DIFAT
/// and first directory sector are written, about 1/128 of it) whose
/// directory chain runs over every sector after the FAT: the root entry,
/// then free entries to the file's end. Sectors of 512 bytes.
inline void writeSparseDirectoryFile(const QString &path, qint64 bytes)
{
    constexpr quint32 kEnd = 0xFFFFFFFE;
    const qint64 sector = 512, perFat = 128;
    const qint64 sectors = bytes / sector - 1; // after the header
    const qint64 fat = (sectors + perFat - 1) / perFat;
    const qint64 difat = fat > 109 ? (fat - 109 + 126) / 127 : 0;
    const qint64 firstDir = fat + difat;
    auto put32 = [](QByteArray &b, qint64 at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); };
    QByteArray head(sector * (1 + firstDir + 1), '\0');
    head.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    qToLittleEndian<quint16>(0x3E, head.data() + 0x18);
    qToLittleEndian<quint16>(3, head.data() + 0x1A);
    qToLittleEndian<quint16>(0xFFFE, head.data() + 0x1C);
    qToLittleEndian<quint16>(9, head.data() + 0x1E);
    qToLittleEndian<quint16>(6, head.data() + 0x20);
    put32(head, 0x2C, quint32(fat));
    put32(head, 0x30, quint32(firstDir));
    put32(head, 0x38, 4096);
    put32(head, 0x3C, kEnd); // no mini FAT
    put32(head, 0x44, difat ? quint32(fat) : kEnd);
    put32(head, 0x48, quint32(difat));
    for (qint64 i = 0; i < 109; ++i)
        put32(head, 0x4C + 4 * i, i < fat ? quint32(i) : 0xFFFFFFFF);
    const auto at = [sector](qint64 s) { return (s + 1) * sector; }; // sector s's offset
    for (qint64 k = 0; k < difat; ++k) {
        for (qint64 i = 0; i < 127; ++i) {
            const qint64 listed = 109 + k * 127 + i;
            put32(head, at(fat + k) + 4 * i, listed < fat ? quint32(listed) : 0xFFFFFFFF);
        }
        put32(head, at(fat + k) + 4 * 127, k + 1 < difat ? quint32(fat + k + 1) : kEnd);
    }
    for (qint64 s = 0; s < fat * perFat; ++s) {
        quint32 next = 0xFFFFFFFF; // free
        if (s < fat)
            next = 0xFFFFFFFD; // a FAT sector
        else if (s < firstDir)
            next = 0xFFFFFFFC; // a DIFAT sector
        else if (s < sectors)
            next = s + 1 < sectors ? quint32(s + 1) : kEnd; // the directory, to the file's end
        put32(head, at(s / perFat) + 4 * (s % perFat), next);
    }
    const qint64 root = at(firstDir);
    const QString name = QStringLiteral("Root Entry");
    head.replace(root, name.size() * 2, QByteArray(reinterpret_cast<const char *>(name.utf16()), name.size() * 2));
    qToLittleEndian<quint16>(quint16(name.size() * 2 + 2), head.data() + root + 64);
    head[root + 66] = 5;
    put32(head, root + 116, kEnd);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(head), head.size());
    ASSERT_TRUE(f.resize(bytes));
}

/// Titles of the goods import and of a document's line import, in one row.
inline const QStringList kImportTitles{"商品编号", "商品名称", "商品规格", "分类名称", "库存单位", "成本价", "进价",
                                       "报价", "最低报价", "批发价", "零售价", "折扣(0到1)", "不打折", "不积分",
                                       "条码", "商品描述", "备注", "库存上限", "库存下限", "合理库存量",
                                       "默认供应商编号", "默认供应商名称", "单位", "数量", "单价", "折扣"};

/// One crafted workbook and what the reader answers.
struct CraftedWorkbook {
    const char *name;
    std::function<void(const QString &)> write;
    QString error;        ///< the reader's whole message; empty: it reads
    int rows = 0;         ///< of a sheet that reads
    /// What reading it may add to the process's peak: a refusal comes before
    /// the reader holds much; only the workbook made to fill what may be held
    /// gets the whole 300 MB, and a file past 400 MB no more than what the
    /// reader may hold.
    double peakMb = 50;
    /// What an import says of a sheet that reads: nothing when it holds no
    /// titles with rows under them; "数据导入成功!" when the titles of the
    /// goods and the document imports stand over rows that hold none of
    /// their values (nothing imported).
    QString imported = {};
};

/// Every crafted workbook the reader has met, with its answer.
inline std::vector<CraftedWorkbook> craftedWorkbooks()
{
    const QString prefix = QStringLiteral("无法打开Excel文件:");
    const QString damaged = prefix + qv::xlread::reasonDamaged();
    const QString tooLarge = prefix + qv::xlread::reasonTooLarge();
    const QString tooFar = prefix + qv::xlread::reasonUnpacksTooFar();
    const QString tooLong = prefix + qv::xlread::reasonTextTooLong();
    const QString tooManyRows = prefix + qv::xlread::reasonTooManyRows();

    const QByteArray sheetHead = "<worksheet><sheetData>";
    const QByteArray sheetTail = "</sheetData></worksheet>";
    auto sheet = [=](const QByteArray &piece, qint64 times, const QByteArray &more = {}) {
        return RepeatedPart{sheetHead, piece, times, more + sheetTail};
    };
    auto strings = [](const QByteArray &piece, qint64 times) { return RepeatedPart{"<sst>", piece, times, "</sst>"}; };
    auto zip = [](const RepeatedPart &sheetPart, std::map<QString, RepeatedPart> more = {}) {
        return [=](const QString &path) { writeDeflatedPackage(path, workbookParts(sheetPart, more)); };
    };
    auto xls = [](const QByteArray &string, qsizetype count) {
        return [=](const QString &path) { writeBytes(path, compoundFile("Workbook", biffGlobals(string, count))); };
    };
    // A file of 513 MB that is all hole but its first bytes: the file itself
    // past what the reader may hold.
    auto sparse = [](const QByteArray &magic) {
        return [=](const QString &path) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(magic);
            ASSERT_TRUE(f.resize(qv::xlread::kMaxHeldBytes + (qint64(1) << 20)));
        };
    };
    // `count` attributes of different names on one tag.
    auto attributes = [](const QByteArray &head, qint64 count, const QByteArray &tail) {
        QByteArray tag = head;
        for (qint64 i = 0; i < count; ++i)
            tag += " a" + QByteArray::number(i) + "=\"1\"";
        return RepeatedPart{tag, {}, 0, tail};
    };
    const QByteArray cell = "<c><v>1</v></c>";
    const QByteArray longText = QByteArray(40000, 'a');
    const QByteArray sharedCell = "<row><c t=\"s\"><v>0</v></c></row>";
    auto plain = [](const QByteArray &xml) { return RepeatedPart{xml, {}, 0, {}}; };
    QByteArray titleRow = "<row r=\"1\">";
    for (const QString &t : kImportTitles)
        titleRow += "<c t=\"inlineStr\"><is><t>" + t.toUtf8() + "</t></is></c>";
    titleRow += "</row>";
    const QByteArray bookRels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)";

    return {
        // parts unpacking to far more than the file: refused before anything is unpacked
        {"a sheet of 80 MB", zip(sheet("<row>" + cell.repeated(8) + "</row>", 80 << 20 >> 7)), tooFar},
        {"millions of values", zip(sheet("<row>" + cell.repeated(64) + "</row>", 40 << 20 >> 10)), tooFar},
        {"millions of shared strings", zip(sheet(sharedCell, 1), {{"xl/sharedStrings.xml", strings("<si><t>a</t></si>", 24 << 20 >> 4)}}),
         tooFar},
        {"a shared string of 20 MB",
         zip(sheet(sharedCell, 1), {{"xl/sharedStrings.xml", RepeatedPart{"<sst><si><t>", "a", 20 << 20, "</t></si></sst>"}}}),
         tooFar},
        {"a sheet nested 21 million elements deep", zip(sheet("<a>", 21 << 20)), tooFar},
        // texts and rows past the format's limits
        {"a shared string past a cell's text",
         zip(sheet(sharedCell, 1), {{"xl/sharedStrings.xml", strings("<si><t>" + longText + "</t></si>", 1)}}), tooLong},
        {"an inline string past a cell's text",
         zip(sheet("<row><c t=\"inlineStr\"><is><t>" + longText + "</t></is></c></row>", 1)), tooLong},
        {"a number of 40 000 digits", zip(sheet("<row><c><v>" + QByteArray(40000, '7') + "</v></c></row>", 1)), tooLong},
        {"rows without numbers past the last row", zip(sheet("<row/>", 1048576, "<row>" + cell + "</row>")), tooManyRows},
        {"a row numbered past the last row", zip(sheet("<row r=\"1048577\">" + cell + "</row>", 1)), tooManyRows},
        // what the scanner would keep of one place: within what a part may
        // unpack, and far past what a real part has
        {"a sheet nested 5 million elements deep", zip(sheet("<a>", 5 << 20)), damaged},
        {"a cell of 2.5 million attributes in a sheet",
         zip(RepeatedPart{sheetHead + "<row><c", " a=\"1\"", 5 << 19, "><v>1</v></c></row>" + sheetTail}),
         damaged},
        {"workbook.xml: 100 000 attributes on one tag",
         zip(sheet("<row>" + cell + "</row>", 1),
             {{"xl/workbook.xml",
               attributes("<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"Sheet1\" r:id=\"rId1\"",
                          100000, "/></sheets></workbook>")}}),
         damaged},
        {"relationships: 100 000 attributes on one tag",
         zip(sheet("<row>" + cell + "</row>", 1),
             {{"_rels/.rels",
               attributes("<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"",
                          100000, "/></Relationships>")}}),
         damaged},
        {"styles.xml: 100 000 attributes on one tag",
         zip(sheet("<row>" + cell + "</row>", 1),
             {{"xl/_rels/workbook.xml.rels", plain(bookRels)},
              {"xl/styles.xml", attributes("<styleSheet><cellXfs><xf numFmtId=\"14\"", 100000, "/></cellXfs></styleSheet>")}}),
         damaged},
        // files past what may be held, refused unread
        {"a zip file past what may be held", sparse("PK\x03\x04"), tooLarge},
        {"xls: a file past what may be held", sparse(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)), tooLarge},
        // what millions of empty strings will hold is spent before one is read
        {"xls: millions of empty shared strings", xls(biffString({}), 7 << 20), tooLarge, 0, 100},
        // the directory, its entries and the FAT are held within the budget:
        // a walk of the free entries, no copy of them, and no stream to read
        {"xls: a directory of 454 MB, sparse on disk",
         [](const QString &path) { writeSparseDirectoryFile(path, qint64(454) << 20); }, damaged, 0,
         double(qv::xlread::kMaxHeldBytes >> 20)},
        {"xls: a shared string past a cell's text", xls(biffString(longText), 1), tooLong},
        // the format's own limits still read, and so does one cell at the
        // sheet's far corner (the imports walk the cells, not the sheet)
        {"rows without numbers up to the last row", zip(sheet("<row/>", 1048575, "<row>" + cell + "</row>")), {}, 1048576},
        {"a text of 32767 characters",
         zip(sheet("<row><c t=\"inlineStr\"><is><t>" + QByteArray(32767, 'a') + "</t></is></c></row>", 1)), {}, 1},
        {"far.xls: one cell at XFD1048576", zip(sheet("<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>", 1)), {},
         1048576},
        {"titled far.xls: the imports' titles and one cell at XFD1048576",
         zip(sheet(titleRow, 1, "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>")), {}, 1048576, 50,
         QStringLiteral("数据导入成功!")},
    };
}

} // namespace qvtest

/*
 * Checks the workbook reader against files the tests make for themselves: .xlsx files from
 * libxlsxwriter, .xlsx packages and .xls record streams assembled byte by byte, and .xls files
 * from a Python script. One table of expected cells serves both formats, so a cell must give the
 * same text and the same typed value whichever writer stored it. Most tests write a file into a
 * temporary directory, open it with Workbook::open, take a Sheet from it, and compare cells,
 * counts or the exact error text. Other tests hold the reader to limits of processor time and
 * memory, and to stopping when asked. The .xls fixture tests share files made once for their suite
 * and are skipped when the script cannot run.
 */
#include "platform/excel/workbook_reader.h"
#include "support/harness.h"
#include "support/peak_memory.h"
#include "support/crafted_workbooks.h"
#include "support/sheets.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <xlsxwriter.h>
#include <zlib.h>

#include <cmath>
#include <ctime>
#include <map>

namespace {

using qv::Sheet;
using qv::Workbook;

// Both messages are compared in full, so a change of wording in the reader, even of punctuation,
// has to be made here too.
const QString kDamaged = QStringLiteral("无法打开Excel文件:文件已损坏或不是Excel文件");
const QString kPassword = QStringLiteral("无法打开Excel文件:文件设置了打开密码,请在Excel中取消密码后再试");

// ---------------------------------------------------------------------------
// The fixture both formats carry: titles, codes, Chinese names, integers and
// decimals, dates in several formats, formulas with their last results,
// booleans, an error value, a time, an empty row and a "记录数" row.
struct Expect {
    // Row and column count from 0, as cellText() and cellValue() take them, so cell C2 is row 1,
    // column 2.
    int row;
    int col;
    // What cellText() must give: the cell as shown, with 0.1 + 0.2 appearing as 0.3.
    QString text;
    // What cellValue() must give. Its type is part of the expectation: a date cell has to come
    // back as a QDate, not as a number or a text.
    QVariant value;
};

// The expected cells for both formats. The last entries lie past the used cells or at row -1:
// asking for such a cell must give an empty text and an invalid value, the same as for an empty
// cell. A new entry needs its cell written both in writeXlsxFixture() and in the Python script's
// fixture().
std::vector<Expect> fixtureCells()
{
    // A default QVariant is invalid, which is how the table marks an empty cell; an empty QString
    // inside a QVariant would have another type and fail the comparison.
    const QVariant none;
    return {
        {0, 0, "人员编号", QString("人员编号")},
        {0, 6, "备注", QString("备注")},
        {1, 0, "001", QString("001")},
        {1, 1, "张三", QString("张三")},
        {1, 2, "12", 12.0},
        {1, 3, "2.5", 2.5},
        {1, 4, "2024-03-05", QDate(2024, 3, 5)},
        {1, 5, "30", 30.0},
        {1, 6, "TRUE", true},
        {2, 2, "-3", -3.0},
        {2, 3, "0.3", 0.1 + 0.2},
        {2, 4, "2024-02-29", QDate(2024, 2, 29)},
        {2, 5, "002李四", QString("002李四")},
        {2, 6, "2024-03-05 13:30:00", QDateTime(QDate(2024, 3, 5), QTime(13, 30), Qt::UTC)},
        {3, 0, "", none},
        {3, 6, "", none},
        {4, 1, " 王五 ", QString(" 王五 ")},
        {4, 2, "6901234567890", 6901234567890.0},
        {4, 3, "1234.5678", 1234.5678},
        {4, 4, "2023-12-31", QDate(2023, 12, 31)},
        {4, 5, "#DIV/0!", QString("#DIV/0!")},
        {4, 6, "08:15:00", QTime(8, 15)},
        {4, 7, "45000", 45000.0}, // "[Red]0.00" is no date format
        {5, 0, "记录数", QString("记录数")},
        {5, 2, "3", 3.0},
        {5, 1, "", none},
        {99, 0, "", none},
        {0, 99, "", none},
        {-1, 0, "", none},
    };
}

// Compares an open workbook with the shared fixture. A failed ASSERT here leaves only this
// function, and the calling test goes on after it.
void expectFixture(const Workbook &book)
{
    ASSERT_TRUE(book.isOpen());
    // Only worksheets are listed. The .xlsx fixture has a chart sheet between these two, and its
    // name must not appear.
    EXPECT_EQ(book.sheetNames(), QStringList({"人员信息", "第二页"}));
    QString error;
    const Sheet sheet = book.sheet(0, &error);
    ASSERT_FALSE(sheet.isNull()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(sheet.name(), QStringLiteral("人员信息"));
    // The last used row is index 5, hence 6 rows. The .xlsx fixture also has a formatted blank at
    // row 9, column 12, which must widen neither this count nor the next one.
    EXPECT_EQ(sheet.rowCount(), 6);
    // One more than the seven titles: the number 45000 stands at row 4, column 7, under no title.
    EXPECT_EQ(sheet.columnCount(), 8);
    for (const Expect &e : fixtureCells()) {
        SCOPED_TRACE(testing::Message() << "row " << e.row << " col " << e.col);
        EXPECT_EQ(sheet.cellText(e.row, e.col), e.text);
        const QVariant v = sheet.cellValue(e.row, e.col);
        // The type is compared on its own because QVariant's equality lets numbers of different
        // types be equal: an int 12 would pass for the double 12.0.
        EXPECT_EQ(v.typeId(), e.value.typeId());
        // The tolerance grows with the value: about 1e-12 for 0.3, but nearly 7 for 6901234567890.
        // For large numbers it is the text comparison above that holds the digits.
        if (e.value.typeId() == QMetaType::Double) // writers keep 15 to 17 digits
            EXPECT_NEAR(v.toDouble(), e.value.toDouble(), 1e-12 * std::max(1.0, std::abs(e.value.toDouble())));
        else
            EXPECT_EQ(v, e.value);
    }
    // Index 1 has to reach the second worksheet, so the index counts worksheets and passes over
    // the chart sheet.
    const Sheet second = book.sheet(1);
    EXPECT_EQ(second.cellText(0, 0), QStringLiteral("x"));
    EXPECT_EQ(second.rowCount(), 1);
}

// Processor time of this thread in ms: what the reading costs, whatever else
// the machine runs at the same time.
double threadMs()
{
    // The clock counts the calling thread alone, so work handed to another thread would not show
    // in the result. Only the difference between two calls means anything.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// ---------------------------------------------------------------------------
// .xlsx fixtures written with libxlsxwriter.

void writeXlsxFixture(const QString &path, bool inlineStrings)
{
    // The braces zero all the options, so those not set below stay off. In constant-memory mode
    // libxlsxwriter writes a row out once a later one begins, so the cells below must be written
    // in rising row order; a cell added to an earlier row afterwards would be lost.
    lxw_workbook_options options{};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE; // inline strings instead of the shared table
    lxw_workbook *wb = workbook_new_opt(path.toUtf8().constData(), &options);
    ASSERT_NE(wb, nullptr);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "人员信息");
    // Makes a format in the workbook, which owns it: workbook_close() frees it, so nothing here
    // does.
    auto fmt = [wb](const char *code) {
        lxw_format *f = workbook_add_format(wb);
        format_set_num_format(f, code);
        return f;
    };
    lxw_format *ymd = fmt("yyyy-mm-dd");
    lxw_format *builtinDate = workbook_add_format(wb);
    // Sets a built-in format by number alone. The file then holds no format code for it, and the
    // reader must know by itself that 14 is a date.
    format_set_num_format_index(builtinDate, 14);
    // The Chinese characters are quoted literals in the code; only the letters outside the quotes
    // make it a date.
    lxw_format *chineseDate = fmt("yyyy\"年\"m\"月\"d\"日\"");
    lxw_format *dateTime = fmt("yyyy-mm-dd hh:mm");
    lxw_format *time = fmt("h:mm");
    lxw_format *red = fmt("[Red]0.00");
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    // Without a time the result is midnight, which gives a whole day number, and the reader is
    // expected to return a plain QDate for it. The seconds are always 0.
    auto date = [](int y, int m, int d, int h = 0, int min = 0) {
        lxw_datetime dt{y, m, d, h, min, 0};
        return dt;
    };

    const char *titles[] = {"人员编号", "人员姓名", "数量", "单价", "日期", "金额", "备注"};
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), titles[c], nullptr);
    worksheet_write_string(ws, 1, 0, "001", nullptr);
    worksheet_write_string(ws, 1, 1, "张三", nullptr);
    worksheet_write_number(ws, 1, 2, 12, nullptr);
    worksheet_write_number(ws, 1, 3, 2.5, nullptr);
    lxw_datetime d1 = date(2024, 3, 5);
    worksheet_write_datetime(ws, 1, 4, &d1, ymd);
    // libxlsxwriter calculates nothing, so the result is handed over with the formula: 12 * 2.5 =
    // 30. The reader is expected to return this stored result, never the formula.
    worksheet_write_formula_num(ws, 1, 5, "=C2*D2", nullptr, 30);
    worksheet_write_boolean(ws, 1, 6, 1, nullptr);
    worksheet_write_string(ws, 2, 0, "002", nullptr);
    worksheet_write_string(ws, 2, 1, "李四", nullptr);
    worksheet_write_number(ws, 2, 2, -3, nullptr);
    worksheet_write_number(ws, 2, 3, 0.1 + 0.2, nullptr);
    lxw_datetime d2 = date(2024, 2, 29);
    worksheet_write_datetime(ws, 2, 4, &d2, builtinDate);
    worksheet_write_formula_str(ws, 2, 5, "=A3&B3", nullptr, "002李四");
    lxw_datetime d3 = date(2024, 3, 5, 13, 30);
    worksheet_write_datetime(ws, 2, 6, &d3, dateTime);
    // Row 4 stays empty but formatted, as rows often are.
    worksheet_write_blank(ws, 3, 1, bold);
    worksheet_write_string(ws, 4, 0, "003", nullptr);
    worksheet_write_string(ws, 4, 1, " 王五 ", nullptr);
    worksheet_write_number(ws, 4, 2, 6901234567890.0, nullptr);
    worksheet_write_number(ws, 4, 3, 1234.5678, nullptr);
    lxw_datetime d4 = date(2023, 12, 31);
    worksheet_write_datetime(ws, 4, 4, &d4, chineseDate);
    // The error's text is passed as the formula's stored result, and the reader has to give it
    // back as plain text.
    worksheet_write_formula_str(ws, 4, 5, "=1/0", nullptr, "#DIV/0!");
    // A time is a fraction of a day: 8 h 15 min is 495 of 1440 minutes, or 0.34375, and must read
    // as 08:15:00.
    worksheet_write_number(ws, 4, 6, (8 * 60 + 15) / 1440.0, time);
    // The format has a d only inside the bracketed colour. If that letter counted, 45000 would
    // come back as a day in March 2023 instead of a number.
    worksheet_write_number(ws, 4, 7, 45000, red);
    worksheet_write_string(ws, 5, 0, "记录数", nullptr);
    worksheet_write_number(ws, 5, 2, 3, nullptr);
    worksheet_write_blank(ws, 9, 12, bold); // formatting only: not part of the used cells

    // A chart sheet between the two worksheets is no worksheet.
    lxw_chart *chart = workbook_add_chart(wb, LXW_CHART_COLUMN);
    chart_add_series(chart, nullptr, "='人员信息'!$C$2:$C$3");
    lxw_chartsheet *cs = workbook_add_chartsheet(wb, "图表");
    chartsheet_set_chart(cs, chart);
    lxw_worksheet *second = workbook_add_worksheet(wb, "第二页");
    worksheet_write_string(second, 0, 0, "x", nullptr);
    // The file is complete only after this call, which also frees the workbook with its sheets and
    // formats; none of the pointers above may be used afterwards.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// Truncating lets a test write the same path twice, as the checksum test does. The file is closed
// when f goes out of scope, so it can be read once this returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A package assembled part by part, stored uncompressed, for what
// libxlsxwriter never writes.
void writePackage(const QString &path, const std::map<QString, QByteArray> &parts)
{
    // body gathers each part's local header and bytes, dir the matching directory records. The
    // file is body, then dir, then the end record, which gives the directory's size and its
    // offset; that offset is body.size(), since the directory follows straight after.
    QByteArray body, dir;
    // These copy the machine's own byte order. ZIP numbers are little-endian, so the packages come
    // out right on a little-endian machine only.
    auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    for (const auto &[name, bytes] : parts) {
        const QByteArray n = name.toUtf8();
        // The checksum covers the bytes as stored, which are also the unpacked bytes. Changing one
        // of them in the finished file therefore leaves a package that is whole in form but fails
        // its CRC.
        const quint32 crc = crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()));
        // The 26 bytes that a local header and a directory record have in common: version, flags,
        // method, time, date, CRC, both sizes, name length and extra length. Flag 0x0800 marks the
        // name as UTF-8, method 0 means stored, so the two sizes are equal, and the date 0x21 is 1
        // January 1980, the earliest ZIP can hold.
        const QByteArray common = u16(20) + u16(0x0800) + u16(0) + u16(0) + u16(0x21) + u32(crc) + u32(quint32(bytes.size()))
                                  + u32(quint32(bytes.size())) + u16(quint16(n.size())) + u16(0);
        // The offset in this record is body.size() before the part is added, so this line must
        // come before the next. The first part is at 0; a following one starts after 30 bytes of
        // header, the name and the data of the one before.
        dir += u32(0x02014b50) + u16(20) + common + u16(0) + u16(0) + u16(0) + u32(0) + u32(quint32(body.size())) + n;
        body += u32(0x04034b50) + common + n + bytes;
    }
    // The end record holds the count twice, for this disk and for the whole archive. The map keeps
    // the names unique, so no part can be listed twice.
    const quint16 count = quint16(parts.size());
    writeFile(path, body + dir + u32(0x06054b50) + u16(0) + u16(0) + u16(count) + u16(count) + u32(quint32(dir.size()))
                        + u32(quint32(body.size())) + u16(0));
}

// The entry point of a package: it leads from the root to xl/workbook.xml. Packages that carry it
// have to provide a part of that name, even if, as in one damaged case, it is no workbook.
const QByteArray kRootRels = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";

// The smallest package the reader opens. The path runs from the root relationships to the
// workbook, from its rId1 to the target in the workbook's relationships, and from there, relative
// to xl/, to the sheet. It has neither styles nor shared strings, so numbers are plain and a cell
// with t="s" points at nothing. Callers pass worksheet XML without a namespace, and the tests that
// read such sheets rely on the reader taking it.
std::map<QString, QByteArray> minimalPackage(const QByteArray &sheetXml)
{
    return {
        {"_rels/.rels", kRootRels},
        {"xl/workbook.xml", R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
</Relationships>)"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
}

using qvtest::compoundFile;

// A file that cannot be opened gives an empty array, so the tests check the size, or find their
// text in the bytes, before they cut or change anything.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens a workbook and its first sheet; the error of whichever failed.
QString firstSheetError(const QString &path)
{
    // An empty result means that both steps worked. The sheet is asked for as well because some
    // damage, such as a bad cell reference, lies in the sheet's own part, and the tests do not
    // care which of the two steps reports it.
    QString error;
    const Workbook book = Workbook::open(path, &error);
    if (!book.isOpen())
        return error;
    const Sheet sheet = book.sheet(0, &error);
    return sheet.isNull() ? error : QString();
}

// ---------------------------------------------------------------------------

TEST(XlsxReader, ReadsCellsAsShownWithSharedOrInlineStrings)
{
    const QString dir = qvtest::tempDir();
    for (const bool inlineStrings : {false, true}) {
        SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
        const QString path = dir + (inlineStrings ? "/inline.xlsx" : "/shared.xlsx");
        writeXlsxFixture(path, inlineStrings);
        // Starts with a text so that the check below proves a successful open() clears the error
        // instead of leaving the caller's old one.
        QString error = "stale";
        const Workbook book = Workbook::open(path, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        expectFixture(book);
    }
}

TEST(XlsxReader, PackageDetails)
{
    // What other writers put in packages: absolute targets, rows and cells
    // without references, rich and phonetic runs, escaped characters, ISO
    // dates, the 1904 date system, styles of cell styles beside cell formats,
    // byte order marks and UTF-16 parts.
    const QString path = qvtest::tempDir() + "/details.xlsx";
    // Gives the text as UTF-16 with a little-endian byte order mark in front. The size is doubled
    // because QString counts 16-bit units, not bytes.
    const auto utf16 = [](const char *xml) {
        const QString text = QString::fromUtf8(xml);
        return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    };
    // A cell's s attribute is an index into cellXfs: 1 is [Red]0.00, 2 is yyyy/m/d, 3 is built-in
    // date 14 and 4 is built-in time 20. The one entry in cellStyleXfs must stay out of that
    // count. If it were included, each index would be off by one, and the 0 with s="2" would get
    // the number format [Red]0.00 instead of the date format.
    writePackage(path, {
        {"_rels/.rels", kRootRels},
        {"xl/workbook.xml", R"(<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<x:workbookPr date1904="1"/><x:sheets>
<x:sheet name="明细" sheetId="3" r:id="rId7"/><x:sheet name="丢失" sheetId="4" r:id="rId8"/>
</x:sheets></x:workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/sheets/a.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheets/missing.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
<Relationship Id="rId10" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="../xl/styles.xml"/>
</Relationships>)"},
        {"xl/strings.xml", "\xEF\xBB\xBF" R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>plain</t></si>
<si><r><rPr><b/></rPr><t>粗体</t></r><r><t xml:space="preserve"> 与普通</t></r><rPh sb="0" eb="1"><t>ふりがな</t></rPh></si>
<si><t>line_x000D__x000A_two_x005F_x0041_</t></si>
</sst>)"},
        {"xl/styles.xml", R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="2"><numFmt numFmtId="164" formatCode="[Red]0.00"/><numFmt numFmtId="165" formatCode="yyyy/m/d"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="14"/><xf numFmtId="20"/></cellXfs>
</styleSheet>)"},
        {"xl/sheets/a.xml", utf16(R"(<?xml version="1.0" encoding="UTF-16"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row><c t="s"><v>0</v></c><c t="s"><v>1</v></c><c t="s"><v>2</v></c></row>
<row><c s="1"><v>7</v></c><c s="2"><v>0</v></c><c s="3"><v>44990</v></c><c s="4"><v>0.75</v></c><c s="0"><v>1E-3</v></c></row>
<row r="5"><c r="B5" t="d"><v>2024-03-05T00:00:00</v></c><c t="d"><v>2024-03-05T08:30:00</v></c><c t="e"><v>#N/A</v></c>
<c t="b"><v>0</v></c><c t="inlineStr"><is><t>内联 &amp; &#x4E2D;</t></is></c><c r="Z5" s="1"/></row>
</sheetData></worksheet>)")},
    });
    QString error;
    const Workbook book = Workbook::open(path, &error);
    ASSERT_TRUE(book.isOpen()) << error.toStdString();
    // Both names come from the workbook part. The second is listed although the part it leads to
    // is not in the package.
    EXPECT_EQ(book.sheetNames(), QStringList({"明细", "丢失"}));
    const Sheet sheet = book.sheet(0, &error);
    ASSERT_FALSE(sheet.isNull()) << error.toStdString();
    // The first two rows have no number and count on from the start; the third says r="5", so rows
    // 2 and 3 are empty and the count is 5.
    EXPECT_EQ(sheet.rowCount(), 5);
    // In the last row the cells without a reference follow B5 and end at F, index 5. Z5 has a
    // style but no value and does not widen the sheet to 26 columns.
    EXPECT_EQ(sheet.columnCount(), 6);
    // The phonetic run is left out of the rich text. In the third string _x000D_ and _x000A_
    // become line-break characters, while _x005F_ becomes an underscore; the _x0041_ this leaves
    // must not be decoded again into A. An ISO date at midnight gives a QDate, one with a time a
    // QDateTime.
    const std::vector<Expect> cells = {
        {0, 0, "plain", QString("plain")},
        {0, 1, "粗体 与普通", QString("粗体 与普通")},
        {0, 2, "line\r\ntwo_x0041_", QString("line\r\ntwo_x0041_")},
        {1, 0, "7", 7.0},
        {1, 1, "1904-01-01", QDate(1904, 1, 1)},
        {1, 2, "2027-03-06", QDate(2027, 3, 6)}, // 44990 days after 1904-01-01
        {1, 3, "18:00:00", QTime(18, 0)},
        {1, 4, "0.001", 0.001},
        {2, 0, "", QVariant()},
        {4, 1, "2024-03-05", QDate(2024, 3, 5)},
        {4, 2, "2024-03-05 08:30:00", QDateTime(QDate(2024, 3, 5), QTime(8, 30), Qt::UTC)},
        {4, 3, "#N/A", QString("#N/A")},
        {4, 4, "FALSE", false},
        {4, 5, "内联 & 中", QString("内联 & 中")},
        {4, 25, "", QVariant()},
    };
    for (const Expect &e : cells) {
        SCOPED_TRACE(testing::Message() << "row " << e.row << " col " << e.col);
        EXPECT_EQ(sheet.cellText(e.row, e.col), e.text);
        EXPECT_EQ(sheet.cellValue(e.row, e.col), e.value);
    }
    // Opening the workbook did not fail over the lost part; only asking for that sheet does, and
    // the message names it.
    EXPECT_TRUE(book.sheet(1, &error).isNull());
    EXPECT_EQ(error, QStringLiteral("无法打开Excel文件:找不到工作表“丢失”"));
    // An index past the last sheet gives a null sheet and a message that counts from 1, so index 2
    // is reported as the third sheet.
    EXPECT_TRUE(book.sheet(2, &error).isNull());
    EXPECT_EQ(error, QStringLiteral("无法打开Excel文件:找不到第3个工作表"));
}

TEST(XlsxReader, DamagedFilesGiveTheMessage)
{
    const QString dir = qvtest::tempDir();
    const QString good = dir + "/good.xlsx";
    // One good file supplies the bytes for the truncated and tail cases below.
    writeXlsxFixture(good, false);
    const QByteArray bytes = readFile(good);
    ASSERT_GT(bytes.size(), 1000);

    // A package whose sheet data fails its checksum: the part is stored, so a
    // changed byte is caught by the CRC, not by the inflater.
    const QString crc = dir + "/crc.xlsx";
    writePackage(crc, minimalPackage(R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>)"));
    QByteArray crcBytes = readFile(crc);
    const qsizetype at = crcBytes.indexOf("<v>1</v>");
    // Guards the write below: indexOf() gives -1 when the text is not found. It can be found at
    // all because the part is stored unpacked.
    ASSERT_GT(at, 0);
    // Three bytes past the start of the v tag is the digit. Replacing it with another digit keeps
    // the XML well formed and every offset right, so without a CRC check the cell would quietly
    // read as 2.
    crcBytes[at + 3] = '2';
    writeFile(crc, crcBytes);

    // The c element is never closed, so the XML itself is broken although the package is sound.
    const QString badXml = dir + "/badxml.xlsx";
    writePackage(badXml, minimalPackage(R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></row></sheetData></worksheet>)"));
    // The XML is well formed here, but the reference has its digits before its letters.
    const QString badRef = dir + "/badref.xlsx";
    writePackage(badRef, minimalPackage(R"(<worksheet><sheetData><row r="1"><c r="1A"><v>1</v></c></row></sheetData></worksheet>)"));
    // The cell asks for shared string 5 in a package without a string table. That has to fail as
    // damage, not give an empty cell.
    const QString badIndex = dir + "/badindex.xlsx";
    writePackage(badIndex, minimalPackage(R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>5</v></c></row></sheetData></worksheet>)"));
    // The relationships lead to a part that exists, but its root element is not a workbook.
    const QString notWorkbook = dir + "/document.xlsx";
    writePackage(notWorkbook, {{"_rels/.rels", kRootRels}, {"xl/workbook.xml", "<document/>"}});
    // A valid ZIP archive with nothing in it that leads to a workbook.
    const QString noWorkbook = dir + "/nobook.xlsx";
    writePackage(noWorkbook, {{"readme.txt", "hello"}});

    // A ZIP file has its directory at the end. The first half therefore loses the directory, while
    // the second half keeps the directory but its offsets no longer match the data.
    const std::vector<std::pair<QString, QByteArray>> written = {
        {"truncated.xlsx", bytes.left(bytes.size() / 2)},
        {"tail.xlsx", bytes.mid(bytes.size() / 2)},
        {"empty.xlsx", QByteArray()},
        {"text.xlsx", "人员编号,人员姓名\n001,张三\n"},
        {"random.xlsx", QByteArray(4096, '\x5A')},
    };
    for (const auto &[name, data] : written)
        writeFile(dir + "/" + name, data);

    QStringList paths = {crc, badXml, badRef, badIndex, notWorkbook, noWorkbook};
    for (const auto &w : written)
        paths << dir + "/" + w.first;
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(firstSheetError(path), kDamaged);
    }
}

TEST(WorkbookReader, RefusesWhatItCannotOpen)
{
    const QString dir = qvtest::tempDir();
    writeFile(dir + "/data.csv", "a,b\n");
    writeFile(dir + "/noext", "a,b\n");
    // A compound file with an EncryptedPackage stream is how Excel saves a workbook that has an
    // opening password. It must be recognised under both extensions and give the password message
    // instead of the one for damage.
    writeFile(dir + "/locked.xlsx", compoundFile("EncryptedPackage", QByteArray(5000, '\x11')));
    writeFile(dir + "/locked.xls", compoundFile("EncryptedPackage", QByteArray(5000, '\x11')));
    // The same container without a workbook in it: the reader must look at the streams, since the
    // container alone does not make an Excel file.
    writeFile(dir + "/word.xls", compoundFile("WordDocument", QByteArray(5000, '\x11')));
    // A missing file with a right extension is told apart from a wrong kind of path. The directory
    // does exist, and it gets the message about the format.
    const std::vector<std::pair<QString, QString>> cases = {
        {dir + "/missing.xlsx", "无法打开Excel文件:文件不存在"},
        {dir + "/missing.xls", "无法打开Excel文件:文件不存在"},
        {dir, "无法打开Excel文件:只能打开.xls或.xlsx格式的文件"},
        {dir + "/data.csv", "无法打开Excel文件:只能打开.xls或.xlsx格式的文件"},
        {dir + "/noext", "无法打开Excel文件:只能打开.xls或.xlsx格式的文件"},
        {dir + "/locked.xlsx", kPassword},
        {dir + "/locked.xls", kPassword},
        {dir + "/word.xls", kDamaged},
    };
    for (const auto &[path, message] : cases) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        const Workbook book = Workbook::open(path, &error);
        EXPECT_FALSE(book.isOpen());
        EXPECT_EQ(error, message);
        // A workbook that failed to open can still be asked: it lists no names and gives a null
        // sheet.
        EXPECT_TRUE(book.sheetNames().isEmpty());
        EXPECT_TRUE(book.sheet(0, &error).isNull());
    }
    EXPECT_FALSE(Workbook::open(dir + "/missing.xlsx", nullptr).isOpen()); // no error wanted
}

TEST(XlsxReader, TenThousandRowsReadQuickly)
{
    const QString path = qvtest::tempDir() + "/large.xlsx";
    lxw_workbook_options options{};
    // Rows are written out as they are finished, so the loop below has to go through them in
    // order.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    const char *titles[] = {"商品编号", "商品名称", "单位", "数量", "单价", "备注"};
    for (int c = 0; c < 6; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), titles[c], nullptr);
    for (int r = 1; r <= 10000; ++r) {
        // Pads to five digits, so row 1 is SP00001 and row 10000 is SP10000. The temporary byte
        // array lives until the call returns, which is long enough for the library to take the
        // text.
        worksheet_write_string(ws, lxw_row_t(r), 0, QStringLiteral("SP%1").arg(r, 5, 10, QChar(u'0')).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 1, QStringLiteral("商品%1").arg(r).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 2, "个", nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 3, r, nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 4, r / 4.0, nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 5, "备注", nullptr);
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    // The clock starts after the file is written, so only the opening, the reading and the making
    // of the texts count towards the limit.
    const double start = threadMs();
    QString error;
    // The Workbook is a temporary and is gone after this statement. The Sheet has to keep working
    // without it.
    const Sheet sheet = Workbook::open(path, &error).sheet(0, &error);
    ASSERT_FALSE(sheet.isNull()) << error.toStdString();
    qsizetype chars = 0;
    // Asks for each cell's text, so that the limit covers what a full pass over the sheet costs.
    // Adding up the lengths puts the results to use.
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (int c = 0; c < sheet.columnCount(); ++c)
            chars += sheet.cellText(r, c).size();
    EXPECT_LT(threadMs() - start, 1000);
    EXPECT_GT(chars, 0);
    EXPECT_EQ(sheet.rowCount(), 10001);
    EXPECT_EQ(sheet.columnCount(), 6);
    EXPECT_EQ(sheet.cellText(10000, 0), QStringLiteral("SP10000"));
    // Row index 9999 holds r = 9999, and 9999 / 4 = 2499.75.
    EXPECT_EQ(sheet.cellText(9999, 4), QStringLiteral("2499.75"));
}

// ---------------------------------------------------------------------------
// What a crafted workbook can make the reader hold (support/crafted_workbooks.h):
// each is refused with its reason, or read, within seconds of work (not
// minutes: the exact figures are bench_workbook's) and a bounded peak; the
// format's own limits themselves still read.

TEST(WorkbookBounds, CraftedWorkbooksAreRefusedQuicklyWithinBoundedMemory)
{
    // The reason functions return the text without this prefix, which open() and sheet() put in
    // front. The whole messages are spelled out below because they name the limits: changing a
    // limit means changing the text here as well.
    const QString prefix = QStringLiteral("无法打开Excel文件:");
    EXPECT_EQ(prefix + qv::xlread::reasonTooLarge(),
              QStringLiteral("无法打开Excel文件:文件内容太多,读入时要占用超过512 MB的内存,请把数据分成几个较小的文件再导入"));
    EXPECT_EQ(prefix + qv::xlread::reasonUnpacksTooFar(),
              QStringLiteral("无法打开Excel文件:文件中的内容解开后超过了文件本身的200倍,不是正常的Excel文件"));
    EXPECT_EQ(prefix + qv::xlread::reasonTextTooLong(), QStringLiteral("无法打开Excel文件:单元格中的文字超过了32767个字符"));
    EXPECT_EQ(prefix + qv::xlread::reasonTooManyRows(), QStringLiteral("无法打开Excel文件:工作表超过了1048576行"));

    // Each workbook in turn is written to this one path, whatever its contents, and removed at the
    // end of its round.
    const QString path = qvtest::tempDir() + QStringLiteral("/book.xls");
    for (const qvtest::CraftedWorkbook &c : qvtest::craftedWorkbooks()) {
        SCOPED_TRACE(c.name);
        c.write(path);
        qvtest::PeakMemory peak;
        // The peak is reset only after the file is written, so that the memory used to build it is
        // not charged to the reader.
        ASSERT_TRUE(peak.reset());
        const double start = threadMs();
        QString error;
        // Declared outside the block because the sheet is gone by the time the count is compared.
        int rows = 0;
        {
            // The inner block destroys the sheet and the workbook before the clock is read again,
            // so the time includes freeing what they held. A workbook refused by open() leaves a
            // default Sheet, which can still be asked for its row count.
            const Workbook book = Workbook::open(path, &error);
            const Sheet first = book.isOpen() ? book.sheet(0, &error) : Sheet();
            rows = first.rowCount();
        }
        const double ms = threadMs() - start;
        // The error is compared for each workbook, so one that is meant to read must also leave
        // the expected text, not just give the right number of rows.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(rows, c.rows);
        EXPECT_LT(peak.growthMb(), qvtest::peakBoundMb(c.peakMb));
        EXPECT_LT(ms, qvtest::workBoundMs(30000)) << "a refusal comes within seconds of work, not after minutes";
        QFile::remove(path);
    }
}

// A goods catalogue of 30 000 rows and 22 columns, a different short text in
// every cell, reads in either format: what the reader holds at once bounds it,
// not what passes through. The files are assembled here (inline strings in an
// .xlsx package stored unpacked, LABEL records in an .xls) to keep the test fast.
TEST(WorkbookBounds, ACatalogueOfThirtyThousandRowsReads)
{
    // The header row is not included, so the files hold rows + 1 rows.
    const int rows = 30000, cols = 22;
    // Since a column number is below 64, r * 64 + c is different for each cell. In base 36 row 1,
    // column 0 gives 64, written 1s, and the largest value, 1920021, needs five characters.
    const auto text = [](int r, int c) { return QByteArray::number(qint64(r) * 64 + c, 36); };
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the records are written as the machine holds them");
    const QString dir = qvtest::tempDir();

    QByteArray sheetXml = "<worksheet><sheetData>";
    // A cell takes 37 characters of markup and at most 5 of text, so 48 leaves room for the row
    // tags too and the buffer need not grow in the loop.
    sheetXml.reserve(qsizetype(rows + 1) * cols * 48);
    // BIFF8: the globals (BOF, the one BOUNDSHEET, EOF), then the sheet's BOF, LABELs, EOF
    const auto bof = [](quint16 kind) {
        QByteArray b(16, '\0');
        qToLittleEndian<quint16>(0x0600, b.data());
        qToLittleEndian<quint16>(kind, b.data() + 2);
        return qvtest::biffRecord(0x0809, b);
    };
    // Six zero bytes in front of the name: four for the sheet's offset, filled in below, and two
    // for its visibility and type.
    QByteArray boundSheet(6, '\0');
    // The length is given because the text contains a zero byte, at which a plain conversion from
    // the literal would stop.
    boundSheet += QByteArray("\x06\x00Sheet1", 8); // a short string: six Latin-1 characters
    QByteArray stream = bof(0x0005) + qvtest::biffRecord(0x0085, boundSheet) + qvtest::biffRecord(0x000A, {});
    // The BOF record takes 4 + 16 = 20 bytes and the next record's header 4 more, so the offset
    // field is at 24. The stream is 20 + 18 + 4 = 42 bytes long here, which is where the sheet's
    // BOF will start; the size must be taken before that record is added.
    qToLittleEndian<quint32>(quint32(stream.size()), stream.data() + 20 + 4); // BOUNDSHEET's offset: the sheet's BOF
    stream += bof(0x0010);
    stream.reserve(stream.size() + qsizetype(rows + 1) * cols * 24);
    for (int r = 0; r <= rows; ++r) {
        sheetXml += "<row>";
        for (int c = 0; c < cols; ++c) {
            // Row 0 holds the titles T1 to T22; the other rows hold the computed texts.
            const QByteArray t = r == 0 ? "T" + QByteArray::number(c + 1) : text(r, c);
            sheetXml.append("<c t=\"inlineStr\"><is><t>").append(t).append("</t></is></c>");
            // LABEL: row, column, format, the text's count, its flags (Latin-1) and characters
            const quint16 label[] = {0x0204, quint16(9 + t.size()), quint16(r), quint16(c), 0, quint16(t.size())};
            stream.append(reinterpret_cast<const char *>(label), sizeof label).append('\0').append(t);
        }
        sheetXml += "</row>";
    }
    sheetXml += "</sheetData></worksheet>";
    stream += qvtest::biffRecord(0x000A, {});
    // Both files come from the same loop and hold the same cells, so one set of checks fits both.
    writePackage(dir + "/catalogue.xlsx", minimalPackage(sheetXml));
    qvtest::writeBytes(dir + "/catalogue.xls", qvtest::compoundFile("Workbook", stream));

    for (const char *name : {"catalogue.xlsx", "catalogue.xls"}) {
        SCOPED_TRACE(name);
        QString error;
        const Sheet sheet = Workbook::open(dir + "/" + name, &error).sheet(0, &error);
        // Reports the failure and goes on, where an ASSERT would end the test before the other
        // format had been tried.
        if (sheet.isNull()) {
            ADD_FAILURE() << error.toStdString();
            continue;
        }
        EXPECT_EQ(sheet.rowCount(), rows + 1);
        EXPECT_EQ(sheet.columnCount(), cols);
        EXPECT_EQ(sheet.cellText(0, 21), QStringLiteral("T22"));
        // The first data row, one in the middle and the last, each at both edges and inside: a
        // slip in counting rows or columns would show up in at least one of them.
        for (const int r : {1, 12345, rows})
            for (const int c : {0, 7, 21})
                EXPECT_EQ(sheet.cellText(r, c), QString::fromLatin1(text(r, c))) << r << "," << c;
    }
}

// The cells a walk over the used cells meets: one far cell is one step.
TEST(WorkbookBounds, UsedCellsAreWalkedWithoutTheEmptySheet)
{
    // Three used cells, the last at the far corner of the largest sheet the format allows: XFD is
    // column 16384 and the row is 1048576. Going through all the cells between them would be some
    // 17 thousand million steps.
    const QString path = qvtest::tempDir() + "/used.xlsx";
    writePackage(path, minimalPackage(R"(<worksheet><sheetData>
<row r="3"><c r="B3"><v>1</v></c><c r="E3" t="inlineStr"><is><t>x</t></is></c></row>
<row r="1048576"><c r="XFD1048576"><v>2</v></c></row></sheetData></worksheet>)"));
    QString error;
    const Sheet sheet = Workbook::open(path, &error).sheet(0, &error);
    ASSERT_FALSE(sheet.isNull()) << error.toStdString();
    EXPECT_EQ(sheet.rowCount(), 1048576);
    EXPECT_EQ(sheet.columnCount(), 16384);
    // nextUsedRow() gives the first used row at or after its argument, so a used row gives itself:
    // 0 and 2 both lead to row 2.
    EXPECT_EQ(sheet.nextUsedRow(0), 2);
    EXPECT_EQ(sheet.nextUsedRow(2), 2);
    EXPECT_EQ(sheet.nextUsedRow(3), 1048575);
    // Past the last used row the answer is the row count, which lets a loop end with the usual
    // comparison against rowCount().
    EXPECT_EQ(sheet.nextUsedRow(1048576), 1048576);
    // The columns come in rising order: B is 1 and E is 4, and the empty cells between them are
    // not listed.
    EXPECT_EQ(sheet.usedColumns(2), (std::vector<int>{1, 4}));
    EXPECT_EQ(sheet.usedColumns(1048575), (std::vector<int>{16383}));
    // A row without cells, a negative row and a sheet that was never read each give an empty list,
    // so a caller need not test for them first.
    EXPECT_TRUE(sheet.usedColumns(0).empty());
    EXPECT_TRUE(sheet.usedColumns(-1).empty());
    EXPECT_TRUE(Sheet().usedColumns(0).empty());
}

// A read asks its stop between rows (qv::ReadStop): a read let run asks at
// every row; once the stop says yes the read ends there, never asking again,
// and sheet() fails with the stopped reason, what it read let go; a stop
// asked for before the read refuses open() itself. Both formats.
TEST(WorkbookReader, AStopEndsTheReadAtTheNextRow)
{
    // Far more rows than the 100 questions allowed below, so the stop falls in the middle of the
    // data and not at its end.
    const int rows = 3000;
    const QString dir = qvtest::tempDir();
    QByteArray sheetXml = "<worksheet><sheetData>";
    QByteArray bof(16, '\0');
    qToLittleEndian<quint16>(0x0600, bof.data());
    qToLittleEndian<quint16>(0x0005, bof.data() + 2);
    QByteArray boundSheet(6, '\0');
    boundSheet += QByteArray("\x06\x00Sheet1", 8);
    QByteArray stream = qvtest::biffRecord(0x0809, bof) + qvtest::biffRecord(0x0085, boundSheet)
                        + qvtest::biffRecord(0x000A, {});
    // The same layout as in the catalogue test: the offset field is at byte 24, and the stream's
    // present size is where the sheet's BOF begins.
    qToLittleEndian<quint32>(quint32(stream.size()), stream.data() + 20 + 4); // BOUNDSHEET's offset: the sheet's BOF
    // The same array serves again for the sheet's BOF; only the kind changes, and the globals'
    // record has already been made from the old contents.
    qToLittleEndian<quint16>(0x0010, bof.data() + 2);
    stream += qvtest::biffRecord(0x0809, bof);
    for (int r = 0; r < rows; ++r) {
        sheetXml += "<row>";
        for (int c = 0; c < 3; ++c) {
            sheetXml += "<c><v>" + QByteArray::number(r * 3 + c) + "</v></c>";
            // Two bytes each for row, column and format and eight for the double make 14. The
            // format stays 0.
            QByteArray number(14, '\0'); // NUMBER: row, column, format, the value
            qToLittleEndian<quint16>(quint16(r), number.data());
            qToLittleEndian<quint16>(quint16(c), number.data() + 2);
            qToLittleEndian<double>(double(r * 3 + c), number.data() + 6);
            stream += qvtest::biffRecord(0x0203, number);
        }
        sheetXml += "</row>";
    }
    sheetXml += "</sheetData></worksheet>";
    stream += qvtest::biffRecord(0x000A, {});
    writePackage(dir + "/rows.xlsx", minimalPackage(sheetXml));
    qvtest::writeBytes(dir + "/rows.xls", qvtest::compoundFile("Workbook", stream));
    const QString stopped = QStringLiteral("无法打开Excel文件:") + qv::xlread::reasonStopped();

    for (const char *name : {"rows.xlsx", "rows.xls"}) {
        SCOPED_TRACE(name);
        const QString path = dir + "/" + name;
        // The stop is given to open() but is asked again while sheet() reads. The flag keeps the
        // questions of open() out of the count, since the test is about the rows.
        bool reading = false; // the sheet's read, after open()
        int asked = 0;
        QString error;
        {
            // The stop captures these locals by reference and the workbook goes on using it, so
            // they are declared outside the block and outlive the workbook.
            const Workbook book = Workbook::open(path, &error, [&] {
                asked += reading ? 1 : 0;
                return false;
            });
            reading = true;
            const Sheet sheet = book.sheet(0, &error);
            ASSERT_FALSE(sheet.isNull()) << error.toStdString();
            EXPECT_EQ(sheet.rowCount(), rows);
            // The cells count on from 0, three to a row: the last one is 2999 * 3 + 2 = 8999.
            EXPECT_EQ(sheet.cellText(rows - 1, 2), QString::number(rows * 3 - 1));
            EXPECT_GE(asked, rows) << "asked at every row";
        }
        reading = false;
        asked = 0;
        {
            // While reading is false the && keeps asked from rising, so open() runs through.
            // During the sheet's read the hundredth question is the first one answered with yes.
            const Workbook book = Workbook::open(path, &error, [&] { return reading && ++asked >= 100; });
            ASSERT_TRUE(book.isOpen()) << error.toStdString();
            reading = true;
            EXPECT_TRUE(book.sheet(0, &error).isNull());
            EXPECT_EQ(error, stopped);
            // Exactly 100: a larger count would mean that the reader asked again after the yes, a
            // smaller one that it ended before it.
            EXPECT_EQ(asked, 100) << "the read went on after its stop said yes";
        }
        // A stop that says yes from the start must refuse open() itself, with the same message as
        // a read that was cut short.
        EXPECT_FALSE(Workbook::open(path, &error, [] { return true; }).isOpen());
        EXPECT_EQ(error, stopped);
    }
}

// ---------------------------------------------------------------------------
// .xls fixtures, made once per run with Debian's python3-xlwt. xlwt stores no
// formula results; the script stores them as Excel saves them.

const char *kXlwtScript = R"PY(
import sys, struct, datetime, xlwt
from xlwt import BIFFRecords, Cell

out = sys.argv[1]
results = {}
def formula_biff(self):
    rpn = self.frmla.rpn()
    res = results.get((self.rowx, self.colx))
    tail = b''
    if isinstance(res, str):
        raw = b'\x00' * 6 + b'\xff\xff'
        data = res.encode('utf-16-le')
        tail = struct.pack('<2H', 0x0207, 3 + len(data)) + struct.pack('<HB', len(res), 1) + data
    else:
        raw = struct.pack('<d', res)
    body = struct.pack('<3H', self.rowx, self.colx, self.xf_idx) + raw + struct.pack('<HL', 0, 0) + rpn
    return struct.pack('<2H', 0x0006, len(body)) + body + tail
Cell.FormulaCell.get_biff_data = formula_biff

def fixture(path):
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('人员信息')
    ymd = xlwt.easyxf(num_format_str='yyyy-mm-dd')
    for c, t in enumerate(['人员编号', '人员姓名', '数量', '单价', '日期', '金额', '备注']):
        ws.write(0, c, t)
    ws.write(1, 0, '001'); ws.write(1, 1, '张三'); ws.write(1, 2, 12); ws.write(1, 3, 2.5)
    ws.write(1, 4, datetime.date(2024, 3, 5), ymd)
    ws.write(1, 5, xlwt.Formula('C2*D2')); results[(1, 5)] = 30.0
    ws.write(1, 6, True)
    ws.write(2, 0, '002'); ws.write(2, 1, '李四'); ws.write(2, 2, -3); ws.write(2, 3, 0.1 + 0.2)
    ws.write(2, 4, datetime.date(2024, 2, 29), xlwt.easyxf(num_format_str='M/D/YY'))
    ws.write(2, 5, xlwt.Formula('A3&B3')); results[(2, 5)] = '002李四'
    ws.write(2, 6, datetime.datetime(2024, 3, 5, 13, 30), xlwt.easyxf(num_format_str='yyyy-mm-dd hh:mm'))
    ws.write(4, 0, '003'); ws.write(4, 1, ' 王五 '); ws.write(4, 2, 6901234567890); ws.write(4, 3, 1234.5678)
    ws.write(4, 4, datetime.date(2023, 12, 31), xlwt.easyxf(num_format_str='yyyy"年"m"月"d"日"'))
    ws.row(4).set_cell_error(5, '#DIV/0!')
    ws.write(4, 6, datetime.time(8, 15), xlwt.easyxf(num_format_str='h:mm'))
    ws.write(4, 7, 45000, xlwt.easyxf(num_format_str='[Red]0.00'))
    ws.write(5, 0, '记录数'); ws.write(5, 2, 3)
    wb.add_sheet('第二页').write(0, 0, 'x')
    wb.save(path)

fixture(out + '/fixture.xls')

big = xlwt.Workbook(encoding='utf-8')
ws = big.add_sheet('Sheet1')
for c, t in enumerate(['商品编号', '商品名称', '单位', '数量', '单价', '备注']):
    ws.write(0, c, t)
for r in range(1, 10001):
    ws.write(r, 0, 'SP%05d' % r); ws.write(r, 1, '商品%d' % r); ws.write(r, 2, '个')
    ws.write(r, 3, r); ws.write(r, 4, r / 4); ws.write(r, 5, '备注')
big.save(out + '/large.xls')

# The same workbook saved with a password: its globals carry FILEPASS.
orig = BIFFRecords.CodepageBiff8Record.get
def with_filepass(self):
    return struct.pack('<2H', 0x002F, 6) + struct.pack('<3H', 1, 1, 1) + orig(self)
BIFFRecords.CodepageBiff8Record.get = with_filepass
fixture(out + '/password.xls')
)PY";

class XlsReader : public ::testing::Test {
protected:
    // Runs once, before the suite's first test, because making the files takes a Python process.
    // The tests share the results through the static members and have to leave the generated files
    // unchanged.
    static void SetUpTestSuite()
    {
        s_dir = qvtest::tempDir();
        // Debian's interpreter, where python3-xlwt lives, before any other on PATH.
        const QString python = QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
        QProcess p;
        // The script puts its own get_biff_data into xlwt's formula cells so that each is saved
        // with a result from the results table, looked up by row and column; a text result goes
        // into a STRING record after the formula. It saves password.xls last, because from then on
        // each saved file carries the FILEPASS record. That file's cells are not encrypted, so the
        // reader has to refuse it on the record alone.
        p.start(python, {"-c", QString::fromUtf8(kXlwtScript), s_dir});
        // waitForFinished() gives false both when the interpreter never started and when 30
        // seconds have passed. A process that never started has no error output, so errorString()
        // is added to the reason.
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            s_skip = QStringLiteral("cannot make .xls fixtures (python3-xlwt missing?): ") + QString::fromLocal8Bit(p.readAllStandardError()).trimmed()
                     + p.errorString();
    }
    // Runs before each test. Without the files a test is skipped with the reason shown, so a
    // machine without python3-xlwt reports no failure.
    void SetUp() override
    {
        if (!s_skip.isEmpty())
            GTEST_SKIP() << s_skip.toStdString();
    }
    static QString file(const QString &name) { return s_dir + "/" + name; }
    static inline QString s_dir;
    // Empty means that the fixtures were made; otherwise it holds the reason each test of the
    // suite is skipped.
    static inline QString s_skip;
};

TEST_F(XlsReader, ReadsCellsAsShown)
{
    // As in the .xlsx test, the old text proves that a successful open() clears the error.
    QString error = "stale";
    const Workbook book = Workbook::open(file("fixture.xls"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    expectFixture(book);
}

// The extension only decides whether a file is accepted, and in upper case too; which reader is
// used follows from the contents. Both mismatches must give the full fixture.
TEST_F(XlsReader, ContentDecidesTheReaderUnderEitherExtension)
{
    const QString xlsAsXlsx = file("really-xls.XLSX");
    // QFile::copy() does not overwrite and gives false if the target exists.
    ASSERT_TRUE(QFile::copy(file("fixture.xls"), xlsAsXlsx));
    expectFixture(Workbook::open(xlsAsXlsx, nullptr));
    const QString xlsxAsXls = file("really-xlsx.xls");
    writeXlsxFixture(xlsxAsXls, false);
    expectFixture(Workbook::open(xlsxAsXls, nullptr));
}

TEST_F(XlsReader, DamagedOrLockedFilesGiveTheMessage)
{
    const QByteArray bytes = readFile(file("fixture.xls"));
    // Makes sure the script left a real file, so that the write at 0x4C below stays inside the
    // array.
    ASSERT_GT(bytes.size(), 2048);
    writeFile(file("truncated.xls"), bytes.left(3000));
    // The first 512 bytes are the compound file's header: the signature is right, but the sectors
    // the header points to are gone.
    writeFile(file("header-only.xls"), bytes.left(512));
    QByteArray brokenFat = bytes;
    qToLittleEndian<quint32>(0x7FFFFFFF, brokenFat.data() + 0x4C); // the FAT sector points past the end
    writeFile(file("brokenfat.xls"), brokenFat);
    writeFile(file("text.xls"), "人员编号\t人员姓名\n");
    writeFile(file("empty.xls"), QByteArray());
    writeFile(file("random.xls"), QByteArray(4096, '\x5A'));
    for (const QString name : {"truncated.xls", "header-only.xls", "brokenfat.xls", "text.xls", "empty.xls", "random.xls"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(firstSheetError(file(name)), kDamaged);
    }
    // This file holds the whole fixture and is not damaged, so the message must be the one about
    // the password.
    EXPECT_EQ(firstSheetError(file("password.xls")), kPassword);
}

TEST_F(XlsReader, TenThousandRowsReadQuickly)
{
    // The file was made in SetUpTestSuite(), so the time covers only the reading and the making of
    // the texts.
    const double start = threadMs();
    QString error;
    const Sheet sheet = Workbook::open(file("large.xls"), &error).sheet(0, &error);
    ASSERT_FALSE(sheet.isNull()) << error.toStdString();
    qsizetype chars = 0;
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (int c = 0; c < sheet.columnCount(); ++c)
            chars += sheet.cellText(r, c).size();
    EXPECT_LT(threadMs() - start, 1000);
    EXPECT_GT(chars, 0);
    EXPECT_EQ(sheet.rowCount(), 10001);
    EXPECT_EQ(sheet.cellText(10000, 1), QStringLiteral("商品10000"));
    EXPECT_EQ(sheet.cellText(9999, 4), QStringLiteral("2499.75"));
}

// ---------------------------------------------------------------------------

TEST(WorkbookFormats, DateFormatsAndGeneralNumbers)
{
    using qv::xlread::NumberKind;
    // Letters in quotes and in brackets such as [Red] or [DBNum1] say nothing about dates, yet [h]
    // is a time. The letter m depends on its neighbours: a month in mmm-yy and d-mmm, minutes in
    // mm:ss and h:mm. A code with both a date and a time gives DateTime.
    const std::vector<std::pair<QString, NumberKind>> codes = {
        {"General", NumberKind::Plain},
        {"0.00", NumberKind::Plain},
        {"#,##0.00_);[Red](#,##0.00)", NumberKind::Plain},
        {"[$-804]#,##0.00\"元\"", NumberKind::Plain},
        {"\"day\"0", NumberKind::Plain},
        {"0.00E+00", NumberKind::Plain},
        {"@", NumberKind::Plain},
        {"yyyy-mm-dd", NumberKind::Date},
        {"[$-804]yyyy\"年\"m\"月\"d\"日\";@", NumberKind::Date},
        {"mmm-yy", NumberKind::Date},
        {"d-mmm", NumberKind::Date},
        {"[DBNum1][$-804]m\"月\"d\"日\"", NumberKind::Date},
        {"h:mm AM/PM", NumberKind::Time},
        {"mm:ss", NumberKind::Time},
        {"[h]:mm", NumberKind::Time},
        {"yyyy/m/d h:mm", NumberKind::DateTime},
    };
    for (const auto &[code, kind] : codes)
        EXPECT_EQ(qv::xlread::formatCodeKind(code), kind) << code.toStdString();
    // Built-in formats are known only by their number, as with the cell in the .xlsx fixture that
    // uses format 14.
    EXPECT_EQ(qv::xlread::builtinFormatKind(14), NumberKind::Date);
    EXPECT_EQ(qv::xlread::builtinFormatKind(22), NumberKind::DateTime);
    EXPECT_EQ(qv::xlread::builtinFormatKind(20), NumberKind::Time);
    EXPECT_EQ(qv::xlread::builtinFormatKind(31), NumberKind::Date); // yyyy"年"m"月"d"日" in Chinese Excel
    EXPECT_EQ(qv::xlread::builtinFormatKind(2), NumberKind::Plain);

    using qv::xlread::numberValue;
    // Day 1 is 1 January 1900. Excel counts a 29 February 1900 that never was as day 60, so 59 is
    // 28 February and 61 is 1 March; the conversion has to allow for the extra day.
    EXPECT_EQ(numberValue(1, NumberKind::Date, false), QVariant(QDate(1900, 1, 1)));
    EXPECT_EQ(numberValue(59, NumberKind::Date, false), QVariant(QDate(1900, 2, 28)));
    EXPECT_EQ(numberValue(61, NumberKind::Date, false), QVariant(QDate(1900, 3, 1)));
    // 45356 is 5 March 2024 and the fraction is a few microseconds short of a full day. Rounding
    // carries it into 6 March, and since no time of day is left, the result is a QDate even for a
    // DateTime format.
    EXPECT_EQ(numberValue(45356.9999999999, NumberKind::DateTime, false), QVariant(QDate(2024, 3, 6))); // rounds to midnight
    // A negative number is no date, and 3000000 lies beyond 31 December 9999, which is day
    // 2958465. Such values come back as the plain number.
    EXPECT_EQ(numberValue(-1, NumberKind::Date, false), QVariant(-1.0));
    EXPECT_EQ(numberValue(3e6, NumberKind::Date, false), QVariant(3e6));

    // General shows at most 15 significant digits: 0.1 + 0.2, stored as 0.30000000000000004,
    // becomes 0.3, while the 15-digit integer appears in full. Negative zero loses its sign, and
    // 1e20 takes Excel's form with a capital E and a plus.
    const std::vector<std::pair<double, QString>> numbers = {
        {12, "12"}, {2.5, "2.5"}, {-0.0, "0"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"}, {1e20, "1E+20"}, {-1234.5, "-1234.5"},
    };
    for (const auto &[value, text] : numbers)
        EXPECT_EQ(qv::xlread::generalNumberText(value), text);
}

} // namespace

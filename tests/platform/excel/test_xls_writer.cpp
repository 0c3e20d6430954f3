// The .xls writer, checked by reading its files back with the program's own
// workbook reader: texts (Chinese, long, empty), numbers, missing cells, a
// workbook large enough to need the extended sector table, and the format's
// row limit; the cell formats, widths and frozen panes read from the records;
// pictures read from the drawing records.
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "support/sheets.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

qv::Sheet readBack(const QString &path)
{
    QString error;
    const qv::Workbook book = qv::Workbook::open(path, &error);
    EXPECT_TRUE(book.isOpen()) << error.toStdString();
    EXPECT_EQ(book.sheetNames(), QStringList{"盘点"});
    return book.sheet(0, &error);
}

TEST(XlsWriter, CellsReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scan.xls");
    const QString longName = QString(300, QChar(u'货'));
    const QList<QVariantList> rows{
        {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("库存数量")},
        {QStringLiteral("1001"), QStringLiteral("可乐 500ml"), 12.5},
        {QStringLiteral("G2"), QVariant(), -3},
        {QStringLiteral(""), longName, 6901234567890.0},
    };
    QString error;
    ASSERT_TRUE(qv::writeXls(path, rows, &error, QStringLiteral("盘点"))) << error.toStdString();
    const qv::Sheet sheet = readBack(path);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.columnCount(), 3);
    EXPECT_EQ(sheet.cellValue(0, 1), QVariant(QStringLiteral("商品名称")));
    EXPECT_EQ(sheet.cellValue(1, 0), QVariant(QStringLiteral("1001"))) << "a number as text stays text";
    EXPECT_EQ(sheet.cellValue(1, 2), QVariant(12.5));
    EXPECT_FALSE(sheet.cellValue(2, 1).isValid()) << "a null value writes no cell";
    EXPECT_EQ(sheet.cellValue(2, 2), QVariant(-3.0));
    EXPECT_EQ(sheet.cellText(3, 1), longName) << "a text past 255 characters stays whole";
    EXPECT_EQ(sheet.cellText(3, 2), "6901234567890");

    // writing again replaces the file
    ASSERT_TRUE(qv::writeXls(path, {{QStringLiteral("x")}}, &error, QStringLiteral("盘点")));
    EXPECT_EQ(readBack(path).rowCount(), 1);
}

// Long texts go through the shared-string table: a 1000-character text, a
// Chinese text of more than one record's 8224 bytes (its characters run on
// into CONTINUE records, each starting with the flags byte again), texts
// repeated (stored once) and one past the 32767 characters a cell holds, read
// back whole by our reader and by an outside one (python3-xlrd, a test-only
// package; that half is skipped where it is missing).
TEST(XlsWriter, LongTextsGoThroughTheSharedStringTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.xls");
    QString latin;
    for (int i = 0; i < 1000; ++i)
        latin += QChar(u'a' + i % 26);
    QString chinese;
    for (int i = 0; i < 6000; ++i)
        chinese += QChar(char16_t(0x4E00 + i % 2000));
    const QString tooLong = QString(40000, QChar(u'长'));
    qv::XlsWriter w(path, QStringLiteral("盘点"));
    // short texts first, so the long one starts inside a record and breaks mid-string
    for (int r = 0; r < 300; ++r)
        w.writeString(r, 0, QStringLiteral("商品描述%1").arg(r));
    w.writeString(300, 0, latin);
    w.writeString(301, 0, chinese);
    w.writeString(302, 0, chinese + chinese);
    w.writeString(303, 0, latin); // the same text again
    w.writeString(304, 0, tooLong);
    w.writeString(305, 0, QString());
    w.writeNumber(305, 1, 7);
    ASSERT_TRUE(w.save()) << w.error().toStdString();

    QStringList expected;
    for (int r = 0; r < 300; ++r)
        expected << QStringLiteral("商品描述%1").arg(r);
    expected << latin << chinese << chinese + chinese << latin << tooLong.left(32767) << QString();
    const qv::Sheet sheet = readBack(path);
    ASSERT_FALSE(sheet.isNull());
    ASSERT_EQ(sheet.rowCount(), 306);
    for (int r = 0; r < expected.size(); ++r)
        ASSERT_EQ(sheet.cellText(r, 0), expected[r]) << "row " << r << ": " << sheet.cellText(r, 0).size();

    // the records: SST with its CONTINUE records and EXTSST right after it,
    // every text cell a LABELSST
    const QByteArray stream = qvtest::xlsWorkbookStream(path);
    QList<quint16> globals;
    int labels = 0, sharedLabels = 0, eofs = 0;
    ASSERT_TRUE(qvtest::forEachXlsRecord(stream, [&](quint16 type, qsizetype, quint16 length) {
        EXPECT_LE(length, 8224);
        if (eofs == 0 && (type == 0x00FC || type == 0x003C || type == 0x00FF))
            globals << type;
        labels += type == 0x0204;
        sharedLabels += type == 0x00FD;
        eofs += type == 0x000A;
    }));
    ASSERT_GE(globals.size(), 3);
    EXPECT_EQ(globals.first(), 0x00FC);
    EXPECT_EQ(globals.last(), 0x00FF);
    EXPECT_EQ(globals.count(0x003C), globals.size() - 2) << "the table's CONTINUE records follow it";
    EXPECT_EQ(labels, 0);
    EXPECT_EQ(sharedLabels, 306);

    // an outside reader: each cell of column A as JSON
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import sys, json, xlrd\n"
                                    "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                    "sys.stdout.buffer.write(json.dumps([s.cell_value(r, 0) for r in range(s.nrows)])"
                                    ".encode('utf-8'))\n"),
                     path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        GTEST_SKIP() << "python3 did not run";
    const QByteArray err = p.readAllStandardError();
    if (p.exitCode() != 0 && err.contains("No module named"))
        GTEST_SKIP() << "python3-xlrd missing";
    ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
    const QJsonArray cells = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    ASSERT_EQ(cells.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r)
        EXPECT_EQ(cells[r].toString(), expected[r]) << "row " << r << ": " << cells[r].toString().size();
}

// About 9 MB of records: more FAT sectors than the header lists, so the
// writer chains extended sector-table sectors.
TEST(XlsWriter, LargeWorkbookReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xls");
    QList<QVariantList> rows;
    const QString text(200, QChar(u'码'));
    for (int r = 0; r < 20000; ++r)
        rows << QVariantList{text + QString::number(r), double(r)};
    QString error;
    ASSERT_TRUE(qv::writeXls(path, rows, &error, QStringLiteral("盘点"))) << error.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 109 * 128 * 512);
    const qv::Sheet sheet = readBack(path);
    ASSERT_EQ(sheet.rowCount(), 20000);
    EXPECT_EQ(sheet.cellText(19999, 0), text + "19999");
    EXPECT_EQ(sheet.cellValue(12345, 1), QVariant(12345.0));
}

// Bold titles, text, number and date formats, a centred cell, widths and a
// frozen title row, as the .xlsx writer takes them: the values read back
// typed by their formats (dates as dates), the look from the records.
TEST(XlsWriter, FormatsWidthsAndFrozenRowsReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("formats.xls");
    qv::XlsWriter w(path, QStringLiteral("盘点"));
    qv::XlsxCellFormat bold;
    bold.bold = true;
    auto shown = [](const char *code) {
        qv::XlsxCellFormat f;
        f.numFormat = QString::fromLatin1(code);
        return f;
    };
    qv::XlsxCellFormat centred;
    centred.align = qv::XlsxCellFormat::Center;
    w.writeString(0, 0, QStringLiteral("日期"), bold);
    w.writeString(0, 1, QStringLiteral("金额"), bold);
    w.setRowFormat(0, bold);
    w.writeDateTime(1, 0, QDateTime(QDate(2024, 1, 15), QTime(0, 0)), shown("yyyy-mm-dd"));
    w.writeNumber(1, 1, 1234.5, shown("#,##0.00"));
    w.writeDateTime(2, 0, QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)), shown("yyyy-mm-dd hh:mm:ss"));
    w.writeString(2, 1, QStringLiteral("007"), shown("@"));
    w.writeDateTime(3, 0, QDateTime(QDate(1899, 12, 30), QTime(8, 5, 0)), shown("hh:mm:ss"));
    w.writeString(3, 1, QStringLiteral("合计"), centred);
    w.setColumnWidth(0, 10);
    w.setColumnWidth(1, 40);
    w.freezePanes(1, 0);
    ASSERT_TRUE(w.save()) << w.error().toStdString();

    const qv::Sheet sheet = readBack(path);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet.cellValue(1, 0), QVariant(QDate(2024, 1, 15)));
    EXPECT_EQ(sheet.cellValue(1, 1), QVariant(1234.5));
    EXPECT_EQ(sheet.cellValue(2, 0), QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30), Qt::UTC)));
    EXPECT_EQ(sheet.cellValue(2, 1), QVariant(QStringLiteral("007")));
    EXPECT_EQ(sheet.cellValue(3, 0), QVariant(QTime(8, 5, 0)));

    const qvtest::XlsLook look = qvtest::xlsLook(path);
    ASSERT_TRUE(look.ok);
    EXPECT_EQ(look.frozenRows, 1);
    EXPECT_EQ(look.frozenColumns, 0);
    EXPECT_TRUE(look.cells.value({0, 0}).bold);
    EXPECT_TRUE(look.cells.value({0, 1}).bold);
    EXPECT_FALSE(look.cells.value({1, 1}).bold);
    EXPECT_EQ(look.cells.value({1, 0}).numFormat, "yyyy-mm-dd");
    EXPECT_EQ(look.cells.value({1, 1}).numFormat, "#,##0.00");
    EXPECT_EQ(look.cells.value({2, 0}).numFormat, "yyyy-mm-dd hh:mm:ss");
    EXPECT_EQ(look.cells.value({2, 1}).numFormat, "@");
    EXPECT_EQ(look.cells.value({3, 1}).align, 2);
    EXPECT_EQ(look.cells.value({3, 1}).numFormat, QString()) << "General";
    // Excel's width unit, padding included: 10 characters of 7 pixels and 5
    EXPECT_EQ(look.widths.value(0), 2743);
    EXPECT_EQ(look.widths.value(1), 10423);
}

TEST(XlsWriter, RefusesMoreRowsThanTheFormatHolds)
{
    QTemporaryDir dir;
    QList<QVariantList> rows(65537, QVariantList{1.0});
    QString error;
    EXPECT_FALSE(qv::writeXls(dir.filePath("x.xls"), rows, &error));
    EXPECT_EQ(error, "数据超出了Excel 97-2003工作表的行数或列数!");
    EXPECT_FALSE(QFile::exists(dir.filePath("x.xls")));
}

// Pictures at their cells: each distinct picture stored once in the drawing
// group (JPEG and PNG as their own bytes, any other picture as PNG), one
// picture shape per insert anchored at its cell with its bottom-right corner
// where its size runs out (the columns' widths and rows' heights as set), an
// OBJ picture record after each drawing record; a store larger than one
// record goes on in CONTINUE records; the cells still read back.
TEST(XlsWriter, PicturesAnchoredAtTheirCells)
{
    QTemporaryDir dir;
    // one pixel a point
    auto picture = [&](const char *name, int w, int h, bool noisy) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::blue);
        for (int y = 0; noisy && y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * x + y * 7) % 256, (y * y * 53 + x) % 256));
        img.setDotsPerMeterX(qRound(72 / 0.0254));
        img.setDotsPerMeterY(qRound(72 / 0.0254));
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(img.save(path, nullptr, 100)) << name;
        return path;
    };
    auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString plain = picture("a.jpg", 300, 100, false);
    const QString noisy = picture("b.jpg", 200, 200, true);
    const QString png = picture("c.png", 40, 30, false);
    const QString bmp = picture("d.bmp", 20, 10, false);
    ASSERT_GT(bytes(noisy).size(), 8224) << "the store passes one record";

    const QString path = dir.filePath("pictures.xls");
    qv::XlsWriter w(path, QStringLiteral("盘点"));
    w.writeString(0, 0, QStringLiteral("商品编号"));
    w.writeString(1, 0, QStringLiteral("G1"));
    w.writeNumber(1, 1, 12.5);
    w.setColumnWidth(1, 20); // 145 pixels; the others 64
    w.setRowHeight(1, 41);   // 54.67 pixels; the others 17
    struct Insert {
        int row, col;
        QString file;
        double scale;
    };
    const Insert inserts[] = {{1, 2, plain, 0.4}, {2, 0, noisy, 1}, {5, 1, plain, 1}, {6, 1, png, 1}, {7, 1, bmp, 1}};
    for (const Insert &i : inserts)
        ASSERT_TRUE(w.insertImage(i.row, i.col, i.file, i.scale, i.scale)) << w.error().toStdString();
    EXPECT_FALSE(w.insertImage(8, 1, dir.filePath("none.jpg"))) << "no such file";
    QFile text(dir.filePath("text.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_FALSE(w.insertImage(8, 1, text.fileName())) << "a file that is no picture";
    ASSERT_TRUE(w.save()) << w.error().toStdString();

    const qv::Sheet sheet = readBack(path);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet.cellValue(0, 0), QVariant(QStringLiteral("商品编号")));
    EXPECT_EQ(sheet.cellValue(1, 1), QVariant(12.5));

    const qvtest::XlsDrawing d = qvtest::xlsDrawing(path);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.groupRecords, 1);
    EXPECT_GE(d.groupContinues, 1);
    ASSERT_EQ(d.blips.size(), 4) << "the first picture stored once";
    EXPECT_EQ(d.blips[0].type, 5);
    EXPECT_EQ(d.blips[0].data, bytes(plain));
    EXPECT_EQ(d.blips[0].uses, 2u);
    EXPECT_EQ(d.blips[1].type, 5);
    EXPECT_EQ(d.blips[1].data, bytes(noisy));
    EXPECT_EQ(d.blips[2].type, 6);
    EXPECT_EQ(d.blips[2].data, bytes(png));
    EXPECT_EQ(d.blips[3].type, 6) << "a BMP stored as PNG";
    EXPECT_EQ(QImage::fromData(d.blips[3].data, "PNG").size(), QSize(20, 10));

    struct Anchor {
        int blip, col, row, lastCol, lastRow, dx, dy;
    };
    const Anchor anchors[] = {
        // 120 x 40 points = 160 x 53.3 pixels: two 64-pixel columns and half a third; within the 41-point row
        {1, 2, 1, 4, 1, 512, 250},
        // 266.7 pixels: 64 + 145 + 57.7 of 64; 15 rows of 17 pixels and 11.7 of the next
        {2, 0, 2, 2, 17, 923, 176},
        // 300 x 100 points = 400 x 133.3 pixels from column 1: 145 + 64 × 3 + 63 of 64; 7 rows and 14.3 of 17
        {1, 1, 5, 5, 12, 1008, 216},
        {3, 1, 6, 1, 8, 377, 90}, // 53.3 x 40 pixels: within its column, 2 rows and 6 of 17
    };
    ASSERT_EQ(d.shapes.size(), 5);
    for (int i = 0; i < 4; ++i) {
        const Anchor &a = anchors[i];
        const qvtest::XlsDrawing::Shape &s = d.shapes[i];
        EXPECT_EQ(s.blip, a.blip) << i;
        EXPECT_EQ(s.col, a.col) << i;
        EXPECT_EQ(s.row, a.row) << i;
        EXPECT_EQ(s.lastCol, a.lastCol) << i;
        EXPECT_EQ(s.lastRow, a.lastRow) << i;
        EXPECT_EQ(s.dxLast, a.dx) << i;
        EXPECT_EQ(s.dyLast, a.dy) << i;
    }
    EXPECT_EQ(d.shapes[4].blip, 4);
    EXPECT_EQ(std::tuple(d.shapes[4].col, d.shapes[4].row, d.shapes[4].lastCol, d.shapes[4].lastRow),
              std::tuple(1, 7, 1, 7))
        << "a small picture within its cell";
    EXPECT_EQ(d.drawingRecords, 5);
    EXPECT_EQ(d.objectTypes, QList<int>(5, 8)) << "an OBJ picture record per shape";
    EXPECT_TRUE(d.objectsFollowDrawings);
}

// Merged cells, font sizes, vertical alignment, borders and row heights (the
// report engine's sheet) read back from the records; the values as written.
TEST(XlsWriter, MergedCellsBordersAndRowHeights)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("merged.xls");
    qv::XlsWriter w(path, QStringLiteral("盘点"));
    qv::XlsxCellFormat framed;
    framed.fontSize = 14;
    framed.bold = true;
    framed.valign = qv::XlsxCellFormat::VCenter;
    framed.borders = qv::XlsxCellFormat::BorderLeft | qv::XlsxCellFormat::BorderBottom;
    w.mergeRange(0, 1, 3, QStringLiteral("销售出货单"), framed);
    w.writeNumber(1, 0, 35, {});
    w.setRowHeight(0, 24);
    ASSERT_TRUE(w.save()) << w.error().toStdString();

    const qv::Sheet sheet = readBack(path);
    EXPECT_EQ(sheet.cellValue(0, 1), QVariant(QStringLiteral("销售出货单")));
    EXPECT_FALSE(sheet.cellValue(0, 2).isValid()) << "the merged cells hold no value";
    EXPECT_EQ(sheet.cellValue(1, 0), QVariant(35.0));
    const qvtest::XlsLook look = qvtest::xlsLook(path);
    ASSERT_TRUE(look.ok);
    EXPECT_EQ(look.merged, (QList<QPair<int, int>>{{0, 1}}));
    EXPECT_EQ(look.mergedTo, (QList<QPair<int, int>>{{0, 3}}));
    EXPECT_EQ(look.rowTwips.value(0), 480);
    EXPECT_TRUE(look.cells.value({0, 3}).bold) << "the merged cells carry the format";
    EXPECT_EQ(look.cells.value({0, 1}).fontTwips, 280);
    EXPECT_EQ(look.cells.value({0, 1}).valign, 1);
    EXPECT_EQ(look.cells.value({0, 1}).borders, qv::XlsxCellFormat::BorderLeft | qv::XlsxCellFormat::BorderBottom);
    EXPECT_EQ(look.cells.value({1, 0}).borders, 0);
}

} // namespace

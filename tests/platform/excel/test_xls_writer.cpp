// The .xls writer, checked by reading its files back with the program's own
// workbook reader: texts (Chinese, long, empty), numbers, missing cells, a
// workbook large enough to need the extended sector table, and the format's
// row limit; the cell formats, widths and frozen panes read from the records.
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "support/sheets.h"

#include <QFileInfo>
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
    EXPECT_EQ(sheet.cellText(3, 1), QString(255, QChar(u'货'))) << "a text cell holds 255 characters";
    EXPECT_EQ(sheet.cellText(3, 2), "6901234567890");

    // writing again replaces the file
    ASSERT_TRUE(qv::writeXls(path, {{QStringLiteral("x")}}, &error, QStringLiteral("盘点")));
    EXPECT_EQ(readBack(path).rowCount(), 1);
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

} // namespace

// The stocktaking scanner's files: the line split as a table, the import of
// counts (text and workbook) into stocktake lines on a real account set,
// the goods-list export (text read back byte for byte, workbook read back
// with the program's reader), the two settings windows and the edit
// window's 盘点枪 menu. Goods 1001 (barcode 6999) has 5 in 主仓库 01 at 2;
// the stock documents' goods G1 (100), G2 (5) and A120 (none) are there too.
#include "stock_fixture.h"
#include "support/peak_memory.h"
#include "support/sheets.h"

#include "documents/doc_import.h"
#include "documents/doc_lines.h"
#include "login/login_state.h"
#include "platform/core/codecs.h"
#include "platform/db/prepared.h"
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "platform/ui/message_boxes.h"
#include "shell/cur_sz.h"
#include "shell/sp_excel_import.h"
#include "shell/sp_grid_public.h"
#include "stock/sp_sppdgl.h"
#include "stock/sp_sppdgladd.h"
#include "stock/sp_sppdgladd_cpdqdrsz.h"
#include "stock/sp_sppdgladd_dcdpdq.h"
#include "stock/stocktake.h"
#include "stock/stocktake_scanner.h"
#include "shell/sp_jdt.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTimer>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QTest>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>

namespace {

using qv::stock::ScannerColumn;
using qv::stock::ScannerFile;
using qv::stock::ScannerRun;
using qv::stock::ScannerSettings;

// --- the split ----------------------------------------------------------------

struct SplitCase {
    const char *line;
    const char *delimiter;
    QStringList fields;
};

class ScannerSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ScannerSplit, Fields)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(qv::stock::splitScannerLine(QString::fromUtf8(c.line), qv::stock::scannerDelimiter(QString::fromUtf8(c.delimiter))),
              c.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScannerSplit,
    ::testing::Values(SplitCase{"1001,12", "逗号(,)", {"1001", "12"}},
                      SplitCase{"1001,,5", "逗号(,)", {"1001", "", "5"}},
                      SplitCase{"1001,12,", "逗号(,)", {"1001", "12"}},
                      SplitCase{"1001||12", "||", {"1001", "12"}},
                      SplitCase{"1001|||12", "||", {"1001", "|12"}},
                      SplitCase{"1001\t12", "制表符(\t)", {"1001", "12"}},
                      SplitCase{"1001;12", "分号(;)", {"1001", "12"}},
                      SplitCase{",1001,12", "逗号(,)", {"", "1001", "12"}},
                      SplitCase{",,", "逗号(,)", {"", ""}},
                      SplitCase{" 1001 , 12", "逗号(,)", {" 1001 ", " 12"}},
                      SplitCase{"", "逗号(,)", {}}));

// --- the account set ---------------------------------------------------------------

class ScannerDb : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        ASSERT_TRUE(dir.isValid());
        run("insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj, spsj, sptxm, spflmc) values"
            " ('1001', '矿泉水', '瓶', 2, 1.6, 3, '6999', '饮料');"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj) values ('01', '1001', 5, 2, 1, 1.5)");
        cur_sz.spcbjsfs = QStringLiteral("商品成本价");
    }
    void TearDown() override
    {
        if (batch) { // the attributes are the process's: none for the next test
            run("delete from sp_sp_columnb");
            qv::login::load_special_attributes(db(), nullptr);
        }
        cur_sz.spcbjsfs = QStringLiteral("商品成本价");
        StockMoveDb::TearDown();
    }

    /// A batch kept per warehouse (zd0001): barcode B-1 of 1001 is batch
    /// P1, of which 01 holds 40 beside the 5 without a batch.
    void addBatch()
    {
        batch = true;
        qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
        run("insert into sp_sp_columnb (zdbh, zdmc, zdnx, nx, sjlrfs) values"
            " ('zd0001', '批次', 'nvarchar', '文字(100以内)', '在单据中录入(仓库要区分)');"
            "insert into sp_sp_sptxmb (spbh, sptxm, zd0001) values ('1001', 'B-1', 'P1');"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, zd0001) values ('01', '1001', 40, 2, 'P1')");
        qv::login::load_special_attributes(db(), nullptr);
    }

    /// Import settings of a text file "scan.txt" in the test folder.
    ScannerSettings importSettings(const char *delimiter, bool header, int spbh, int pdsl, int sptxm = 0, int dj = 0)
    {
        ScannerSettings s;
        s.wjmc = QStringLiteral("scan");
        s.wjgs = qv::stock::kScannerText;
        s.wjlj = dir.path() + QStringLiteral("//");
        s.lfgf = QString::fromUtf8(delimiter);
        s.header = header;
        s.columns = qv::stock::scannerDefaultColumns(ScannerFile::Import);
        for (ScannerColumn &c : s.columns)
            c.column = c.lbh == "spbh" ? spbh : c.lbh == "pdsl" ? pdsl : c.lbh == "sptxm" ? sptxm : c.lbh == "dj" ? dj : 0;
        return s;
    }
    void writeText(const QString &name, const QString &text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(qv::toGbk(text));
    }

    /// A stocktake's lines dataset holding one earlier line.
    std::unique_ptr<qv::Dataset> stocktakeLines()
    {
        auto ds = std::make_unique<qv::Dataset>();
        for (const qv::docs::DocLineField &f : qv::stock::stocktakeEditConfig().lines.fields)
            ds->addField(f.name, f.type, f.label, f.size);
        if (batch)
            ds->addField(QStringLiteral("zd0001"), qv::FieldType::String);
        ds->createDataset();
        ds->append();
        ds->setValue(QStringLiteral("spbh"), QStringLiteral("EARLIER"));
        ds->post();
        return ds;
    }
    /// The lines after the earlier one, "spbh=sptxm=pdsl=kcsl=sysl=dj".
    static QStringList added(qv::Dataset &ds)
    {
        QStringList out;
        for (int row = 1; row < ds.recordCount(); ++row) {
            ds.moveTo(row);
            out << QStringList{ds.str("spbh"), ds.str("sptxm"), ds.text("pdsl"), ds.text("kcsl"), ds.text("sysl"), ds.text("dj")}
                       .join('=');
        }
        return out;
    }

    QTemporaryDir dir;
    bool batch = false;
};

// --- reading a text file --------------------------------------------------------------

struct ImportCase {
    const char *name;
    const char *text;
    const char *delimiter;
    bool header;
    int spbh, pdsl, sptxm, dj;
    const char *message;
    QStringList lines; ///< spbh=sptxm=pdsl=kcsl=sysl=dj
};

class ScannerTextImport : public ScannerDb, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ScannerTextImport, Lines)
{
    const ImportCase &c = GetParam();
    addBatch();
    writeText("scan.txt", QString::fromUtf8(c.text));
    auto ds = stocktakeLines();
    const ScannerRun r = qv::stock::pd_dr(db(), importSettings(c.delimiter, c.header, c.spbh, c.pdsl, c.sptxm, c.dj),
                                          ds.get(), "01", "8");
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    EXPECT_EQ(added(*ds), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScannerTextImport,
    ::testing::Values(
        ImportCase{"OneRecord", "1001,12", "逗号(,)", false, 1, 2, 0, 0, "导入成功,共导入1行数据", {"1001=6999=12=5=7=2"}},
        ImportCase{"EmptyMiddleField", "1001,,5\r\n", "逗号(,)", false, 1, 3, 0, 0, "导入成功,共导入1行数据",
                   {"1001=6999=5=5=0=2"}},
        ImportCase{"EmptyCountIsZero", "1001,,5\r\n", "逗号(,)", false, 1, 2, 0, 0, "导入成功,共导入1行数据",
                   {"1001=6999=0=5=-5=2"}},
        ImportCase{"TrailingDelimiter", "1001,12,\n", "逗号(,)", false, 1, 2, 0, 0, "导入成功,共导入1行数据",
                   {"1001=6999=12=5=7=2"}},
        ImportCase{"TwoCharacterDelimiter", "1001||12", "||", false, 1, 2, 0, 0, "导入成功,共导入1行数据",
                   {"1001=6999=12=5=7=2"}},
        ImportCase{"Tab", "1001\t12", "制表符(\t)", false, 1, 2, 0, 0, "导入成功,共导入1行数据", {"1001=6999=12=5=7=2"}},
        ImportCase{"LeadingDelimiter", ",1001,12", "逗号(,)", false, 2, 3, 0, 0, "导入成功,共导入1行数据",
                   {"1001=6999=12=5=7=2"}},
        // a goods counted on two records: two lines, counted by the message
        ImportCase{"BlankLinesAndPaddedNumber", "编号,数量\r\n\r\n 1001 ,3\r\n\r\n1001,4\r\n", "逗号(,)", true, 1, 2, 0, 0,
                   "导入成功,共导入2行数据", {"1001=6999=3=5=-2=2", "1001=6999=4=5=-1=2"}},
        // one line per record, whatever its stock key: each with its own
        // batch's book figures and its own price
        ImportCase{"OneLinePerRecord", "1001,B-1,3,1\n1001,,2,0\n1001,B-1,1.5,4\n", "逗号(,)", false, 1, 3, 2, 4,
                   "导入成功,共导入3行数据", {"1001=B-1=3=40=-37=1", "1001==2=5=-3=0", "1001=B-1=1.5=40=-38.5=4"}},
        ImportCase{"OnlyAHeader", "编号,数量\r\n", "逗号(,)", true, 1, 2, 0, 0, "导入成功,共导入0行数据", {}},
        ImportCase{"NegativeCountKept", "1001,-3", "逗号(,)", false, 1, 2, 0, 0, "导入成功,共导入1行数据",
                   {"1001=6999=-3=5=-8=2"}},
        ImportCase{"PriceColumn", "1001,2,3.456", "逗号(,)", false, 1, 2, 0, 3, "导入成功,共导入1行数据",
                   {"1001=6999=2=5=-3=3.46"}},
        // the header is line 1: the fifth line names the unknown goods
        ImportCase{"UnknownGoods", "h\n1001,1\n1001,2\n1001,3\nX99,4\n", "逗号(,)", true, 1, 2, 0, 0,
                   "文本的第5行:商品信息中没有商品编号为:X99的信息!", {}},
        ImportCase{"NegativePrice", "1001,2,5\n1001,2,-1\n", "逗号(,)", false, 1, 2, 0, 3, "文本的第2行3列:单价不能小于零!", {}},
        ImportCase{"PriceNotANumber", "1001,2,x\n", "逗号(,)", false, 1, 2, 0, 3, "文本的第1行3列:单价不是小数类型x", {}},
        ImportCase{"CountNotANumber", "1001,a\n", "逗号(,)", false, 1, 2, 0, 0, "文本的第1行2列:盘点数量不是小数类型a", {}},
        ImportCase{"FewerFieldsThanTheCount", "1001,1,1\n1001\n", "逗号(,)", false, 1, 3, 0, 0, "导入数据时出现错误!", {}},
        // the extra barcode's batch picks the stock row of that batch
        ImportCase{"ExtraBarcode", "1001,B-1,3", "逗号(,)", false, 1, 3, 2, 0, "导入成功,共导入1行数据",
                   {"1001=B-1=3=40=-37=2"}},
        ImportCase{"UnknownBarcode", "1001,NONE,3", "逗号(,)", false, 1, 3, 2, 0, "导入成功,共导入1行数据",
                   {"1001=NONE=3=5=-2=2"}}),
    [](const ::testing::TestParamInfo<ImportCase> &info) { return std::string(info.param.name); });

// GBK text with Chinese goods numbers; the batch of the record itself, and a
// batch given as text cannot reach the statement.
TEST_F(ScannerDb, ChineseNumbersAndBoundBatches)
{
    addBatch();
    run("insert into sp_spb (spbh, spmc, spdwmc, spcbj, sptxm) values ('可乐01', '可口可乐', '瓶', 2.5, '');"
        "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, zd0001) values ('01', '可乐01', 9, 2, 'x'' or ''1''=''1')");
    writeText("scan.txt", QStringLiteral("可乐01,1,\n可乐01,2,x' or '1'='1\n1001,3,P1\n"));
    auto ds = stocktakeLines();
    ScannerSettings s = importSettings("逗号(,)", false, 1, 2);
    for (ScannerColumn &c : s.columns)
        if (c.lbh == "zd0001")
            c.column = 3;
    const ScannerRun r = qv::stock::pd_dr(db(), s, ds.get(), "01", "8");
    EXPECT_EQ(r.message, "导入成功,共导入3行数据");
    EXPECT_EQ(added(*ds), (QStringList{"可乐01==1=0=1=2.5", "可乐01==2=9=-7=2.5", "1001=6999=3=40=-37=2"}));
    ds->moveTo(2);
    EXPECT_EQ(ds->str("zd0001"), "x' or '1'='1");
    EXPECT_EQ(ds->str("spmc"), "可口可乐");
}

// The stop after two records removes this run's lines and says nothing.
TEST_F(ScannerDb, StopRemovesTheRunsLines)
{
    writeText("scan.txt", QStringLiteral("1001,1\n1001,2\n1001,3\n"));
    auto ds = stocktakeLines();
    int steps = 0, maximum = 0;
    // the reading's steps: the count of the lines before it has a bar of its own
    qv::stock::ScannerProgress progress{[&maximum](int m) { maximum = m; },
                                        [&] { return maximum == qv::stock::kScannerCountSteps || ++steps < 2; }};
    const ScannerRun r = qv::stock::pd_dr(db(), importSettings("逗号(,)", false, 1, 2), ds.get(), "01", "8", progress);
    EXPECT_EQ(maximum, 3);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(ds->recordCount(), 1);
}

/// A text file "scan.txt" of `lines` empty lines (one byte each).
void writeEmptyLines(const QTemporaryDir &dir, qint64 lines)
{
    QFile f(dir.filePath(QStringLiteral("scan.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(QByteArray(lines, '\n')), lines);
}

// A file holds at most kScannerMaxLines lines (a worksheet's rows): the
// bound itself reads, one more is refused with the message naming the bound
// while the lines are counted, before a line is added.
TEST_F(ScannerDb, ALineCountBeyondTheBoundIsRefusedBeforeReading)
{
    ASSERT_EQ(qv::stock::kScannerMaxLines, 1048576);
    ASSERT_EQ(qv::stock::scannerTooManyLines(), "文本文件超过1048576行,不能导入,请把数据分成几个较小的文件再导入!");
    const struct {
        qint64 lines;
        const char *message;
    } cases[] = {
        {qv::stock::kScannerMaxLines, "导入成功,共导入0行数据"},
        {qv::stock::kScannerMaxLines + 1, "文本文件超过1048576行,不能导入,请把数据分成几个较小的文件再导入!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        writeEmptyLines(dir, c.lines);
        auto ds = stocktakeLines();
        const ScannerRun r = qv::stock::pd_dr(db(), importSettings("逗号(,)", false, 1, 2), ds.get(), "01", "8");
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(ds->recordCount(), 1);
    }
}

// The settings' checks, before anything is read.
TEST_F(ScannerDb, ImportRefusedBeforeReading)
{
    auto ds = stocktakeLines();
    const QString notSetUp = "请先到从盘点枪导入设置界面进行相关设置好后,再点击从盘点枪导入!";
    ScannerSettings s = importSettings("逗号(,)", false, 1, 2);
    EXPECT_EQ(qv::stock::pd_dr(db(), s, ds.get(), "01", "8").message, "文件不存在,请重新到从盘点枪导入设置界面进行相关设置好后再操作!");
    s.lfgf.clear();
    EXPECT_EQ(qv::stock::pd_dr(db(), s, ds.get(), "01", "8").message, notSetUp);
    s = importSettings("逗号(,)", false, 1, 0);
    EXPECT_EQ(qv::stock::pd_dr(db(), s, ds.get(), "01", "8").message, notSetUp);
    s = importSettings("逗号(,)", false, 1, 2);
    s.wjlj = dir.filePath("missing");
    EXPECT_EQ(qv::stock::pd_dr(db(), s, ds.get(), "01", "8").message, notSetUp);
    s.columns << ScannerColumn{"zd0099", "旧属性", 3};
    s.wjlj = dir.path();
    EXPECT_EQ(qv::stock::pd_dr(db(), s, ds.get(), "01", "8").message, "特殊属性中没有这个特殊属性编号zd0099!");
    EXPECT_EQ(ds->recordCount(), 1);
}

// --- reading a workbook -----------------------------------------------------------------

struct BookCase {
    const char *name;
    QList<QVariantList> rows;
    bool header;
    const char *message;
    QStringList lines;
};

class ScannerBookImport : public ScannerDb, public ::testing::WithParamInterface<BookCase> {};

TEST_P(ScannerBookImport, Lines)
{
    const BookCase &c = GetParam();
    QString error;
    ASSERT_TRUE(qv::writeXls(dir.filePath("scan.xls"), c.rows, &error)) << error.toStdString();
    ScannerSettings s = importSettings("", c.header, 1, 2, 0, 3);
    s.wjgs = qv::stock::kScannerExcel;
    auto ds = stocktakeLines();
    const ScannerRun r = qv::stock::pd_dr(db(), s, ds.get(), "01", "7");
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    EXPECT_EQ(added(*ds), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Books, ScannerBookImport,
    ::testing::Values(
        BookCase{"HeaderAndRows", {{"编号", "数量", "单价"}, {" 1001 ", 12.0, QVariant()}, {QVariant(), 3.0}, {"G2", "4", 1.5}},
                 true, "数据导入成功!", {"1001=6999=12=5=7=0", "G2=6902=4=5=-1=1.5"}},
        BookCase{"WithoutHeader", {{"1001", 2.0, 1.0}}, false, "数据导入成功!", {"1001=6999=2=5=-3=1"}},
        BookCase{"RowsOfOneGoodsRepeatTheLine", {{"1001", 2.0, 1.0}, {"1001", 3.0, 2.0}}, false, "数据导入成功!",
                 {"1001=6999=2=5=-3=1", "1001=6999=3=5=-2=2"}},
        BookCase{"HeaderWithoutData", {{"编号", "数量", "单价"}}, true, "", {}},
        BookCase{"OneColumn", {{"编号"}, {"1001"}}, true, "", {}},
        // the used range of a sheet whose one value sits far from A1 is one
        // cell: one column, so the run ends without a word
        BookCase{"OneValueFarFromA1", {{}, {}, {}, {}, {QVariant(), QVariant(), QVariant(), "1001"}}, false, "", {}},
        BookCase{"UnknownGoods", {{"h"}, {"1001", 1.0}, {"X9", 1.0}}, true,
                 "Excel表的第3行1列:商品信息中没有商品编号为:X9的信息!", {}},
        BookCase{"NegativePrice", {{"1001", 1.0, -1.0}}, false, "Excel表的第1行3列:单价不能小于零!", {}},
        BookCase{"CountNotANumber", {{"1001", "many"}}, false, "Excel表的第1行2列:盘点数量不是小数类型!", {}}),
    [](const ::testing::TestParamInfo<BookCase> &info) { return std::string(info.param.name); });

// --- writing the goods list -------------------------------------------------------------

class ScannerExport : public ScannerDb {
protected:
    /// Export settings of "goods.txt": the columns `ticked` ("code:width"), in that order first.
    ScannerSettings exportSettings(const QStringList &ticked, bool trailing = true, bool header = true)
    {
        ScannerSettings s;
        s.wjmc = QStringLiteral("goods");
        s.wjgs = qv::stock::kScannerText;
        s.wjlj = dir.path();
        s.lfgf = QStringLiteral("逗号(,)");
        s.trailing = trailing;
        s.header = header;
        const QList<ScannerColumn> all = qv::stock::scannerDefaultColumns(ScannerFile::Export);
        for (const QString &t : ticked)
            for (ScannerColumn c : all)
                if (c.lbh == t.section(':', 0, 0)) {
                    c.width = t.section(':', 1).toInt();
                    c.exported = true;
                    s.columns << c;
                }
        for (const ScannerColumn &c : all)
            if (!ticked.join(',').contains(c.lbh))
                s.columns << c;
        return s;
    }
    /// The file's lines, read back from GBK; every line must end CR LF.
    QStringList fileLines(const QString &name = QStringLiteral("goods.txt"))
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = qv::fromGbk(bytes).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
};

struct ExportCase {
    const char *name;
    QStringList ticked;
    bool trailing;
    const char *priceSource;
    const char *costMethod;
    QStringList lines;
};

class ScannerTextExport : public ScannerExport, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ScannerTextExport, File)
{
    const ExportCase &c = GetParam();
    run("insert into sp_spb (spbh, spmc, spdwmc, spjj) values ('ABCDEFGHIJKL', '长长长长长长长长', '个', 7.5);"
        "insert into sp_sp_sptxmb (spbh, sptxm) values ('G2', 'B1'), ('G2', 'B2')");
    cur_sz.spcbjsfs = QString::fromUtf8(c.costMethod);
    const ScannerRun r = qv::stock::pd_dc(db(), exportSettings(c.ticked, c.trailing), "01", c.priceSource);
    EXPECT_EQ(r.message, "导出成功,路径在" + dir.filePath("goods.txt"));
    QStringList got = fileLines();
    if (!c.ticked.join(',').contains("spbh")) // without the goods number the order is the server's
        std::sort(got.begin() + 1, got.end());
    EXPECT_EQ(got, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScannerTextExport,
    ::testing::Values(
        ExportCase{"NumberAndStock", {"spbh:10", "kcsl:0"}, true, "8", "商品成本价",
                   {"商品编号,库存数量,", "1001      ,5,", "A120      ,0,", "ABCDEFGHIJ,0,", "G1        ,100,",
                    "G2        ,5,"}},
        ExportCase{"WithoutTrailingDelimiter", {"spbh:4", "kcsl:0"}, false, "8", "商品成本价",
                   {"商品编号,库存数量", "1001,5", "A120,0", "ABCD,0", "G1  ,100", "G2  ,5"}},
        // two extra barcodes give two records, the goods' own barcode is not written
        ExportCase{"Barcodes", {"spbh:0", "sptxm:0"}, true, "8", "商品成本价",
                   {"商品编号,条码,", "1001,6999,", "A120,6903,", "ABCDEFGHIJKL,,", "G1,6901,", "G2,B1,", "G2,B2,"}},
        ExportCase{"NamesByCharacters", {"spmc:6"}, true, "8", "商品成本价",
                   {"商品名称,", "可乐    ,", "矿泉水   ,", "苹果汁   ,", "长长长长长长,", "雪碧    ,"}},
        ExportCase{"PurchasePriceBySource8", {"spbh:0", "dj:0"}, true, "8", "商品进价",
                   {"商品编号,单价,", "1001,1.60,", "A120,4.00,", "ABCDEFGHIJKL,7.50,", "G1,2.60,", "G2,1.80,"}},
        ExportCase{"StockPriceBySource8", {"spbh:0", "dj:0"}, true, "8", "移动加权平均",
                   {"商品编号,单价,", "1001,2.00,", "A120,0.00,", "ABCDEFGHIJKL,0.00,", "G1,2.00,", "G2,1.50,"}}),
    [](const ::testing::TestParamInfo<ExportCase> &info) { return std::string(info.param.name); });

// G2's two extra barcodes collapse to one record without the barcode column.
TEST_F(ScannerExport, EqualRecordsAppearOnce)
{
    run("insert into sp_sp_sptxmb (spbh, sptxm) values ('G2', 'B1'), ('G2', 'B2')");
    qv::stock::pd_dc(db(), exportSettings({"spbh:0", "kcsl:0"}, false, false), "01", "8");
    EXPECT_EQ(fileLines(), (QStringList{"1001,5", "A120,0", "G1,100", "G2,5"}));
}

// Each barcode's batch joins the stock row of that batch.
TEST_F(ScannerExport, BatchOfTheBarcode)
{
    addBatch();
    run("insert into sp_sp_sptxmb (spbh, sptxm, zd0001) values ('1001', 'B-0', '')");
    qv::stock::pd_dc(db(), exportSettings({"sptxm:0", "zd0001:0", "kcsl:0"}, false, false), "01", "8");
    QStringList got = fileLines().filter("B-");
    got.sort();
    EXPECT_EQ(got, (QStringList{"B-0,,5", "B-1,P1,40"}));
}

TEST_F(ScannerExport, WorkbookReadsBack)
{
    ScannerSettings s = exportSettings({"spbh:2", "spmc:0", "kcsl:0"});
    s.wjgs = qv::stock::kScannerExcel;
    const ScannerRun r = qv::stock::pd_dc(db(), s, "01", "8");
    EXPECT_EQ(r.message, "数据导出成功!"); // the Excel export's own words
    QString error;
    const qv::Sheet sheet = qv::Workbook::open(dir.filePath("goods.xls"), &error).sheet(0, &error);
    ASSERT_FALSE(sheet.isNull()) << error.toStdString();
    ASSERT_EQ(sheet.rowCount(), 5);
    EXPECT_EQ(sheet.cellText(0, 0) + sheet.cellText(0, 1) + sheet.cellText(0, 2), "商品编号商品名称库存数量");
    EXPECT_EQ(sheet.cellText(3, 0) + "=" + sheet.cellText(3, 1) + "=" + sheet.cellText(3, 2), "G1=可乐=100");
    // without the header the data starts in the first row
    s.header = false;
    qv::stock::pd_dc(db(), s, "01", "8");
    EXPECT_EQ(qv::Workbook::open(dir.filePath("goods.xls"), &error).sheet(0).cellText(0, 0), "1001");
}

TEST_F(ScannerExport, RefusedWithoutSettings)
{
    const QString notSetUp = "请先到导出到盘点枪设置界面进行相关设置好后,再点击导出到盘点枪!";
    EXPECT_EQ(qv::stock::pd_dc(db(), exportSettings({}), "01", "8").message, notSetUp);
    ScannerSettings s = exportSettings({"spbh:0"});
    s.lfgf.clear();
    EXPECT_EQ(qv::stock::pd_dc(db(), s, "01", "8").message, notSetUp);
    EXPECT_FALSE(QFile::exists(dir.filePath("goods.txt")));
}

// --- the settings windows -----------------------------------------------------------------

/// Sets a field of a grid row and posts it, as typing into the grid does.
void setScannerColumn(qv::Dataset *ds, int row, const char *field, const QVariant &v)
{
    ds->moveTo(row);
    ds->edit();
    ds->setValue(QString::fromLatin1(field), v);
    ds->post();
}

class ScannerWindows : public ScannerDb {
protected:
    QStringList settingRows(const char *like)
    {
        return rows(QStringLiteral("select gjz || '=' || coalesce(mc, '') || '=' || coalesce(sz, '') || '=' || coalesce(cs, '')"
                                   " from sp_kdszb where gjz like '%1' order by gjz")
                        .arg(QString::fromLatin1(like)));
    }
    /// Every settings key, sorted here (the server's collation may weigh "_" differently).
    QStringList keys()
    {
        QStringList k = rows("select gjz from sp_kdszb");
        k.sort();
        return k;
    }
    /// Settings of both files in the test folder: the import reads
    /// "scan.txt" (number, count), the export writes "goods.txt".
    void saveMenuSettings()
    {
        run("insert into sp_kdszb (gjz, mc, sz) values ('sppdgladd_cpdqdrsz_wjmc', '', 'scan'),"
            " ('sppdgladd_cpdqdrsz_wjgs', '', '文本文件(*.txt)'), ('sppdgladd_cpdqdrsz_lfgf', '', '逗号(,)'),"
            " ('sppdgladd_cpdqdrsz_wgl0001', 'spbh', '商品编号/1'), ('sppdgladd_cpdqdrsz_wgl0002', 'pdsl', '盘点数量/2'),"
            " ('sppdgladd_wjmc', '', 'goods'), ('sppdgladd_wjgs', '', '文本文件(*.txt)'), ('sppdgladd_lfgf', '', '分号(;)'),"
            " ('sppdgladd_dcdyhhlbm', '', 'N'), ('sppdgladd_wgl0001', 'spbh', '商品编号/编号/0'),"
            " ('sppdgladd_wgl0002', 'kcsl', '库存数量/数量/0'), ('sppdgladd_cpdqdrsz_drdyhwlmc', '', 'N')");
        run(QStringLiteral("insert into sp_kdszb (gjz, mc, sz) values ('sppdgladd_cpdqdrsz_wjlj', '', '%1'),"
                           " ('sppdgladd_wjlj', '', '%1')")
                .arg(dir.path()));
        run("update sp_kdszb set cs = 'Y' where gjz like 'sppdgladd\\_wgl%'");
    }
    /// 导入 of the workbook `book` into `w`'s lines: goods by number, prices from the system.
    void importBook(Tsp_sppdgladd_frm &w, const QString &book)
    {
        rec().onModal = [&book](QDialog *d) {
            if (auto *dlg = qobject_cast<qv::docs::DocImportDialog *>(d)) {
                dlg->RadioButton1->setChecked(true);
                dlg->CheckBox2->setChecked(false);
                dlg->Edit20->setText(book);
                dlg->SpeedButton1Click();
            }
            return int(QDialog::Rejected);
        };
        w.lines()->SpeedButton34Click(); // 导入
        rec().onModal = nullptr;
    }
    void fillImport(Tsp_sppdgladd_cpdqdrsz_frm &w)
    {
        w.Edit20->setText("scan");
        w.ComboBox1->setCurrentText(qv::stock::kScannerText);
        w.Edit181->setText(dir.path() + "/\\/");
        w.ComboBox2->setCurrentText("|");
        setScannerColumn(w.ClientDataSet1, 0, "wjddjl", 1);
        setScannerColumn(w.ClientDataSet1, 3, "wjddjl", 2);
    }
};

TEST_F(ScannerWindows, ImportSettingsSavedAndRenumbered)
{
    addBatch();
    {
        Tsp_sppdgladd_cpdqdrsz_frm w;
        ASSERT_TRUE(w.loaded());
        EXPECT_TRUE(w.CheckBox1->isChecked());
        EXPECT_EQ(w.ClientDataSet1->recordCount(), 5);
        fillImport(w);
        w.CheckBox1->setChecked(false);
        // 批次 moved to the top: the rows are numbered in grid order
        w.ClientDataSet1->moveTo(4);
        for (int i = 0; i < 4; ++i)
            w.SpeedButton4Click();
        w.SpeedButton4Click(); // on the first row nothing happens
        EXPECT_EQ(w.ClientDataSet1->currentRow(), 0);
        rec().clear();
        w.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
        EXPECT_EQ(w.Edit181->text(), dir.path());
    }
    EXPECT_EQ(settingRows("sppdgladd_cpdqdrsz_%"),
              (QStringList{"sppdgladd_cpdqdrsz_drdyhwlmc=导入第一行为列名称=N=", "sppdgladd_cpdqdrsz_lfgf=列分隔符=|=",
                           "sppdgladd_cpdqdrsz_wgl0001=zd0001=批次/=N", "sppdgladd_cpdqdrsz_wgl0002=spbh=商品编号/1=N",
                           "sppdgladd_cpdqdrsz_wgl0003=sptxm=条码/=N", "sppdgladd_cpdqdrsz_wgl0004=dj=单价/=N",
                           "sppdgladd_cpdqdrsz_wgl0005=pdsl=盘点数量/2=N",
                           "sppdgladd_cpdqdrsz_wjgs=文件格式=文本文件(*.txt)=",
                           "sppdgladd_cpdqdrsz_wjlj=文件路径=" + dir.path() + "=", "sppdgladd_cpdqdrsz_wjmc=文件名称=scan="}));
    // the loading reads them back; the header box ticked again deletes its row
    Tsp_sppdgladd_cpdqdrsz_frm w;
    const ScannerSettings s = w.settings();
    EXPECT_EQ(s.lfgf, "|");
    EXPECT_FALSE(s.header);
    EXPECT_EQ(s.columns.first().lbh, "zd0001");
    EXPECT_EQ(s.columns[1].column, 1);
    w.CheckBox1->setChecked(true);
    w.ComboBox1->setCurrentText(qv::stock::kScannerExcel);
    w.ComboBox2->setCurrentText("");
    EXPECT_FALSE(w.ComboBox2->isVisibleTo(&w));
    w.SpeedButton1Click();
    EXPECT_EQ(settingRows("sppdgladd\\_cpdqdrsz\\_drdyhwlmc").size() + settingRows("sppdgladd\\_cpdqdrsz\\_lfgf").size(), 0);
}

struct RefusalCase {
    const char *name;
    std::function<void(Tsp_sppdgladd_cpdqdrsz_frm &, const QString &)> change;
    const char *message;
};

class ScannerImportRefusals : public ScannerWindows, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ScannerImportRefusals, SaveRefused)
{
    Tsp_sppdgladd_cpdqdrsz_frm w;
    fillImport(w);
    GetParam().change(w, dir.path());
    rec().clear();
    w.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_EQ(value("select count(*) from sp_kdszb"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ScannerImportRefusals,
    ::testing::Values(
        RefusalCase{"NoName", [](auto &w, auto &) { w.Edit20->clear(); }, "文件名称不能为空!"},
        RefusalCase{"NoFormat", [](auto &w, auto &) { w.ComboBox1->setCurrentText(""); }, "文件格式不能为空!"},
        RefusalCase{"UnknownFormat", [](auto &w, auto &) { w.ComboBox1->setCurrentText("csv"); },
                    "没有这个文件格式,请从下拉框中选择!"},
        RefusalCase{"OnlySeparators", [](auto &w, auto &) { w.Edit181->setText("/\\//"); }, "文件路径不能为空!"},
        RefusalCase{"MissingFolder", [](auto &w, auto &d) { w.Edit181->setText(d + "/none"); }, "文件路径不存在,请重新设置!"},
        RefusalCase{"TextWithoutDelimiter", [](auto &w, auto &) { w.ComboBox2->setCurrentText(""); }, "列分隔符不能为空!"},
        RefusalCase{"NumberUnmapped", [](auto &w, auto &) { setScannerColumn(w.ClientDataSet1, 0, "wjddjl", QVariant()); },
                    "网格中的商品编号必须选择对应文件的第几列!"},
        RefusalCase{"CountUnmapped", [](auto &w, auto &) { setScannerColumn(w.ClientDataSet1, 3, "wjddjl", QVariant()); },
                    "网格中的盘点数量必须选择对应文件的第几列!"}),
    [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

// A write the server refuses rolls the whole save back: a fixed key with
// the save's message, a column row with the message of the column rows.
struct WriteFailureCase {
    const char *name;
    const char *refusedKeys; ///< LIKE pattern of the keys a trigger refuses
    const char *message;
};

class ScannerSaveFailures : public ScannerWindows, public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(ScannerSaveFailures, NothingStays)
{
    saveMenuSettings();
    const QStringList before = settingRows("sppdgladd%");
    run(QStringLiteral("create function refuse_scanner_key() returns trigger language plpgsql as $$"
                       " begin if new.gjz like '%1' then raise exception 'refused'; end if; return new; end $$;"
                       "create trigger refuse_scanner_key before insert or update on sp_kdszb"
                       " for each row execute function refuse_scanner_key()")
            .arg(QString::fromLatin1(GetParam().refusedKeys)));
    Tsp_sppdgladd_cpdqdrsz_frm w;
    fillImport(w);
    rec().clear();
    w.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_NE(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(settingRows("sppdgladd%"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ScannerSaveFailures,
    ::testing::Values(WriteFailureCase{"FixedKey", "sppdgladd\\_cpdqdrsz\\_lfgf", "保存数据时出现错误!"},
                      WriteFailureCase{"ColumnRow", "sppdgladd\\_cpdqdrsz\\_wgl%", "保存网络列时出现错误!"}),
    [](const ::testing::TestParamInfo<WriteFailureCase> &info) { return std::string(info.param.name); });

/// The row of `lbh` among the window's column rows.
int scannerRow(qv::Dataset *ds, const char *lbh)
{
    for (int row = 0; row < ds->recordCount(); ++row)
        if (ds->valueAt(row, ds->fieldIndex(QStringLiteral("lbh"))).toString() == QLatin1String(lbh))
            return row;
    return -1;
}

/// How many dark (text) pixels the cell of `row` in column `field` shows
/// left of its ▼, as the grid is drawn on the screen.
int inkBesideTheButton(qv::DataGrid *grid, int row, const char *field)
{
    const QModelIndex cell = grid->gridModel()->index(row, grid->columnByField(QString::fromLatin1(field))->index());
    const QRect button = grid->editButtonRect(cell);
    EXPECT_FALSE(button.isEmpty());
    QRect text = grid->visualRect(cell);
    text.setRight(button.left() - 1);
    const QImage shot = grid->viewport()->grab().toImage();
    int ink = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            if (QColor(shot.pixel(x, y)).lightness() < 110)
                ++ink;
    return ink;
}

// 从盘点枪导入设置: a column number chosen with the cell's ▼ is seen beside
// the ▼ once the cell is left, is saved, and is seen again when the window
// opens anew; a row without a number shows nothing there.
TEST_F(ScannerWindows, ChosenColumnNumbersStayInSight)
{
    const std::pair<const char *, const char *> chosen[] = {{"spbh", "1"}, {"pdsl", "2"}};
    {
        Tsp_sppdgladd_cpdqdrsz_frm w;
        w.show();
        qvtest::pump();
        w.Edit20->setText("scan");
        w.ComboBox1->setCurrentText(qv::stock::kScannerText);
        w.Edit181->setText(dir.path());
        w.ComboBox2->setCurrentText("|");
        qv::DataGrid *grid = w.DBGridEh1;
        for (const auto &[lbh, number] : chosen) {
            const int row = scannerRow(w.ClientDataSet1, lbh);
            ASSERT_GE(row, 0) << lbh;
            const QModelIndex cell = grid->gridModel()->index(row, grid->columnByField("wjddjl")->index());
            grid->setFocus();
            grid->setCurrentIndex(cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->editButtonRect(cell).center());
            auto *combo = qobject_cast<QComboBox *>(grid->openEditor());
            ASSERT_NE(combo, nullptr) << lbh;
            QAbstractItemView *list = combo->view();
            const int item = combo->findText(QString::fromLatin1(number));
            ASSERT_GE(item, 0);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualRect(list->model()->index(item, 0)).center());
            // leaving the row ends the cell's editing
            grid->setCurrentIndex(grid->gridModel()->index(row == 0 ? 1 : 0, 0));
            qvtest::pump();
            EXPECT_EQ(grid->openEditor(), nullptr) << lbh;
            EXPECT_EQ(cell.data().toString(), QString::fromLatin1(number)) << lbh;
            EXPECT_GT(inkBesideTheButton(grid, row, "wjddjl"), 0) << lbh;
        }
        EXPECT_EQ(inkBesideTheButton(grid, scannerRow(w.ClientDataSet1, "sptxm"), "wjddjl"), 0);
        rec().clear();
        w.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    }
    EXPECT_EQ(rows("select sz from sp_kdszb where gjz like 'sppdgladd\\_cpdqdrsz\\_wgl%' and sz like '%/_' order by sz"),
              (QStringList{"商品编号/1", "盘点数量/2"}));
    Tsp_sppdgladd_cpdqdrsz_frm again;
    again.show();
    qvtest::pump();
    for (const auto &[lbh, number] : chosen) {
        const int row = scannerRow(again.ClientDataSet1, lbh);
        const QModelIndex cell =
            again.DBGridEh1->gridModel()->index(row, again.DBGridEh1->columnByField("wjddjl")->index());
        EXPECT_EQ(cell.data().toString(), QString::fromLatin1(number)) << lbh;
        EXPECT_GT(inkBesideTheButton(again.DBGridEh1, row, "wjddjl"), 0) << lbh;
    }
}

TEST_F(ScannerWindows, ColumnNumbersRefusedAtPost)
{
    Tsp_sppdgladd_cpdqdrsz_frm w;
    qv::Dataset *ds = w.ClientDataSet1;
    for (const auto &[n, text] : std::vector<std::pair<int, QString>>{
             {0, "必须为大于零的整数类型的对应文件的第几列!"}, {101, "必须为不能大于100的整数类型的对应文件的第几列!"}}) {
        ds->moveTo(1);
        ds->edit();
        ds->setValue("wjddjl", n);
        rec().clear();
        EXPECT_FALSE(w.postPending());
        EXPECT_EQ(rec().texts(), QStringList{text});
        EXPECT_TRUE(ds->isEditing());
        ds->cancel();
    }
    setScannerColumn(ds, 1, "wjddjl", 100); // the barcode may share or leave any column
    setScannerColumn(ds, 1, "wjddjl", QVariant());
}

TEST_F(ScannerWindows, ExportColumnChecksAndTicks)
{
    Tsp_sppdgladd_dcdpdq_frm w;
    ASSERT_TRUE(w.loaded());
    qv::Dataset *ds = w.ClientDataSet1;
    EXPECT_EQ(ds->recordCount(), 9);
    for (const auto &[field, v, text] : std::vector<std::tuple<const char *, QVariant, QString>>{
             {"lbm", "", "列别名不能为空!"},
             {"lbm", "a/b", "列别名不能包含/符号!"},
             {"lkd", -1, "必须为不能小于零的整数类型的列宽度!"},
             {"lkd", 1001, "必须为不能大于1000的整数类型的列宽度!"}}) {
        ds->moveTo(0);
        ds->edit();
        ds->setValue(field, v);
        rec().clear();
        EXPECT_FALSE(w.postPending());
        EXPECT_EQ(rec().texts(), QStringList{text});
        ds->cancel();
    }
    setScannerColumn(ds, 0, "lkd", QVariant());
    EXPECT_EQ(ds->value("lkd").toInt(), 0);
    w.Edit20->setText("goods");
    w.ComboBox1->setCurrentText(qv::stock::kScannerExcel);
    w.Edit181->setText(dir.path());
    rec().clear();
    w.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"请从网格中选择要导出的列!"});
    setScannerColumn(ds, 2, "checkbox", true);
    w.SpeedButton8Click(); // 反选
    EXPECT_EQ(w.settings().columns.size(), 9);
    int ticked = 0;
    for (const ScannerColumn &c : w.settings().columns)
        ticked += c.exported;
    EXPECT_EQ(ticked, 8);
    w.SpeedButton7Click(); // 全选
    w.CheckBox2->setChecked(false);
    setScannerColumn(ds, 1, "lbm", "名称");
    w.SpeedButton1Click();
    EXPECT_EQ(settingRows("sppdgladd\\_wgl0002"), QStringList{"sppdgladd_wgl0002=spmc=商品名称/名称/0=Y"});
    EXPECT_EQ(settingRows("sppdgladd\\_hwhlfgf"), QStringList{"sppdgladd_hwhlfgf=行尾含列分隔符=N="});
    EXPECT_EQ(settingRows("sppdgladd\\_lfgf"), QStringList{});
}

// 恢复初始 of one file leaves the other's rows.
TEST_F(ScannerWindows, ResetKeepsTheOtherFile)
{
    run("insert into sp_kdszb (gjz, mc, sz) values ('sppdgladd_cpdqdrsz_wjmc', '文件名称', 'in'),"
        " ('sppdgladd_cpdqdrsz_wgl0001', 'spbh', '商品编号/1'), ('sppdgladd_wjmc', '文件名称', 'out'),"
        " ('sppdgladd_wgl0001', 'spbh', '商品编号/编号/0'), ('sppdgladdxwjmc', '其它', 'x'), ('sppdgl_dj', '单价', '2')");
    {
        Tsp_sppdgladd_dcdpdq_frm w;
        rec().answers = {true};
        w.SpeedButton6Click();
        EXPECT_EQ(rec().texts().last(), "已成功恢复,请关闭此界面,然后再打开即可!");
    }
    EXPECT_EQ(keys(), (QStringList{"sppdgl_dj", "sppdgladd_cpdqdrsz_wgl0001", "sppdgladd_cpdqdrsz_wjmc", "sppdgladdxwjmc"}));
    Tsp_sppdgladd_cpdqdrsz_frm w;
    EXPECT_EQ(w.Edit20->text(), "in");
    rec().answers = {false};
    w.SpeedButton6Click();
    EXPECT_EQ(value("select count(*) from sp_kdszb"), "4");
    rec().answers = {true};
    w.SpeedButton6Click();
    EXPECT_EQ(keys(), (QStringList{"sppdgl_dj", "sppdgladdxwjmc"}));
}

// An attribute removed from the definitions leaves the grid; a new one is
// added unmapped at the end.
TEST_F(ScannerWindows, AttributeRowsFollowTheDefinitions)
{
    run("insert into sp_kdszb (gjz, mc, sz) values ('sppdgladd_cpdqdrsz_wgl0001', 'zd0007', '旧/4'),"
        " ('sppdgladd_cpdqdrsz_wgl0002', 'pdsl', '盘点数量/2'), ('sppdgladd_cpdqdrsz_wgl0003', 'spbh', '商品编号/1')");
    addBatch();
    Tsp_sppdgladd_cpdqdrsz_frm w;
    QStringList got;
    for (const ScannerColumn &c : w.settings().columns)
        got << c.lbh + "/" + QString::number(c.column);
    EXPECT_EQ(got, (QStringList{"pdsl/2", "spbh/1", "sptxm/0", "dj/0", "zd0001/0"}));
}

// Reading a scanner file costs a few statements a batch of records, never
// statements a record: the goods, the extra barcodes (when attributes are
// kept per warehouse) and the stock rows of a batch are each read by one
// statement. 3 000 records over 2 000 goods, as text and as a workbook, with
// and without a kept attribute, take as few statements beyond those of 10
// records as their batches need (one by one they took three a record), and
// every line still has its goods, book figures and attribute.
struct WorkCase {
    const char *name;
    bool workbook;
    bool attribute;
};

class ScannerWork : public ScannerDb, public ::testing::WithParamInterface<WorkCase> {};

TEST_P(ScannerWork, StatementsDoNotGrowWithTheRecords)
{
    const WorkCase &c = GetParam();
    if (c.attribute)
        addBatch();
    run("insert into sp_spb (spbh, spmc, spdwmc, spcbj, sptxm) select 'R' || g, '商品' || g, '个', 2, 'B-1'"
        " from generate_series(1, 2000) g;"
        "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) select '01', 'R' || g, g % 7, 2 from generate_series(1, 2000, 2) g");
    if (c.attribute) // the goods' barcode B-1 is batch P1, and the odd goods hold 3 of it
        run("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, zd0001) select '01', 'R' || g, 3, 2, 'P1'"
            " from generate_series(1, 2000, 2) g");
    ScannerSettings s = importSettings("逗号(,)", false, 1, 2);
    if (c.workbook)
        s.wjgs = qv::stock::kScannerExcel;
    const auto statements = [&](int records) -> quint64 {
        QList<QVariantList> rows;
        QString text;
        for (int i = 0; i < records; ++i) {
            const QString code = QStringLiteral("R%1").arg(i % 2000 + 1);
            rows << QVariantList{code, double(i % 9 + 1)};
            text += QStringLiteral("%1,%2\n").arg(code).arg(i % 9 + 1);
        }
        if (c.workbook) {
            QString error;
            EXPECT_TRUE(qv::writeXls(dir.filePath("scan.xls"), rows, &error)) << error.toStdString();
        } else {
            writeText("scan.txt", text);
        }
        auto ds = stocktakeLines();
        const quint64 before = qv::roundTrips();
        const ScannerRun r = qv::stock::pd_dr(db(), s, ds.get(), "01", "8");
        const quint64 trips = qv::roundTrips() - before;
        EXPECT_EQ(r.message, c.workbook ? QStringLiteral("数据导入成功!")
                                        : QStringLiteral("导入成功,共导入%1行数据").arg(records));
        EXPECT_EQ(ds->recordCount(), records + 1);
        // the first and the last record's lines, goods and book figure whole
        for (const int i : {0, records - 1}) {
            ds->moveTo(i + 1);
            const int g = i % 2000 + 1;
            EXPECT_EQ(ds->str("spbh"), QStringLiteral("R%1").arg(g));
            EXPECT_EQ(ds->str("spmc"), QStringLiteral("商品%1").arg(g));
            EXPECT_EQ(ds->text("pdsl"), QString::number(i % 9 + 1));
            EXPECT_EQ(ds->text("kcsl"), g % 2 == 0 ? "0" : c.attribute ? "3" : QString::number(g % 7));
            if (c.attribute)
                EXPECT_EQ(ds->str("zd0001"), "P1");
        }
        return trips;
    };
    const quint64 few = statements(10), many = statements(3000);
    // six batches more than the one of 10 records, three statements each at most
    EXPECT_LE(many, few + 6 * 3) << "statements for 10 records: " << few;
}

INSTANTIATE_TEST_SUITE_P(Files, ScannerWork,
                         ::testing::Values(WorkCase{"Text", false, false}, WorkCase{"Workbook", true, false},
                                           WorkCase{"TextKeptAttribute", false, true},
                                           WorkCase{"WorkbookKeptAttribute", true, true}),
                         [](const ::testing::TestParamInfo<WorkCase> &info) { return std::string(info.param.name); });


// --- the edit window's 盘点枪 menu ------------------------------------------------------------

/// "spbh=pdsl=sysl" of every line.
QStringList scannerCounts(qv::Dataset *ds)
{
    QStringList out;
    for (int i = 0; i < ds->recordCount(); ++i) {
        ds->moveTo(i);
        out << ds->str("spbh") + "=" + ds->text("pdsl") + "=" + ds->text("sysl");
    }
    return out;
}

// No to the question keeps the whole warehouse's lines: every record of the
// file appends a line after them, and no line held before changes — neither
// a filled line nor one whose count was typed equal to its book figure. A
// run that fails gives the grid back as it was. The same file imported
// twice gives two lines per goods; the save refuses them until the operator
// removes one.
TEST_F(ScannerWindows, RecordsAppendBesideTheHeldLines)
{
    saveMenuSettings();
    auto w = addWindow<Tsp_sppdgladd_frm>();
    ASSERT_TRUE(qv::stock::startStocktakeOn(w.get(), {"01", qv::stock::kWholeWarehouse, ""}, "主仓库", ""));
    qv::Dataset *ds = w->lines()->lines();
    ASSERT_EQ(scannerCounts(ds), (QStringList{"1001=5=0", "G1=100=0", "G2=5=0"}));
    // typed by hand: 1001's count equal to its book figure, G2's below it
    for (const auto &[row, count] : {std::pair{0, 5}, std::pair{2, 3}}) {
        ds->moveTo(row);
        ds->edit();
        ds->setValue("pdsl", count);
        ds->post();
    }
    const QStringList held{"1001=5=0", "G1=100=0", "G2=3=-2"};
    ASSERT_EQ(scannerCounts(ds), held);

    // 从盘点枪导入 of `file`, No to the question: the messages shown after it
    const auto importKeepingLines = [&](const char *file) {
        writeText("scan.txt", QString::fromUtf8(file));
        rec().clear();
        rec().answers = {false};
        qvtest::child<QAction>(w.get(), "N1")->trigger();
        return rec().texts().mid(1);
    };
    EXPECT_EQ(importKeepingLines("G2,1\n1001,2\nX99,4\n"), QStringList{"文本的第3行:商品信息中没有商品编号为:X99的信息!"});
    EXPECT_EQ(scannerCounts(ds), held);

    EXPECT_EQ(importKeepingLines("G1,40\n1001,36\nG1,3\n"), QStringList{"导入成功,共导入3行数据"});
    EXPECT_EQ(scannerCounts(ds), held + QStringList({"G1=40=-60", "1001=36=31", "G1=3=-97"}));
    const auto save = [&] {
        rec().clear();
        w->SpeedButton2Click(); // 保存
        return rec().texts();
    };
    EXPECT_EQ(save(), QStringList{"网格中的商品编号G1重复,请删除后再保存!"});
    EXPECT_EQ(value("select count(*) from sp_sppdb"), "0");

    keep_first_rows(3, ds);
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(importKeepingLines("G2,2\n1001,4\n"), QStringList{"导入成功,共导入2行数据"});
    EXPECT_EQ(scannerCounts(ds), held + QStringList({"G2=2=-3", "1001=4=-1", "G2=2=-3", "1001=4=-1"}));
    EXPECT_EQ(save(), QStringList{"网格中的商品编号G2重复,请删除后再保存!"});

    // the operator keeps the lines held before: they save as typed
    keep_first_rows(3, ds);
    EXPECT_EQ(save(), QStringList{});
    EXPECT_EQ(value("select string_agg(spbh || '=' || trim_scale(pdsl) || '=' || trim_scale(sysl), ',' order by spbh)"
                    " from sp_sppdjlb"),
              "1001=5=0,G1=100=0,G2=3=-2");
}

// The scanner's workbook is read in the progress window, as every import
// reads one: its text "正在读取Excel文件..." shows while the reader works,
// and 中断 there ends the run at once without a word, the lines held as
// they were; read to its end, the records are appended.
TEST_F(ScannerWindows, TheWorkbookIsReadInTheProgressWindow)
{
    saveMenuSettings();
    run("update sp_kdszb set sz = 'Microsoft Excel(*.xls)' where gjz = 'sppdgladd_cpdqdrsz_wjgs'");
    QString error;
    ASSERT_TRUE(qv::writeXls(dir.filePath("scan.xls"), {{"G1", 40.0}, {"1001", 36.0}}, &error)) << error.toStdString();
    auto w = addWindow<Tsp_sppdgladd_frm>();
    ASSERT_TRUE(qv::stock::startStocktakeOn(w.get(), {"01", qv::stock::kWholeWarehouse, ""}, "主仓库", ""));
    qv::Dataset *ds = w->lines()->lines();
    const QStringList held = scannerCounts(ds);
    ASSERT_EQ(held, (QStringList{"1001=5=0", "G1=100=0", "G2=5=0"}));
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "中断" : "to the end");
        rec().clear();
        rec().answers = {false}; // the lines held stay
        bool reading = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!sp_jdt_frm || sp_jdt_frm->Label1->text() != qv::kReadingText || reading)
                return;
            reading = true;
            if (stop)
                sp_jdt_frm->SpeedButton2Click();
        });
        watch.start(0);
        qvtest::child<QAction>(w.get(), "N1")->trigger(); // 从盘点枪导入
        watch.stop();
        EXPECT_TRUE(reading) << "the workbook was not read in the progress window";
        if (stop) {
            EXPECT_EQ(rec().texts(), QStringList{"目前网格中有数据,是否清空目前的数据?"});
            EXPECT_EQ(scannerCounts(ds), held);
        } else {
            EXPECT_EQ(rec().texts().mid(1), QStringList{"数据导入成功!"});
            EXPECT_EQ(scannerCounts(ds), held + QStringList({"G1=40=-60", "1001=36=31"}));
        }
    }
}

// A long scanner file reads at a steady rate through the window: 6 000
// records over 2 000 goods into a stocktake shown on the screen. The grid
// is told of the lines at the progress window's showings (every 100 ms),
// never of each line: far fewer tells than lines, whatever the machine's
// speed (one by one, each line was a tell, a layout and a footer sum). The
// run takes seconds, not the minute it took, and the last 1 000 lines go no
// slower than the first 1 000, with a wide margin (from the lines the grid
// holds at each showing).
TEST_F(ScannerWindows, ManyRecordsReadAtASteadyRate)
{
    saveMenuSettings();
    run("insert into sp_spb (spbh, spmc, spdwmc, spcbj) select 'R' || g, '商品' || g, '个', 2"
        " from generate_series(1, 2000) g;"
        "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) select '01', 'R' || g, g % 7, 2 from generate_series(1, 2000) g");
    constexpr int kRecords = 6000, kSpan = 1000;
    QString text;
    for (int i = 0; i < kRecords; ++i)
        text += QStringLiteral("R%1,%2\n").arg(i % 2000 + 1).arg(i % 9 + 1);
    writeText("scan.txt", text);
    auto w = addWindow<Tsp_sppdgladd_frm>();
    ASSERT_TRUE(qv::stock::startStocktakeOn(w.get(), {"01", qv::stock::kByGoods, ""}, "主仓库", ""));
    w->show();
    qv::Dataset *ds = w->lines()->lines();
    rec().clear();
    int tells = 0; // the grid told of new rows
    QObject::connect(ds, &qv::Dataset::rowsInserted, ds, [&tells] { ++tells; });
    QObject::connect(ds, &qv::Dataset::reset, ds, [&tells] { ++tells; });
    QList<std::pair<qint64, int>> samples; // (ns, lines held)
    QElapsedTimer clock;
    clock.start();
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] { samples.append({clock.nsecsElapsed(), ds->recordCount()}); });
    sample.start(0);
    qvtest::child<QAction>(w.get(), "N1")->trigger(); // 从盘点枪导入
    sample.stop();
    const qint64 took = clock.elapsed();
    samples.append({clock.nsecsElapsed(), ds->recordCount()});
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("导入成功,共导入%1行数据").arg(kRecords)});
    ASSERT_EQ(ds->recordCount(), kRecords);
    EXPECT_LT(tells, kRecords / 10);
    EXPECT_LT(took, qvtest::workBoundMs(60000));
    // the time at which the grid first held `n` lines, linear between samples
    const auto at = [&samples](int n) {
        for (int i = 1; i < samples.size(); ++i)
            if (samples[i].second >= n) {
                const auto [t0, n0] = samples[i - 1];
                const auto [t1, n1] = samples[i];
                return t0 + double(t1 - t0) * (n - n0) / std::max(1, n1 - n0);
            }
        return double(samples.last().first);
    };
    const double early = at(kSpan) - at(1), late = at(kRecords) - at(kRecords - kSpan);
    EXPECT_LT(late, 3 * std::max(early, 50e6)) << "first " << early / 1e6 << " ms, last " << late / 1e6 << " ms";
}

// A run of either import that fails — 导入's workbook or 盘点枪's file, a
// good row and then goods nobody has — gives the grid back as it was and
// leaves 保存 as it was: on from the stocktake's start, with the whole
// warehouse's lines or with none. A count by goods left without a line is
// refused by the save in its own words and stores nothing.
TEST_F(ScannerWindows, FailedRunsLeaveSaveAsItWas)
{
    saveMenuSettings();
    writeText("scan.txt", "G1,3\nX99,4\n");
    const QStringList titles = qv::stock::stocktakeImport().titles;
    const auto row = [&titles](const QString &spbh) {
        QStringList out;
        for (const QString &t : titles)
            out << (t == QStringLiteral("商品编号") ? spbh : t == QStringLiteral("盘点数量") ? QStringLiteral("3") : QString());
        return out;
    };
    const QString book = qvtest::writeBook(dir.filePath("lines.xls"), titles, {row("G1"), row("99999")});
    const struct {
        QString type;
        int lines;
    } cases[] = {{qv::stock::kWholeWarehouse, 3}, {qv::stock::kByGoods, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        auto w = addWindow<Tsp_sppdgladd_frm>();
        ASSERT_TRUE(qv::stock::startStocktakeOn(w.get(), {"01", c.type, ""}, "主仓库", ""));
        qv::Dataset *ds = w->lines()->lines();
        ASSERT_EQ(ds->recordCount(), c.lines);
        auto *save = w->widget<QWidget>(QStringLiteral("SpeedButton2"));
        ASSERT_TRUE(save->isEnabled());

        rec().clear();
        importBook(*w, book);
        EXPECT_EQ(rec().texts(), QStringList{"Excel表的第3行:商品信息中没有商品编号为:99999的信息,请先将它加入到商品信息界面中!"});
        EXPECT_EQ(ds->recordCount(), c.lines);
        EXPECT_TRUE(save->isEnabled());

        rec().clear();
        rec().answers = {false}; // the lines held stay
        qvtest::child<QAction>(w.get(), "N1")->trigger(); // 从盘点枪导入
        EXPECT_EQ(rec().texts().last(), "文本的第2行:商品信息中没有商品编号为:X99的信息!");
        EXPECT_EQ(ds->recordCount(), c.lines);
        EXPECT_TRUE(save->isEnabled());
        if (c.lines > 0)
            continue;
        rec().clear();
        w->SpeedButton2Click(); // 保存
        EXPECT_EQ(rec().texts(), QStringList{"网格中的商品编号不能为空!"});
        EXPECT_EQ(value("select count(*) from sp_sppdb"), "0");
    }
}

// 盘点枪 of a file of twice the lines a file may hold: the progress window
// shows while the lines are counted, and the run ends at once, the lines
// as they were, with the refusal; or, 中断 pressed as the window first
// shows, without a word.
TEST_F(ScannerWindows, ManyLinesAreCountedInTheProgressWindowAndCanBeStopped)
{
    saveMenuSettings();
    writeEmptyLines(dir, 2 * qint64(qv::stock::kScannerMaxLines));
    auto w = addWindow<Tsp_sppdgladd_frm>();
    ASSERT_TRUE(qv::stock::startStocktakeOn(w.get(), {"01", qv::stock::kWholeWarehouse, ""}, "主仓库", ""));
    qv::Dataset *ds = w->lines()->lines();
    const QStringList held = scannerCounts(ds);
    ASSERT_FALSE(held.isEmpty());
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "中断" : "to the end");
        rec().clear();
        rec().answers = {false}; // the lines held stay
        bool shown = false;
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            if (!sp_jdt_frm)
                return;
            shown = true;
            if (stop)
                sp_jdt_frm->SpeedButton2Click();
        });
        press.start(0);
        QElapsedTimer clock;
        clock.start();
        qvtest::child<QAction>(w.get(), "N1")->trigger(); // 从盘点枪导入
        const qint64 took = clock.elapsed();
        press.stop();
        EXPECT_TRUE(shown) << "no progress window while the lines were counted";
        EXPECT_LT(took, 60000); // seconds, not the minutes of a line-by-line count
        ASSERT_FALSE(rec().texts().isEmpty());
        EXPECT_EQ(rec().texts().last(), stop ? QStringLiteral("目前网格中有数据,是否清空目前的数据?")
                                             : qv::stock::scannerTooManyLines());
        EXPECT_EQ(scannerCounts(ds), held);
    }
}

/// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// A value too long for a message or a scanner line, in either import into a
// whole-warehouse stocktake holding lines: the run is refused with its
// message, the long value quoted by its beginning and end around "…" and
// the sentence whole, the box of that message fits on the screen, the peak
// memory of the run stays within a few MB of where it started, and the
// lines are as they were (for 盘点枪 after Yes to the clearing too). A
// workbook cell holds at most 32 767 characters; the scanner file's line
// of 64 MB is refused by its number without being read into memory (read
// whole, it would take that and twice that again as text: many times the
// bound, alone, in the suite or under the address sanitizer, while what a
// run alone first loads stays well within it).
TEST_F(ScannerWindows, OverlongValuesRefusedWithinTheScreen)
{
    saveMenuSettings();
    const QChar e(0x2026);
    const QString notFoundHead = QStringLiteral("Excel表的第2行:商品信息中没有商品编号为:");
    const QString notFoundTail = QStringLiteral("的信息,请先将它加入到商品信息界面中!");
    const QString countHead = QStringLiteral("文本的第1行2列:盘点数量不是小数类型");
    const QStringList titles = qv::stock::stocktakeImport().titles;
    // written a piece at a time below: the test holds no such line itself
    const QString kLongLine = QStringLiteral("<64 MB>");
    constexpr qint64 kLongLineBytes = qint64(64) << 20;
    QStringList longRow;
    for (const QString &t : titles)
        longRow << (t == QStringLiteral("商品编号") ? QString(32767, QLatin1Char('9'))
                    : t == QStringLiteral("盘点数量") ? QStringLiteral("3") : QString());
    const struct {
        const char *name;
        QString book;     ///< 导入 of this workbook; otherwise 盘点枪 of `scan`
        QString scan;
        QString message;
    } cases[] = {
        {"导入: a goods number of 32 767 characters", qvtest::writeBook(dir.filePath("long.xls"), titles, {longRow}), {},
         notFoundHead + QString(50, QLatin1Char('9')) + e + QString(49, QLatin1Char('9')) + notFoundTail},
        {"盘点枪: a goods number of 64 MB", {}, kLongLine, QStringLiteral("文本的第2行:超过1000个字符,不能导入!")},
        {"盘点枪: a line one character past the bound", {}, "G2," + QString(998, QLatin1Char('7')),
         QStringLiteral("文本的第1行:超过1000个字符,不能导入!")},
        {"盘点枪: a count filling the bound", {}, "G1," + QString(997, QLatin1Char('x')) + "\nG2,1",
         countHead + QString(50, QLatin1Char('x')) + e + QString(49, QLatin1Char('x'))},
    };
    auto w = addWindow<Tsp_sppdgladd_frm>();
    ASSERT_TRUE(qv::stock::startStocktakeOn(w.get(), {"01", qv::stock::kWholeWarehouse, ""}, "主仓库", ""));
    qv::Dataset *ds = w->lines()->lines();
    const QStringList held = scannerCounts(ds);
    ASSERT_EQ(held, (QStringList{"1001=5=0", "G1=100=0", "G2=5=0"}));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scan == kLongLine) {
            QFile f(dir.filePath("scan.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("G1,3\n");
            const QByteArray piece(1 << 20, '9');
            for (qint64 n = 0; n < kLongLineBytes; n += piece.size())
                ASSERT_EQ(f.write(piece), piece.size());
            f.write(",3\nG2,1\n");
        } else if (c.book.isEmpty()) {
            writeText("scan.txt", c.scan);
        }
        rec().clear();
        const qint64 before = statusKb("VmRSS");
        {
            QFile peak(QStringLiteral("/proc/self/clear_refs"));
            ASSERT_TRUE(peak.open(QIODevice::WriteOnly));
            ASSERT_EQ(peak.write("5"), 1); // the peak starts again from here
        }
        if (c.book.isEmpty()) {
            rec().answers = {true}; // clear the lines first
            qvtest::child<QAction>(w.get(), "N1")->trigger();
        } else {
            importBook(*w, c.book);
        }
        const qint64 grown = statusKb("VmHWM") - before;
        ASSERT_FALSE(rec().messages.isEmpty());
        EXPECT_EQ(rec().last(), c.message);
        EXPECT_LT(grown, 16 * 1024) << "kB over the start of the run";
        EXPECT_EQ(scannerCounts(ds), held);

        const auto box = qv::makeMessageBox(rec().last(), qv::kInfoCaption, false, nullptr);
        box->show();
        qvtest::pump();
        EXPECT_LE(box->frameGeometry().width(), screen.width());
        EXPECT_LE(box->frameGeometry().height(), screen.height());
        box->hide();
    }
}

// A run that fails on a later row — 导入's workbook or 盘点枪's file, after
// the answer Yes or No to the clearing — or 盘点枪's run that finds no file
// after the clearing gives back every line the whole-warehouse stocktake
// held before it: the rows the clearing removed included, with the counts
// typed, and for a stored stocktake as the stored lines they were. The save
// then stores exactly those lines (a stored one keeps its line ids).
struct FailedRunCase {
    const char *name;
    bool stored;         ///< the stocktake is stored and open for 修改
    bool workbook;       ///< 导入 of a workbook; otherwise 盘点枪's file
    bool clear;          ///< 盘点枪: the answer to the clearing question
    const char *scan;    ///< 盘点枪: the file's text; nullptr: no file
    const char *message; ///< the run's last message
};

class ScannerFailedRuns : public ScannerWindows, public ::testing::WithParamInterface<FailedRunCase> {
protected:
    /// 导入 of a workbook whose rows count G2, G1 and goods nobody has.
    void importWorkbook(Tsp_sppdgladd_frm &w)
    {
        const QStringList titles = qv::stock::stocktakeImport().titles;
        QList<QStringList> rows;
        for (const char *spbh : {"G2", "G1", "99999"}) {
            QStringList row;
            for (const QString &t : titles)
                row << (t == QStringLiteral("商品编号") ? QString::fromLatin1(spbh)
                        : t == QStringLiteral("盘点数量") ? QStringLiteral("1") : QString());
            rows << row;
        }
        importBook(w, qvtest::writeBook(dir.filePath("lines.xls"), titles, rows));
    }
    /// Types `count` as the counted quantity of the line of `spbh`.
    static void typeCount(qv::Dataset *ds, const char *spbh, int count)
    {
        ASSERT_TRUE(ds->locate(QStringLiteral("spbh"), {QString::fromLatin1(spbh)}));
        ds->edit();
        ds->setValue(QStringLiteral("pdsl"), count);
        ds->post();
    }
    QString storedLines()
    {
        return value("select string_agg(spbh || '=' || trim_scale(pdsl) || '=' || trim_scale(sysl), ',' order by spbh)"
                     " from sp_sppdjlb");
    }
};

TEST_P(ScannerFailedRuns, GiveBackTheLinesTheSaveStores)
{
    const FailedRunCase &c = GetParam();
    saveMenuSettings();
    if (c.scan)
        writeText("scan.txt", QString::fromUtf8(c.scan));
    auto added = addWindow<Tsp_sppdgladd_frm>();
    ASSERT_TRUE(qv::stock::startStocktakeOn(added.get(), {"01", qv::stock::kWholeWarehouse, ""}, "主仓库", ""));
    typeCount(added->lines()->lines(), "G1", 98);
    typeCount(added->lines()->lines(), "G2", 3);
    QStringList held{"1001=5=0", "G1=98=-2", "G2=3=-2"};

    std::unique_ptr<Tsp_sppdgl_frm> list;
    std::unique_ptr<Tsp_sppdgladd_frm> opened;
    Tsp_sppdgladd_frm *w = added.get();
    QString ids;
    if (c.stored) {
        rec().clear();
        added->SpeedButton2Click(); // 保存
        ASSERT_EQ(rec().texts(), QStringList{});
        list = std::make_unique<Tsp_sppdgl_frm>();
        opened = std::make_unique<Tsp_sppdgladd_frm>(QStringLiteral("update"));
        opened->lx = QStringLiteral("update");
        opened->ADOQuery_gd_temp = list->headerQuery();
        opened->list = list.get();
        ASSERT_TRUE(opened->FormShow()) << rec().texts().join('|').toStdString();
        w = opened.get();
        typeCount(w->lines()->lines(), "1001", 7);
        held[0] = "1001=7=2";
        ids = value("select string_agg(id::text, ',' order by id) from sp_sppdjlb");
    }
    qv::Dataset *ds = w->lines()->lines();
    ASSERT_EQ(scannerCounts(ds), held);
    auto *save = w->widget<QWidget>(QStringLiteral("SpeedButton2"));
    ASSERT_TRUE(save->isEnabled());

    rec().clear();
    if (c.workbook) {
        importWorkbook(*w);
    } else {
        rec().answers = {c.clear};
        qvtest::child<QAction>(w, "N1")->trigger(); // 从盘点枪导入
    }
    ASSERT_FALSE(rec().texts().isEmpty());
    EXPECT_EQ(rec().texts().last(), QString::fromUtf8(c.message));
    EXPECT_EQ(scannerCounts(ds), held);
    EXPECT_TRUE(save->isEnabled());

    rec().clear();
    w->SpeedButton2Click(); // 保存
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(storedLines(), held.join(','));
    EXPECT_EQ(value("select count(*) from sp_sppdb"), "1");
    if (c.stored)
        EXPECT_EQ(value("select string_agg(id::text, ',' order by id) from sp_sppdjlb"), ids);
}

const char *const kUnknownInWorkbook = "Excel表的第4行:商品信息中没有商品编号为:99999的信息,请先将它加入到商品信息界面中!";
const char *const kScanFile = "G2,1\nG1,3\nNOSUCH999,4\n";
const char *const kUnknownInScan = "文本的第3行:商品信息中没有商品编号为:NOSUCH999的信息!";
const char *const kNoScanFile = "文件不存在,请重新到从盘点枪导入设置界面进行相关设置好后再操作!";

INSTANTIATE_TEST_SUITE_P(
    Stocktake, ScannerFailedRuns,
    ::testing::Values(FailedRunCase{"Import", false, true, false, nullptr, kUnknownInWorkbook},
                      FailedRunCase{"ScannerCleared", false, false, true, kScanFile, kUnknownInScan},
                      FailedRunCase{"ScannerKept", false, false, false, kScanFile, kUnknownInScan},
                      FailedRunCase{"ScannerClearedWithoutFile", false, false, true, nullptr, kNoScanFile},
                      FailedRunCase{"StoredImport", true, true, false, nullptr, kUnknownInWorkbook},
                      FailedRunCase{"StoredScannerCleared", true, false, true, kScanFile, kUnknownInScan},
                      FailedRunCase{"StoredScannerClearedWithoutFile", true, false, true, nullptr, kNoScanFile}),
    [](const ::testing::TestParamInfo<FailedRunCase> &info) { return std::string(info.param.name); });

TEST_F(ScannerWindows, EditWindowMenu)
{
    saveMenuSettings();
    writeText("scan.txt", "G1,98\n1001,6\n");
    auto w = addWindow<Tsp_sppdgladd_frm>();
    auto *button = qvtest::child<QToolButton>(w.get(), "SpeedButton3");
    EXPECT_FALSE(button->isEnabled()) << "no entry before a scope is chosen";
    ASSERT_TRUE(qv::stock::startStocktakeOn(w.get(), {"01", qv::stock::kWholeWarehouse, ""}, "主仓库", ""));
    EXPECT_TRUE(button->isEnabled());
    qv::Dataset *ds = w->lines()->lines();
    ASSERT_EQ(ds->recordCount(), 3);

    // 从盘点枪导入, the grid emptied first; the lines pass the stocktake's post rules
    rec().clear();
    rec().answers = {true};
    qvtest::child<QAction>(w.get(), "N1")->trigger();
    EXPECT_EQ(rec().texts(), (QStringList{"目前网格中有数据,是否清空目前的数据?", "导入成功,共导入2行数据"}));
    ASSERT_EQ(ds->recordCount(), 2);
    ds->first();
    EXPECT_EQ(ds->str("spbh") + "=" + ds->text("pdsl") + "=" + ds->text("sysl") + "=" + ds->text("pdje"), "G1=98=-2=205.80");

    rec().clear();
    qvtest::child<QAction>(w.get(), "N5")->trigger();
    EXPECT_EQ(rec().texts(), QStringList{"导出成功,路径在" + dir.filePath("goods.txt")});
    QFile f(dir.filePath("goods.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1001;5;\r\nA120;0;\r\nG1;100;\r\nG2;5;\r\n"));

    // the settings items open their windows modally
    QStringList opened;
    rec().onModal = [&opened](QDialog *d) {
        opened << d->windowTitle();
        return 0;
    };
    qvtest::child<QAction>(w.get(), "MenuItem1")->trigger();
    qvtest::child<QAction>(w.get(), "N4")->trigger();
    EXPECT_EQ(opened, (QStringList{"从盘点枪导入设置", "导出到盘点枪设置"}));
}

} // namespace

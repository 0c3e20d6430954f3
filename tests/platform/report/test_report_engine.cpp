// The report engine: template files, layout with groups and sums, the sample
// page, and the exports (PDF, JPEG, .xlsx) read back.
#include "platform/excel/workbook_reader.h"
#include "platform/report/barcode.h"
#include "platform/report/pdf_text.h"
#include "platform/report/report.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_render.h"
#include "report_fixtures.h"
#include "support/harness.h"
#include "support/ui.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPrinter>

using namespace qv;
using qvtest::band;
using qvtest::text;

namespace {

/// A document with two groups of lines on a small page, so that the lines
/// run onto a second page.
class GroupedReport : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        header = qvtest::makeModel(&owner, {"djbh"}, {{QStringLiteral("CG001")}});
        lines = qvtest::makeModel(&owner, {"lb", "spmc", "je"},
                                  {{"A", QStringLiteral("螺丝"), 1.5},
                                   {"A", QStringLiteral("螺母"), 2.25},
                                   {"A", QStringLiteral("垫圈"), 3},
                                   {"B", QStringLiteral("扳手"), 10},
                                   {"B", QStringLiteral("钳子"), 20},
                                   {"B", QStringLiteral("锤子"), 30.125},
                                   {"B", QStringLiteral("卷尺"), 40}});
        master.bind({header, {"djbh"}, {QStringLiteral("单据编号")}});
        master.addAlias("djbh", QStringLiteral("单据编号"));
        detail.bind({lines, {}, {QStringLiteral("类别"), QStringLiteral("商品"), QStringLiteral("金额")}});
        for (int i = 0; i < 3; ++i)
            detail.addAlias(detail.fieldNames().at(i), detail.fieldLabels().at(i));
        report.addDataset(&detail);
        report.addDataset(&master);
        report.setTemplate(groupedTemplate());
    }

    static ReportTemplate groupedTemplate()
    {
        ReportTemplate t;
        t.page.paper = QStringLiteral("Custom");
        t.page.width = 150;
        t.page.height = 100;
        ReportObject goods = text("Goods", {10, 0, 40, 8}, QString());
        goods.field = QStringLiteral("商品");
        t.bands = {
            band(BandType::ReportTitle, "ReportTitle1", 8,
                 {text("DocNo", {0, 0, 60, 8}, QStringLiteral("单号:[主.\"单据编号\"]")),
                  text("YMemo18", {60, 0, 40, 8}, QStringLiteral("制单人")),
                  text("Hidden", {100, 0, 30, 8}, QStringLiteral("不应出现"))}),
            band(BandType::PageHeader, "PageHeader1", 6, {text("Head", {0, 0, 130, 6}, QStringLiteral("商品 金额"))}),
            band(BandType::GroupHeader, "GroupHeader1", 5,
                 {text("GroupTitle", {0, 0, 130, 5}, QStringLiteral("类别:[类别] 共[SUM(金额)]"), "0.00")}, {},
                 QStringLiteral("[类别]")),
            band(BandType::Data, "DetailData1", 8,
                 {text("LineNo", {0, 0, 10, 8}, QStringLiteral("[LINE#]")), goods,
                  text("Amount", {50, 0, 30, 8}, QStringLiteral("[金额]"), "#,##0.00")},
                 QStringLiteral("明细")),
            band(BandType::GroupFooter, "GroupFooter1", 5,
                 {text("GroupSum", {0, 0, 130, 5}, QStringLiteral("小计:[SUM(金额)]"), "0.00")}),
            band(BandType::Summary, "Summary1", 6,
                 {text("Total", {50, 0, 30, 6}, QStringLiteral("[SUM(明细.\"金额\")]"), "0.00")}),
            band(BandType::PageFooter, "PageFooter1", 6,
                 {text("PageSum", {0, 0, 60, 6}, QStringLiteral("本页:[SUM(金额)]"), "0.00"),
                  text("PageNo", {60, 0, 70, 6}, QStringLiteral("第[PAGE#]页 共[TOTALPAGES#]页"))}),
        };
        return t;
    }

    QObject owner;
    QStandardItemModel *header = nullptr;
    QStandardItemModel *lines = nullptr;
    ReportDataset detail{QStringLiteral("明细")};
    ReportDataset master{QStringLiteral("主")};
    Report report;
};

TEST_F(GroupedReport, LaysOutGroupsSumsAndPagesAndWritesThePdf)
{
    EXPECT_TRUE(report.setObjectText("ymemo18", QStringLiteral("张三")));
    EXPECT_TRUE(report.setObjectVisible("Hidden", false));
    const PreparedReport r = report.prepare();
    ASSERT_EQ(r.pageCount(), 2);

    const QStringList p1 = r.pages.at(0).texts();
    const QStringList p2 = r.pages.at(1).texts();
    EXPECT_EQ(p1.mid(0, 6), (QStringList{QStringLiteral("单号:CG001"), QStringLiteral("张三"),
                                         QStringLiteral("商品 金额"), QStringLiteral("类别:A 共6.75"),
                                         QStringLiteral("1"), QStringLiteral("螺丝")}));
    EXPECT_TRUE(p1.contains(QStringLiteral("小计:6.75")));
    EXPECT_TRUE(p1.contains(QStringLiteral("类别:B 共100.13")));
    EXPECT_TRUE(p1.contains(QStringLiteral("本页:36.75")));
    EXPECT_TRUE(p1.contains(QStringLiteral("第1页 共2页")));
    EXPECT_FALSE(p1.contains(QStringLiteral("不应出现")));
    // the title is printed once; the page header on every page
    EXPECT_FALSE(p2.contains(QStringLiteral("单号:CG001")));
    EXPECT_EQ(p2.first(), QStringLiteral("商品 金额"));
    EXPECT_TRUE(p2.contains(QStringLiteral("30.13")));
    EXPECT_TRUE(p2.contains(QStringLiteral("小计:100.13")));
    EXPECT_TRUE(p2.contains(QStringLiteral("106.88")));
    EXPECT_TRUE(p2.contains(QStringLiteral("本页:70.13")));
    EXPECT_TRUE(p2.contains(QStringLiteral("第2页 共2页")));
    // line numbers run through the band across groups and pages
    EXPECT_TRUE(p2.contains(QStringLiteral("7")));

    // the single value of a text keeps its type for the spreadsheet export
    const PreparedItem *total = r.pages.at(1).find("Total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->value.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(total->value.toDouble(), 106.875);
    // the page footer stands at the foot of the page: 100 - 10 margin - 6
    EXPECT_DOUBLE_EQ(r.pages.at(0).find("PageNo")->rect.top(), 84);

    const QString pdf = QDir(m_home).filePath("grouped.pdf");
    ASSERT_TRUE(exportPdf(r, pdf));
    EXPECT_EQ(qvtest::pdfPageCount(pdf), 2);
}

// On roll paper the last page ends after its content, its page footer right
// after the summary; the pages before keep the full length.
TEST_F(GroupedReport, RollPaperEndsTheLastPageAfterItsContent)
{
    const PreparedReport full = report.prepare();
    report.tmpl().page.roll = true;
    const PreparedReport r = report.prepare();
    ASSERT_EQ(r.pageCount(), full.pageCount());
    EXPECT_DOUBLE_EQ(r.pages.at(0).size.height(), 100);
    const double summaryTop = r.pages.at(1).find("Total")->rect.top();
    EXPECT_DOUBLE_EQ(r.pages.at(1).find("PageNo")->rect.top(), summaryTop + 6);
    EXPECT_DOUBLE_EQ(r.pages.at(1).size.height(), summaryTop + 6 + 6 + 10);
    EXPECT_LT(r.pages.at(1).size.height(), 100);
    EXPECT_EQ(r.texts(), full.texts());
    // the page setup keeps it
    EXPECT_TRUE(PageSetupDialog(report.tmpl().page).page() == report.tmpl().page);
}

// Both workbook forms hold the same sheet: the values (numbers as numbers,
// rounded by their masks) at the same cells.
TEST_F(GroupedReport, ExportsOneJpegPerPageAndValuesToBothWorkbookForms)
{
    const PreparedReport r = report.prepare();
    const QStringList files = exportJpeg(r, QDir(m_home).filePath("doc.jpg"), 100);
    ASSERT_EQ(files, (QStringList{QDir(m_home).filePath("doc.jpg"), QDir(m_home).filePath("doc_2.jpg")}));
    for (const QString &f : files) {
        QImageReader reader(f);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), QSize(591, 394)); // 150 x 100 mm at 100 dpi
    }

    const struct {
        const char *name;
        bool (*write)(const PreparedReport &, const QString &, QString *);
    } forms[] = {{"doc.xlsx", exportXlsx}, {"doc.xls", exportXls}};
    QList<QMap<QPair<int, int>, QVariant>> sheets;
    for (const auto &form : forms) {
        SCOPED_TRACE(form.name);
        const QString file = QDir(m_home).filePath(QString::fromLatin1(form.name));
        QString error;
        ASSERT_TRUE(form.write(r, file, &error)) << error.toStdString();
        const Workbook book = Workbook::open(file, &error);
        ASSERT_TRUE(book.isOpen()) << error.toStdString();
        const Sheet sheet = book.sheet(0, &error);
        ASSERT_FALSE(sheet.isNull());
        bool sawTotal = false, sawGoods = false, sawTitle = false;
        QMap<QPair<int, int>, QVariant> values;
        for (int row = 0; row < sheet.rowCount(); ++row)
            for (int col = 0; col < sheet.columnCount(); ++col) {
                const QVariant v = sheet.cellValue(row, col);
                if (v.isValid())
                    values[{row, col}] = v;
                if (v.typeId() == QMetaType::Double && qAbs(v.toDouble() - 106.88) < 1e-9)
                    sawTotal = true; // rounded by the object's mask, stored as a number
                if (v.toString() == QStringLiteral("锤子"))
                    sawGoods = true;
                if (v.toString() == QStringLiteral("单号:CG001"))
                    sawTitle = true;
            }
        EXPECT_TRUE(sawTotal);
        EXPECT_TRUE(sawGoods);
        EXPECT_TRUE(sawTitle);
        sheets << values;
    }
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0], sheets[1]) << "the same cells in both forms";
}

TEST_F(GroupedReport, FieldReferencesResolveByAliasFieldNameAndDataset)
{
    ReportTemplate t;
    t.bands = {band(BandType::Data, "D", 5,
                    {text("ByAlias", {0, 0, 20, 5}, "[商品]"), text("ByField", {20, 0, 20, 5}, "[spmc]"),
                     text("Qualified", {40, 0, 20, 5}, "[主.\"单据编号\"]"),
                     text("Unknown", {60, 0, 20, 5}, "<[没有这个]>"),
                     text("Unclosed", {80, 0, 20, 5}, "[商品")},
                    QStringLiteral("明细"))};
    report.setTemplate(t);
    const PreparedPage page = report.prepare().pages.first();
    EXPECT_EQ(page.find("ByAlias")->text, QStringLiteral("螺丝"));
    EXPECT_EQ(page.find("ByField")->text, QStringLiteral("螺丝"));
    EXPECT_EQ(page.find("Qualified")->text, QStringLiteral("CG001"));
    EXPECT_EQ(page.find("Unknown")->text, QStringLiteral("<>"));
    EXPECT_EQ(page.find("Unclosed")->text, QStringLiteral("[商品"));

    // texts outside a dataset's band print the window's current record
    auto *documents = qvtest::makeModel(&owner, {"djbh"}, {{QStringLiteral("CG001")}, {QStringLiteral("CG002")}});
    master.bind({documents, {"djbh"}, {}, 1});
    EXPECT_EQ(report.prepare().pages.first().find("Qualified")->text, QStringLiteral("CG002"));

    // a disabled dataset offers nothing: its band prints no rows
    detail.setEnabled(false);
    EXPECT_EQ(report.prepare().pages.first().find("ByAlias"), nullptr);
}

// A detail band prints under each row of its master's band the rows that
// share the master row's link field, and is not printed on its own; the
// template file keeps master and link.
TEST_F(GroupedReport, DetailBandsPrintEachMasterRowsOwnRows)
{
    auto *partners = qvtest::makeModel(&owner, {"wldwbh", "wldwmc"},
                                       {{"K1", QStringLiteral("华联")}, {"K2", QStringLiteral("大华")},
                                        {"K3", QStringLiteral("无联系人")}});
    auto *contacts = qvtest::makeModel(&owner, {"wldwbh", "xm"},
                                       {{"K2", QStringLiteral("王五")}, {"K1", QStringLiteral("张三")},
                                        {"k1", QStringLiteral("李四")}, {"K9", QStringLiteral("别家")}});
    detail.bind({partners});
    master.bind({contacts});
    ReportTemplate t;
    t.page.height = 2000;
    ReportBand contactBand = band(BandType::Data, "Contacts", 5, {text("Name", {10, 0, 30, 5}, "-[主.\"xm\"]")},
                                  QStringLiteral("主"));
    contactBand.master = QStringLiteral("明细");
    contactBand.link = QStringLiteral("wldwbh");
    t.bands = {band(BandType::Data, "Partners", 5, {text("Partner", {0, 0, 30, 5}, "[wldwmc]")}, QStringLiteral("明细")),
               contactBand};
    const ReportTemplate read = ReportTemplate::fromBytes(t.toBytes());
    EXPECT_EQ(read.bands.at(1).master, QStringLiteral("明细"));
    EXPECT_EQ(read.bands.at(1).link, QStringLiteral("wldwbh"));
    report.setTemplate(read);
    EXPECT_EQ(report.prepare().texts(), (QStringList{QStringLiteral("华联"), QStringLiteral("-张三"),
                                                     QStringLiteral("-李四"), QStringLiteral("大华"),
                                                     QStringLiteral("-王五"), QStringLiteral("无联系人")}));
    // a link naming no field of both datasets prints no detail rows, not every row
    report.tmpl().bands[1].link = QStringLiteral("nosuch");
    EXPECT_EQ(report.prepare().texts(),
              (QStringList{QStringLiteral("华联"), QStringLiteral("大华"), QStringLiteral("无联系人")}));
}

TEST(ReportValueText, NumbersDatesAndNulls)
{
    const QList<std::tuple<QVariant, QString, QString>> cases = {
        {2.345, "0.00", "2.35"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.1 + 0.2, "", "0.3"},
        {qlonglong(12), "", "12"},
        {QStringLiteral("7.125"), "0.00", "7.13"}, // numeric text from a query
        {QStringLiteral("abc"), "0.00", "abc"},
        {QDate(2024, 3, 9), "", "2024-03-09"},
        {QDate(2024, 3, 9), "yyyy年mm月dd日", "2024年03月09日"},
        {QDateTime(QDate(2024, 3, 9), QTime(0, 0)), "", "2024-03-09"},
        {QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)), "", "2024-03-09 14:05:07"},
        {QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)), "hh:nn", "14:05"},
        {QVariant(), "0.00", ""},
    };
    for (const auto &[value, mask, expected] : cases)
        EXPECT_EQ(reportValueText(value, mask), expected) << mask.toStdString();
}

// A text with an account mask and no format of its own prints by the masks
// the report is prepared with (the account set's decimals, read at each
// preparation); a format the operator gave wins; a text with neither prints
// the shortest form.
TEST_F(GroupedReport, AccountMasksFollowTheDecimalsUnlessTheTextHasItsOwnFormat)
{
    ReportTemplate t;
    ReportObject byMask = text("ByMask", {0, 0, 30, 6}, QStringLiteral("[金额]"));
    byMask.mask = AccountMask::Amount;
    ReportObject sum = text("Sum", {30, 0, 30, 6}, QStringLiteral("合计:[SUM(金额)]"));
    sum.mask = AccountMask::Amount;
    ReportObject own = text("Own", {60, 0, 30, 6}, QStringLiteral("[金额]"), "0.0");
    own.mask = AccountMask::Amount;
    ReportObject quantity = text("Quantity", {90, 0, 30, 6}, QString());
    quantity.field = QStringLiteral("金额");
    quantity.mask = AccountMask::Quantity;
    t.bands = {band(BandType::Summary, "Summary1", 6,
                    {byMask, sum, own, quantity, text("Plain", {120, 0, 30, 6}, QStringLiteral("[金额]"))})};
    report.setTemplate(t);
    lines->setData(lines->index(0, 2), 1.23456); // the current row a summary's [金额] prints

    ReportMasks masks;
    report.setMaskSource([&masks] { return masks; });
    struct Case {
        ReportMasks masks;
        QStringList texts;
    } cases[] = {
        {{"0.##", "0.##", "0.##"}, {"1.23", "合计:106.61", "1.2", "1.23", "1.23456"}},
        {{"0.000", "0.##", "0.0000"}, {"1.2346", "合计:106.6096", "1.2", "1.235", "1.23456"}},
        {{"0", "0", "#,##0.00"}, {"1.23", "合计:106.61", "1.2", "1", "1.23456"}},
    };
    for (const Case &c : cases) {
        masks = c.masks;
        const PreparedReport r = report.prepare();
        const PreparedPage &page = r.pages.last();
        QStringList got;
        for (const char *name : {"ByMask", "Sum", "Own", "Quantity", "Plain"})
            got << page.find(QLatin1String(name))->text;
        EXPECT_EQ(got, c.texts) << c.masks.je.toStdString();
        // the spreadsheet export writes the mask the text printed with
        EXPECT_EQ(page.find("ByMask")->format, c.masks.je);
    }
}

// A text that does not fit its box prints in a smaller font: a column title
// wider than its column stands on one line inside it instead of wrapping out
// of the box; a title that fits, or that wraps within a tall box, keeps its
// size; a long value shrinks no further than the floor.
TEST(TextFit, TitlesShrinkUntilTheyFitTheirColumn)
{
    const QString title = QStringLiteral("往来单位编号");
    struct Case {
        QRectF box;
        bool wrap;
        QString text;
        bool shrinks;
    } cases[] = {
        {{0, 0, 40, 7}, true, title, false},   // fits on one line
        {{0, 0, 18, 7}, true, title, true},    // two rows do not fit 7 mm
        {{0, 0, 18, 7}, false, title, true},   // one row too wide
        {{0, 0, 18, 14}, true, title, false},  // two rows fit a tall box
        {{0, 0, 12.7, 7}, true, QStringLiteral("库存单位"), true},
        {{0, 0, 4, 5}, false, QStringLiteral("一二三四五六七八九十"), true}, // down to the floor
    };
    for (const Case &c : cases) {
        PreparedItem it;
        it.rect = c.box;
        it.text = c.text;
        it.wordWrap = c.wrap;
        it.font.size = 9;
        it.font.bold = true;
        const double size = fittedFontSize(it);
        EXPECT_EQ(size < 9, c.shrinks) << c.box.width() << " " << size;
        if (!c.shrinks)
            continue;
        EXPECT_GE(size, kMinReportFontSize);
        // measured as the page draws it: one row within the box's width
        it.font.size = size;
        const QImage img = [&] {
            PreparedPage page;
            page.size = QSizeF(c.box.width() + 20, c.box.height() + 20);
            it.rect = c.box.translated(10, 10);
            page.items = {it};
            return pageImage(page, 300);
        }();
        const double ppm = 300 / 25.4;
        const QRect ink = qvtest::inkBounds(img);
        if (size > kMinReportFontSize) {
            // the glyphs stand inside the box, clear of the edges the box
            // cuts a text off at
            const QRectF inside = QRectF(c.box.translated(10, 10)).adjusted(0.3, 0.1, -0.3, -0.1);
            EXPECT_TRUE(QRectF(inside.x() * ppm, inside.y() * ppm, inside.width() * ppm, inside.height() * ppm)
                            .contains(QRectF(ink)))
                << c.text.toStdString() << " at " << size;
        }
    }
}

TEST(ReportTemplateFile, RoundTripsEveryKindOfObjectAndRefusesForeignFiles)
{
    ReportTemplate t = Report::sampleTemplate({QStringLiteral("编号"), QStringLiteral("名称")});
    t.page.landscape = true;
    t.page.margins = QMarginsF(5, 6, 7, 8);
    t.page.roll = true;
    ReportObject bar;
    bar.type = ObjectType::Barcode;
    bar.name = "Bar";
    bar.rect = {1, 2, 40, 15};
    bar.barcode = BarcodeKind::QrCode;
    bar.text = "[编号]";
    bar.showText = false;
    ReportObject pic;
    pic.type = ObjectType::Picture;
    pic.name = "Pic";
    pic.image = QByteArray("\x89PNG-bytes", 10);
    pic.keepAspect = false;
    pic.frame = FrameTop | FrameBottom;
    ReportObject line;
    line.type = ObjectType::Line;
    line.name = "Line1";
    line.lineWidth = 0.5;
    ReportObject styled = text("Styled", {3, 4, 5, 6}, "x", "0.00");
    styled.mask = AccountMask::Price;
    styled.font = {QStringLiteral("Noto Serif CJK SC"), 12, true, true, true};
    styled.halign = Qt::AlignRight;
    styled.valign = Qt::AlignBottom;
    styled.visible = false;
    styled.wordWrap = false;
    ReportBand group = band(BandType::GroupHeader, "G", 4, {bar, pic, line, styled}, {}, "[编号]");
    group.visible = false;
    t.bands.insert(1, group);

    const ReportTemplate back = ReportTemplate::fromBytes(t.toBytes());
    EXPECT_TRUE(back == t);

    QByteArray newer = t.toBytes();
    newer.replace("\"version\": 1", "\"version\": 99");
    EXPECT_THROW(ReportTemplate::fromBytes(newer), ReportError);
    EXPECT_THROW(ReportTemplate::fromBytes("<?xml version=\"1.0\"?><TfrxReport/>"), ReportError);
    EXPECT_THROW(ReportTemplate::fromBytes(QByteArray()), ReportError);

    // a failed load keeps the template the report held
    Report report;
    report.setTemplate(t);
    EXPECT_THROW(report.loadFromBytes("garbage"), ReportError);
    EXPECT_TRUE(report.tmpl() == t);
}

class SamplePage : public qvtest::UiTest {};

TEST_F(SamplePage, TabulatesEveryNamedColumnOfTheLines)
{
    QObject owner;
    auto *model = qvtest::makeModel(&owner, {"spbh", "spmc", "sl"},
                                    {{"P01", QStringLiteral("螺丝"), 5.0}, {"P02", QStringLiteral("螺母"), 12.5}});
    ReportDataset lines(QStringLiteral("明细"));
    lines.bind({model});
    lines.addAlias("spbh", QStringLiteral("编号"));
    lines.addAlias("sl", QStringLiteral("数量"));
    Report report;
    report.addDataset(&lines);
    EXPECT_TRUE(report.isSample());
    report.refreshSample();
    report.setObjectText("YMemo100", QStringLiteral("测试公司"));

    const PreparedReport r = report.prepare();
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(r.pages.first().texts(),
              (QStringList{QStringLiteral("测试公司"), QStringLiteral("编号"), QStringLiteral("数量"), "P01", "5",
                           "P02", "12.5", QStringLiteral("第1页 共1页")}));
    EXPECT_EQ(r.pages.first().size, QSizeF(210, 297));
    // numbers are right-aligned
    EXPECT_EQ(r.pages.first().find("Cell2")->halign, int(Qt::AlignRight));

    // a loaded template is no sample: binding again leaves it alone
    report.setTemplate(Report::sampleTemplate({QStringLiteral("编号")}));
    report.refreshSample();
    EXPECT_FALSE(report.isSample());
    EXPECT_EQ(report.tmpl().findObject("Title2"), nullptr);

    // many columns turn the page
    QStringList many;
    for (int i = 0; i < 16; ++i)
        many << QStringLiteral("列%1").arg(i);
    EXPECT_TRUE(Report::sampleTemplate(many).page.landscape);
}

class Barcodes : public qvtest::UiTest {};

/// Renders a barcode object as printed and reads it back.
QString readBack(BarcodeKind kind, const QString &content)
{
    ReportTemplate t;
    ReportObject o;
    o.type = ObjectType::Barcode;
    o.name = "Bar";
    o.barcode = kind;
    o.text = content;
    o.rect = kind == BarcodeKind::QrCode ? QRectF(10, 5, 30, 30) : QRectF(10, 5, 60, 20);
    t.bands = {band(BandType::PageHeader, "H", 40, {o})};
    t.page.height = 60;
    const PreparedReport r = prepareReport(t, {});
    const QImage img = pageImage(r.pages.first(), 300).convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    const ZXing::Result res =
        ZXing::ReadBarcode({img.constBits(), img.width(), img.height(), ZXing::ImageFormat::Lum,
                            int(img.bytesPerLine())},
                           hints);
    return res.isValid() ? QString::fromStdString(res.text()) : QString();
}

TEST_F(Barcodes, PrintedSymbolsDecodeBack)
{
    EXPECT_EQ(readBack(BarcodeKind::Ean13, "690123456789"), "6901234567892"); // check digit added
    EXPECT_EQ(readBack(BarcodeKind::Code128, "QV-2024/001"), "QV-2024/001");
    EXPECT_EQ(readBack(BarcodeKind::QrCode, QStringLiteral("商品编号P01")), QStringLiteral("商品编号P01"));
}

TEST_F(Barcodes, RefusesContentTheSymbologyCannotHold)
{
    QString error;
    EXPECT_TRUE(encodeBarcode(BarcodeKind::Ean13, "69012345678", &error).isNull()); // 11 digits
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(encodeBarcode(BarcodeKind::Ean13, "6901234567890").isNull()); // wrong check digit
    EXPECT_TRUE(encodeBarcode(BarcodeKind::Code128, QStringLiteral("条码")).isNull());
    EXPECT_FALSE(encodeBarcode(BarcodeKind::Ean13, "6901234567892").isNull());
}

// The designer names bands in Chinese; the stored names stay as they are.
TEST(BandNames, DesignerShowsChineseNamesForTheGivenOnes)
{
    const struct {
        BandType type;
        const char *name;
        const char *shown;
    } cases[] = {
        {BandType::PageHeader, "PageHeader1", "页头"},
        {BandType::Data, "DetailData1", "主项数据"},
        {BandType::Data, "masterdata2", "主项数据2"},
        {BandType::Summary, "ReportSummary1", "报表合计"},
        {BandType::PageFooter, "PageFooter1", "页脚"},
        {BandType::GroupHeader, "GroupHeader3", "分组头3"},
        {BandType::ReportTitle, "ReportTitle", "报表标题"},
        {BandType::Data, "商品行", "主项数据: 商品行"},
        {BandType::Summary, "Totals", "报表合计: Totals"},
    };
    for (const auto &c : cases) {
        ReportBand b;
        b.type = c.type;
        b.name = QString::fromUtf8(c.name);
        EXPECT_EQ(bandDisplayName(b), QString::fromUtf8(c.shown)) << c.name;
    }
}

// A PDF's text layer reads back what its page shows: document numbers with
// their digits, ideographs the font shares with radical forms (入, 日, 车, 门,
// 页 …), specifications like "1L", spaces as spaces; whether exported or
// printed to a PDF file, in the regular and the bold face.
TEST(PdfText, ExportedAndPrintedPdfsReadBackWhatThePagesShow)
{
    const QStringList shown = {QStringLiteral("单据编号：CJ2612140001"), QStringLiteral("入库日期：2026-12-14"),
                               QStringLiteral("可乐 1L 400g"), QStringLiteral("车门 页 长风 马 鱼 鸟 见 贝 龙"),
                               QStringLiteral("ABC 0123456789")};
    PreparedReport report;
    PreparedPage page;
    page.size = QSizeF(210, 297);
    for (int i = 0; i < shown.size(); ++i) {
        PreparedItem it;
        it.rect = QRectF(10, 10 + 10 * i, 190, 8);
        it.text = shown.at(i);
        it.font.bold = i % 2 == 1;
        it.wordWrap = false;
        page.items << it;
    }
    report.pages << page;

    const QString dir = qvtest::tempDir();
    const QString exported = dir + QStringLiteral("/exported.pdf");
    ASSERT_TRUE(exportPdf(report, exported));
    const QString printed = dir + QStringLiteral("/printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    ASSERT_TRUE(printReport(report, printer));

    for (const QString &file : {exported, printed}) {
        SCOPED_TRACE(file.toStdString());
        const QString text = qvtest::pdfText(file);
        if (text.isNull())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        for (const QString &line : shown)
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << " in\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('\t')));
        for (char32_t c : text.toUcs4())
            EXPECT_FALSE(c >= 0x2E80 && c <= 0x2FDF) << "a radical form U+" << std::hex << uint(c);

        // a repaired file needs nothing more
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray pdf = f.readAll();
        const QByteArray before = pdf;
        QSet<char32_t> chars;
        for (const QString &line : shown)
            for (char32_t c : line.toUcs4())
                chars.insert(c);
        EXPECT_FALSE(repairPdfText(pdf, {QFont(defaultReportFont())}, chars));
        EXPECT_EQ(pdf, before);
    }
    // what is not laid out as Qt writes it is left alone
    QByteArray foreign("%PDF-1.4\n1 0 obj\n<< /ToUnicode 2 0 R >>\nendobj\nstartxref\n9\n%%EOF\n");
    const QByteArray kept = foreign;
    EXPECT_FALSE(repairPdfText(foreign, {QFont(defaultReportFont())}, {U'入'}));
    EXPECT_EQ(foreign, kept);
}

} // namespace

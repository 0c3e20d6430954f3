// The preview and the designer, driven through their widgets.
#include "platform/ui/tool_button.h"
#include "platform/report/report_designer.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_render.h"
#include "report_fixtures.h"
#include "support/harness.h"
#include "support/ui.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace qv;

namespace {

class ReportWindows : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        QList<QVariantList> rows;
        for (int i = 1; i <= 60; ++i)
            rows << QVariantList{QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("商品%1").arg(i),
                                 double(i)};
        model = qvtest::makeModel(&owner, {"spbh", "spmc", "sl"}, rows);
        lines.bind({model});
        lines.addAlias("spbh", QStringLiteral("编号"));
        lines.addAlias("spmc", QStringLiteral("名称"));
        lines.addAlias("sl", QStringLiteral("数量"));
        report.addDataset(&lines);
        report.refreshSample(); // 60 rows of 6 mm: more than one A4 page
    }

    QObject owner;
    QStandardItemModel *model = nullptr;
    ReportDataset lines{QStringLiteral("明细")};
    Report report;
};

TEST_F(ReportWindows, PreviewNavigatesZoomsPrintsAndSetsUpThePage)
{
    ReportPreview preview(&report);
    const int pages = preview.prepared().pageCount();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(qvtest::child<QLabel>(&preview, "PageCount")->text(), QStringLiteral("/ %1").arg(pages));
    qvtest::child<QToolButton>(&preview, "ToolNext")->click();
    EXPECT_EQ(preview.pageIndex(), 1);
    qvtest::child<QToolButton>(&preview, "ToolLast")->click();
    EXPECT_EQ(preview.pageIndex(), pages - 1);
    qvtest::child<QToolButton>(&preview, "ToolNext")->click(); // stays on the last page
    EXPECT_EQ(preview.pageIndex(), pages - 1);
    qvtest::child<QSpinBox>(&preview, "PageSpin")->setValue(1);
    EXPECT_EQ(preview.pageIndex(), 0);
    qvtest::child<QComboBox>(&preview, "ZoomBox")->setCurrentText("200%");
    EXPECT_DOUBLE_EQ(preview.zoom(), 2.0);

    // print the current page only, to a PDF printer
    const QString file = QDir(m_home).filePath("printed.pdf");
    rec().onModal = [&](QDialog *d) {
        auto *dlg = qobject_cast<QPrintDialog *>(d);
        EXPECT_NE(dlg, nullptr);
        dlg->printer()->setOutputFormat(QPrinter::PdfFormat);
        dlg->printer()->setOutputFileName(file);
        dlg->printer()->setPrintRange(QPrinter::CurrentPage);
        return int(QDialog::Accepted);
    };
    qvtest::child<QToolButton>(&preview, "ToolPrint")->click();
    EXPECT_EQ(qvtest::pdfPageCount(file), 1);

    // landscape: fewer rows per page, so more pages
    rec().onModal = [](QDialog *d) {
        qvtest::child<QComboBox>(d, "OrientationBox")->setCurrentIndex(1);
        qvtest::child<QDoubleSpinBox>(d, "MarginLeft")->setValue(20);
        return int(QDialog::Accepted);
    };
    qvtest::child<QToolButton>(&preview, "ToolPageSetup")->click();
    EXPECT_TRUE(report.tmpl().page.landscape);
    EXPECT_EQ(report.tmpl().page.margins.left(), 20);
    EXPECT_EQ(preview.prepared().pages.first().size, QSizeF(297, 210));
    EXPECT_GT(preview.prepared().pageCount(), pages);

    // an export that cannot be written is reported
    rec().onModal = [&](QDialog *d) {
        qobject_cast<QFileDialog *>(d)->selectFile(QDir(m_home).filePath("missing/dir/x.pdf"));
        return int(QDialog::Accepted);
    };
    qvtest::child<QToolButton>(&preview, "ToolExportPdf")->click();
    EXPECT_EQ(rec().texts(), QStringList{kExportFailed});
}

// 查找 goes from text to text through the pages and marks the one found; the
// outline lists the pages; 保存 writes the prepared pages and 打开 shows them
// again without the report's data; a file that is not one is refused.
TEST_F(ReportWindows, PreviewFindsSavesOpensAndOutlinesThePages)
{
    ReportPreview preview(&report);
    const int pages = preview.prepared().pageCount();
    ASSERT_GE(pages, 2);
    // the last row prints on the last page; "商品6" is in 商品6 and 商品60
    qvtest::child<QLineEdit>(&preview, "FindBox")->setText(QStringLiteral("商品60"));
    qvtest::child<QToolButton>(&preview, "ToolFind")->click();
    EXPECT_EQ(preview.pageIndex(), pages - 1);
    ASSERT_NE(preview.foundItem(), nullptr);
    EXPECT_EQ(preview.foundItem()->text, QStringLiteral("商品60"));
    preview.setPageIndex(0);
    EXPECT_TRUE(preview.find(QStringLiteral("商品6")));
    EXPECT_EQ(preview.foundItem()->text, QStringLiteral("商品6"));
    EXPECT_TRUE(preview.find(QStringLiteral("商品6")));
    EXPECT_EQ(preview.foundItem()->text, QStringLiteral("商品60"));
    EXPECT_TRUE(preview.find(QStringLiteral("商品6"))); // round again from the first page
    EXPECT_EQ(preview.foundItem()->text, QStringLiteral("商品6"));
    rec().clear();
    EXPECT_FALSE(preview.find(QStringLiteral("没有的字")));
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("没有找到\"没有的字\"!")});

    auto *outline = qvtest::child<QTreeWidget>(&preview, "Outline");
    EXPECT_TRUE(outline->isHidden());
    qvtest::child<QToolButton>(&preview, "ToolOutline")->click();
    EXPECT_FALSE(outline->isHidden());
    ASSERT_EQ(outline->topLevelItemCount(), pages);
    EXPECT_EQ(outline->topLevelItem(1)->text(0), QStringLiteral("第2页"));
    outline->setCurrentItem(outline->topLevelItem(1));
    EXPECT_EQ(preview.pageIndex(), 1);

    const QString file = QDir(m_home).filePath("pages.qvp");
    QString saveCaption;
    rec().onModal = [&](QDialog *d) {
        saveCaption = d->windowTitle();
        qobject_cast<QFileDialog *>(d)->selectFile(file);
        return int(QDialog::Accepted);
    };
    qvtest::child<QToolButton>(&preview, "ToolSave")->click();
    rec().onModal = nullptr;
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(saveCaption, QStringLiteral("保存"));
    // every tool of the bar shows its picture above its caption
    for (const char *tool : {"ToolPrint", "ToolOpen", "ToolSave", "ToolFind", "ToolOutline", "ToolFirst", "ToolClose"}) {
        auto *b = qvtest::child<QToolButton>(&preview, tool);
        EXPECT_FALSE(b->icon().isNull()) << tool;
        EXPECT_TRUE(qv::hasToolBarLook(b)) << tool;
    }

    // another report's preview opens the file: the same pages, the same texts
    model->removeRows(0, model->rowCount());
    ReportPreview other(&report);
    ASSERT_NE(other.prepared().texts(), preview.prepared().texts());
    rec().onModal = [&](QDialog *d) {
        qobject_cast<QFileDialog *>(d)->selectFile(file);
        return int(QDialog::Accepted);
    };
    qvtest::child<QToolButton>(&other, "ToolOpen")->click();
    rec().onModal = nullptr;
    EXPECT_EQ(other.prepared().pageCount(), pages);
    EXPECT_EQ(other.prepared().texts(), preview.prepared().texts());
    EXPECT_FALSE(qvtest::child<QToolButton>(&other, "ToolPageSetup")->isEnabled());

    // a file cut short, and one of another kind, are refused; the pages stay
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    for (const QByteArray &bad : {bytes.left(bytes.size() / 2), QByteArray("%PDF-1.4 not ours")}) {
        QFile w(file);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(bad);
        w.close();
        rec().clear();
        EXPECT_FALSE(other.openPrepared(file));
        EXPECT_EQ(rec().texts(), QStringList{kPreparedOpenFailed});
        EXPECT_EQ(other.prepared().pageCount(), pages);
    }
}

/// Sends a mouse event with its buttons, as a real drag does.
void mouse(QWidget *w, QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The designer's tool bar wears the program's one look: each tool a picture
// above its caption.
TEST_F(ReportWindows, DesignerToolsShowTheirPictures)
{
    ReportDesigner designer(&report, {});
    auto *bar = designer.findChild<QToolBar *>("ToolBar1");
    ASSERT_NE(bar, nullptr);
    int tools = 0;
    for (QToolButton *b : bar->findChildren<QToolButton *>()) {
        if (b->text().isEmpty())
            continue; // the bar's own extension arrow
        ++tools;
        EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
        EXPECT_TRUE(qv::hasToolBarLook(b)) << b->text().toStdString();
    }
    EXPECT_EQ(tools, 11); // 保存 预览 页面设置 | 文本 线 矩形 图片 条码 | 添加区 删除 | 关闭
}

// The field list takes most of the side's height: a dataset has dozens of
// fields, a text's properties fit in fewer rows.
TEST_F(ReportWindows, DesignerFieldListTakesMostOfTheSide)
{
    ReportDesigner designer(&report, {});
    designer.resize(1200, 700);
    designer.show();
    qvtest::pump();
    auto *fields = qvtest::child<QTreeWidget>(&designer, "FieldTree");
    auto *props = qvtest::child<QWidget>(&designer, "PropertyTable");
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(props, nullptr);
    EXPECT_GT(fields->height(), props->height());
    EXPECT_GE(fields->height(), 700 / 2);
    designer.hide();
}

TEST_F(ReportWindows, DesignerAddsObjectsWithAToolAndAClick)
{
    ReportDesigner designer(&report, {});
    auto *canvas = designer.findChild<QWidget *>("DesignCanvas");
    ASSERT_NE(canvas, nullptr);
    const double ppm = canvas->logicalDpiX() / 25.4;
    const ReportTemplate &t = report.tmpl();
    ASSERT_EQ(t.bands.at(1).type, BandType::Data);
    // band areas: top gap, top margin, then per band a caption strip, its height and a 4 px gap
    const double left = 16 + t.page.margins.left() * ppm;
    const double dataTop = 16 + t.page.margins.top() * ppm + 16 + t.bands.at(0).height * ppm + 4 + 16;
    const int before = int(t.bands.at(1).objects.size());

    QAction *tool = designer.findChild<QAction *>("ActBarcode");
    tool->setChecked(true);
    const QPointF at(left + 50 * ppm, dataTop + 1 * ppm);
    mouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_FALSE(tool->isChecked());
    ASSERT_EQ(t.bands.at(1).objects.size(), before + 1);
    const ReportObject &bar = t.bands.at(1).objects.last();
    EXPECT_EQ(bar.type, ObjectType::Barcode);
    EXPECT_EQ(bar.name, "Barcode1");
    EXPECT_NEAR(bar.rect.x(), 50, 0.5);
    EXPECT_NEAR(bar.rect.y(), 1, 0.5);
    EXPECT_GE(t.bands.at(1).height, bar.rect.bottom()); // the band grew to hold it
    EXPECT_EQ(designer.selectedBand(), 1);
    EXPECT_EQ(designer.selectedObject(), before);
    EXPECT_FALSE(report.isSample());
    EXPECT_TRUE(report.isModified());
    const PreparedReport prepared = report.prepare(); // `printed` points into it
    const PreparedItem *printed = prepared.pages.first().find("Barcode1");
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->kind, PreparedItem::Bars);
    EXPECT_FALSE(printed->image.isNull());

    // Delete removes the selection; without a tool a click selects
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(canvas, &del);
    EXPECT_EQ(t.bands.at(1).objects.size(), before);
}

TEST_F(ReportWindows, DesignerEditsThroughMouseAndPropertyTable)
{
    int saves = 0;
    bool saveAnswer = true;
    ReportDesigner designer(&report, [&](Report *, bool) {
        ++saves;
        return saveAnswer;
    });
    auto *canvas = designer.findChild<QWidget *>("DesignCanvas");
    const double ppm = canvas->logicalDpiX() / 25.4;

    // an object added through the API, then dragged 10 mm right and 2 mm down
    const int band = 0; // page header
    const int index = designer.addObject(ObjectType::Text, band, QPointF(100, 1));
    ASSERT_GE(index, 0);
    const QRectF before = report.tmpl().bands.at(band).objects.at(index).rect;
    // find the object's centre on the canvas: the page header's band area starts
    // after the top gap, the top margin and one caption strip
    const double left = 16 + report.tmpl().page.margins.left() * ppm;
    const double top = 16 + report.tmpl().page.margins.top() * ppm + 16;
    const QPointF centre(left + before.center().x() * ppm, top + before.center().y() * ppm);
    designer.select(-1, -1);
    mouse(canvas, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    EXPECT_EQ(designer.selectedObject(), index);
    mouse(canvas, QEvent::MouseMove, centre + QPointF(10 * ppm, 2 * ppm), Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, centre + QPointF(10 * ppm, 2 * ppm), Qt::NoButton);
    QRectF moved = report.tmpl().bands.at(band).objects.at(index).rect;
    EXPECT_NEAR(moved.x(), before.x() + 10, 0.5);
    EXPECT_NEAR(moved.y(), before.y() + 2, 0.5);
    EXPECT_EQ(moved.size(), before.size());

    // the resize handle at the bottom-right corner
    const QPointF corner(left + moved.right() * ppm, top + moved.bottom() * ppm);
    mouse(canvas, QEvent::MouseButtonPress, corner, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, corner + QPointF(5 * ppm, 1 * ppm), Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, corner + QPointF(5 * ppm, 1 * ppm), Qt::NoButton);
    const QRectF resized = report.tmpl().bands.at(band).objects.at(index).rect;
    EXPECT_EQ(resized.topLeft(), moved.topLeft());
    EXPECT_NEAR(resized.width(), moved.width() + 5, 0.5);
    EXPECT_NEAR(resized.height(), moved.height() + 1, 0.5);

    // the property table
    auto *text = qvtest::child<QLineEdit>(&designer, "prop_text");
    text->setText(QStringLiteral("合计:[SUM(数量)]"));
    emit text->editingFinished();
    qvtest::child<QLineEdit>(&designer, "prop_format")->setText("0.00");
    emit qvtest::child<QLineEdit>(&designer, "prop_format")->editingFinished();
    qvtest::child<QComboBox>(&designer, "prop_halign")->setCurrentText(QStringLiteral("右"));
    qvtest::child<QComboBox>(&designer, "prop_frame")->setCurrentText(QStringLiteral("四周"));
    qvtest::child<QCheckBox>(&designer, "prop_bold")->setChecked(true);
    qvtest::child<QDoubleSpinBox>(&designer, "prop_fontSize")->setValue(12);
    auto *name = qvtest::child<QLineEdit>(&designer, "prop_name");
    name->setText("YMemo100"); // taken: refused
    emit name->editingFinished();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("名称不能为空或重复!")});
    qvtest::pump();
    name = qvtest::child<QLineEdit>(&designer, "prop_name");
    name->setText("SumMemo");
    emit name->editingFinished();
    const ReportObject &o = report.tmpl().bands.at(band).objects.at(index);
    EXPECT_EQ(o.name, "SumMemo");
    EXPECT_EQ(o.text, QStringLiteral("合计:[SUM(数量)]"));
    EXPECT_EQ(o.halign, int(Qt::AlignRight));
    EXPECT_EQ(o.frame, int(FrameAll));
    EXPECT_TRUE(o.font.bold);
    EXPECT_EQ(o.font.size, 12);
    EXPECT_EQ(report.prepare().pages.first().find("SumMemo")->text, QStringLiteral("合计:1830.00"));

    // a field from the tree goes into the selected band
    auto *tree = qvtest::child<QTreeWidget>(&designer, "FieldTree");
    QTreeWidgetItem *ds = tree->topLevelItem(0);
    ASSERT_EQ(ds->text(0), QStringLiteral("明细"));
    designer.select(1, -1);
    emit tree->itemDoubleClicked(ds->child(1), 0);
    EXPECT_EQ(report.tmpl().bands.at(1).objects.last().text, QStringLiteral("[明细.\"名称\"]"));

    // bands go where they belong
    const int group = designer.addBand(BandType::GroupHeader); // before the selected data band
    EXPECT_EQ(report.tmpl().bands.at(group).type, BandType::GroupHeader);
    EXPECT_EQ(report.tmpl().bands.at(group + 1).type, BandType::Data);
    const int summary = designer.addBand(BandType::Summary);
    EXPECT_EQ(report.tmpl().bands.at(summary + 1).type, BandType::PageFooter);
    qvtest::child<QDoubleSpinBox>(&designer, "prop_height")->setValue(12);
    EXPECT_EQ(report.tmpl().bands.at(summary).height, 12);

    // save: the owner's answer clears the modified mark or keeps it
    saveAnswer = false;
    designer.findChild<QAction *>("ActSave")->trigger();
    EXPECT_TRUE(report.isModified());
    saveAnswer = true;
    designer.findChild<QAction *>("ActSave")->trigger();
    EXPECT_FALSE(report.isModified());
    EXPECT_EQ(saves, 2);

    // closing a modified template asks; a save that does not happen keeps it open
    QSignalSpy finished(&designer, &QDialog::finished);
    designer.select(band, index);
    designer.deleteSelected();
    EXPECT_EQ(report.tmpl().findObject("SumMemo"), nullptr);
    rec().clear();
    saveAnswer = false;
    rec().answers = {true};
    designer.reject();
    EXPECT_EQ(rec().texts(), QStringList{ReportDesigner::closeQuestion()});
    EXPECT_EQ(finished.count(), 0);
    rec().answers = {false};
    designer.findChild<QAction *>("ActClose")->trigger();
    EXPECT_EQ(finished.count(), 1);
}

} // namespace

namespace {

/// The left edge (px) of the first ink (a thin frame line drawn grey by
/// antialiasing included) in the rows [top, bottom) of an image; -1 when
/// there is none. The scan begins at column `from`.
int inkLeft(const QImage &img, int top, int bottom, int from = 0)
{
    for (int x = from; x < img.width(); ++x)
        for (int y = qMax(0, top); y < qMin(img.height(), bottom); ++y)
            if (qGray(img.pixel(x, y)) < 200)
                return x;
    return -1;
}

// A text dragged past the band's left edge stops at 左 = 0.0, the table shows
// where it was dropped, and the canvas draws it where the preview prints it:
// at the page's left margin.
TEST_F(ReportWindows, DesignerDropsATextWhereThePreviewPrintsIt)
{
    ReportTemplate t;
    ReportObject boxed = qvtest::text("Boxed", {20, 2, 30, 6}, QStringLiteral("左边"));
    boxed.frame = FrameAll;
    t.bands = {qvtest::band(BandType::ReportTitle, "ReportTitle1", 12, {boxed})};
    report.setTemplate(t);
    ReportDesigner designer(&report, [](Report *, bool) { return true; });
    auto *canvas = designer.findChild<QWidget *>("DesignCanvas");
    const double ppm = canvas->logicalDpiX() / 25.4;
    const double left = 16 + t.page.margins.left() * ppm;
    const double top = 16 + t.page.margins.top() * ppm + 16;
    const QPointF grab(left + 25 * ppm, top + 5 * ppm);
    mouse(canvas, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    ASSERT_EQ(designer.selectedObject(), 0);
    mouse(canvas, QEvent::MouseMove, grab - QPointF(35 * ppm, 0), Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, grab - QPointF(35 * ppm, 0), Qt::NoButton);
    const QRectF dropped = report.tmpl().bands.at(0).objects.at(0).rect;
    EXPECT_EQ(dropped.x(), 0);
    qvtest::pump(); // the table's earlier editors go
    EXPECT_EQ(qvtest::child<QDoubleSpinBox>(&designer, "prop_x")->value(), 0);

    // the frame's left edge, from the paper's left edge, on the canvas and on
    // the printed page at the canvas's resolution
    designer.select(-1, -1);
    const QImage drawn = canvas->grab().toImage();
    const int rowTop = int(top + 3 * ppm), rowBottom = int(top + 7 * ppm);
    const int onCanvas = inkLeft(drawn, rowTop, rowBottom, 16) - 16; // the paper begins after a grey gap
    const PreparedReport printed = report.prepare();
    const double boxTop = printed.pages.first().find("Boxed")->rect.top();
    const QImage page = pageImage(printed.pages.first(), canvas->logicalDpiX());
    const int inPreview = inkLeft(page, int((boxTop + 1) * ppm), int((boxTop + 5) * ppm));
    ASSERT_GE(inPreview, 0);
    EXPECT_NEAR(inPreview, t.page.margins.left() * ppm, 2);
    EXPECT_NEAR(onCanvas, inPreview, 2);
}

} // namespace

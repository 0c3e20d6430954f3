// The data grid over a real query: columns, footers, title sorting, frozen
// columns, two-level titles, editing through the view, find, and every
// export format written and read back.
#include "platform/core/desktop.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/excel/workbook_reader.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridexport.h"
#include "platform/grid/gridfind.h"
#include "support/harness.h"
#include "support/ui.h"

#include <zlib.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QXmlStreamReader>

using qv::DataGrid;
using qv::DataGridColumn;
using qv::Dataset;
using qv::FooterCell;

namespace {

// The parts of a zip package, read with zlib (QuaZip cannot share a process
// with libxlsxwriter: both export minizip's names).
QMap<QString, QByteArray> unzipAll(const QString &file)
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

QString readZipEntry(const QString &zip, const QString &name) { return QString::fromUtf8(unzipAll(zip).value(name)); }

/// The cells of the first sheet: "A1" -> shown value (shared strings resolved).
struct Sheet {
    QMap<QString, QString> cells;
    QMap<QString, int> styles;
    QString xml;
    QStringList files;
};

Sheet readSheet(const QString &file)
{
    Sheet s;
    s.files = unzipAll(file).keys();
    QStringList shared;
    QXmlStreamReader ss(readZipEntry(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("si"))
            shared << ss.readElementText(QXmlStreamReader::IncludeChildElements);
    s.xml = readZipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    QXmlStreamReader x(s.xml);
    QString ref, type;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            type = x.attributes().value(QLatin1String("t")).toString();
            s.styles[ref] = x.attributes().value(QLatin1String("s")).toInt();
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            s.cells[ref] = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        }
    }
    return s;
}

/// A paint device that keeps the texts drawn on it: what the cells and
/// footers of a grid rendered on it show.
class TextRecorder : public QPaintDevice {
public:
    QStringList texts;
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return 2000;
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    struct Engine : QPaintEngine {
        explicit Engine(TextRecorder *device) : QPaintEngine(AllFeatures), device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { device->texts << item.text(); }
        Type type() const override { return User; }
        TextRecorder *device;
    };
    mutable Engine m_engine{this};
};

class GridTest : public qvtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        qv::execScript(db(), QStringLiteral(
            "create table t_sales (id bigint generated by default as identity primary key,"
            " djbh citext, spmc citext, sl numeric(18,4), je numeric(18,4), kdrq date, bz citext);"
            "insert into t_sales (djbh, spmc, sl, je, kdrq, bz) values"
            " ('XC001', '苹果', 2, 1234.5, '2024-01-15', 'a,b'),"
            " ('XC002', 'banana', 3.5, 10, '2024-01-16', 'say \"hi\"'),"
            " ('XC003', '李子', 1, 0.25, '2024-01-17', null);"));
        ds.open(db(), QStringLiteral("select djbh, spmc, sl, je, kdrq, bz from t_sales where id >= :from order by id"),
                {{"from", 1}});
        grid.setObjectName(QStringLiteral("DBGridEh1"));
        grid.resize(600, 300);
        grid.setDataset(&ds);
        grid.addColumn(QStringLiteral("djbh"), QStringLiteral("单据编号"), 90);
        grid.addColumn(QStringLiteral("spmc"), QStringLiteral("商品|名称"), 90);
        grid.addColumn(QStringLiteral("sl"), QStringLiteral("销售|数量"), 70);
        grid.addColumn(QStringLiteral("je"), QStringLiteral("金额"), 80);
        grid.addColumn(QStringLiteral("kdrq"), QStringLiteral("日期"), 80);
        grid.addColumn(QStringLiteral("bz"), QStringLiteral("备注"), 80);
    }
    void addFooters()
    {
        grid.setFooterRowCount(2);
        FooterCell label;
        label.kind = FooterCell::StaticText;
        label.text = QStringLiteral("合计");
        label.alignment = Qt::AlignCenter;
        FooterCell count;
        count.kind = FooterCell::RecordCount;
        FooterCell sum;
        sum.kind = FooterCell::Sum;
        sum.displayFormat = QStringLiteral("###,##0.00");
        grid.column(0)->addFooter(label);
        grid.column(0)->addFooter(count);
        grid.column(3)->addFooter(label);
        grid.column(3)->addFooter(sum);
    }
    QString dir() const { return m_home; }

    Dataset ds;
    DataGrid grid;
};

TEST_F(GridTest, FootersCountAndSumOverEveryRowAndFollowChanges)
{
    addFooters();
    EXPECT_EQ(grid.footerText(0, 0), QStringLiteral("合计"));
    EXPECT_EQ(grid.footerText(0, 1), QStringLiteral("3"));
    EXPECT_EQ(grid.footerText(3, 1), QStringLiteral("1,244.75"));
    EXPECT_EQ(grid.footerText(1, 1), QString());

    ds.last();
    ds.setValue("je", 100);
    EXPECT_EQ(grid.footerText(3, 1), QStringLiteral("1,244.75")) << "sums count posted rows";
    ds.post();
    EXPECT_EQ(grid.footerText(3, 1), QStringLiteral("1,344.50"));
    ds.remove();
    EXPECT_EQ(grid.footerText(0, 1), QStringLiteral("2"));

    // a lazily loaded query: the footer still counts every row
    Dataset big;
    big.setFetchBlock(50);
    big.open(db(), QStringLiteral("select g as n, g::numeric / 100 as je from generate_series(1, 5000) g"));
    DataGrid g2;
    g2.setDataset(&big);
    g2.setFooterRowCount(1);
    FooterCell count;
    count.kind = FooterCell::RecordCount;
    g2.column(0)->addFooter(count);
    EXPECT_EQ(g2.gridModel()->rowCount(), 50);
    EXPECT_EQ(g2.footerText(0, 0), QStringLiteral("5000"));
}

TEST_F(GridTest, TitleClicksSortWithMarkersAndCtrlAddsColumns)
{
    grid.setSortLocal(true);
    for (int i = 0; i < grid.columnCount(); ++i)
        grid.column(i)->setTitleButton(i != 5);
    grid.show();
    QHeaderView *h = grid.horizontalHeader();
    auto click = [&](int col, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods,
                          QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
    };
    click(3);
    EXPECT_EQ(grid.sortText(), QStringLiteral("je"));
    EXPECT_EQ(grid.cellText(0, 0), QStringLiteral("XC003"));
    click(3);
    EXPECT_EQ(grid.sortText(), QStringLiteral("je DESC"));
    EXPECT_EQ(grid.cellText(0, 0), QStringLiteral("XC001"));
    EXPECT_EQ(grid.column(3)->sortMarker(), qv::DataGridColumn::Descending);
    click(1, Qt::ControlModifier);
    EXPECT_EQ(grid.sortText(), QStringLiteral("je DESC, spmc"));
    click(0);
    EXPECT_EQ(grid.sortText(), QStringLiteral("djbh")) << "a plain click starts over";
    EXPECT_EQ(grid.column(3)->sortMarker(), qv::DataGridColumn::NoSort);
    click(5);
    EXPECT_EQ(grid.sortText(), QStringLiteral("djbh")) << "no title button, no sorting";

    // without local sorting the window sorts on the signal
    grid.setSortLocal(false);
    int signalled = 0;
    QObject::connect(&grid, &DataGrid::sortMarkingChanged, [&] { ++signalled; });
    click(2);
    EXPECT_EQ(signalled, 1);
    EXPECT_EQ(ds.sort(), QStringLiteral("djbh"));
}

TEST_F(GridTest, FrozenColumnsTwoLevelTitlesAndLayoutOperations)
{
    grid.show();
    const int plain = DataGrid().horizontalHeader()->sizeHint().height();
    EXPECT_GT(grid.horizontalHeader()->height(), plain + 8) << "two-level titles take two lines";
    EXPECT_EQ(grid.column(2)->flatTitle(), QStringLiteral("销售数量"));
    EXPECT_EQ(grid.gridModel()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("销售数量"));

    grid.column(0)->setVisible(false);
    grid.setFrozenColumns(2);
    // the first two shown columns freeze
    EXPECT_EQ(grid.frozenWidth(), 160);
    EXPECT_EQ(grid.columnViewportPosition(1), 0);
    EXPECT_EQ(grid.columnViewportPosition(2), 90);

    grid.moveColumn(4, 0);
    EXPECT_EQ(grid.column(0)->fieldName(), QStringLiteral("kdrq"));
    EXPECT_EQ(grid.cellText(0, 0), QStringLiteral("2024-01-15"));
    EXPECT_EQ(grid.visibleColumnCount(), 5);
    grid.setFrozenColumns(0);
    EXPECT_EQ(grid.frozenWidth(), 0);
}

// Two frozen columns in a grid too narrow for the rest: at every position of
// the column bar the frozen columns keep their place and each shown unfrozen
// column starts right of them (the first ones leave the view instead of
// sliding under the frozen ones); the cursor scrolls the columns both ways,
// and a frozen cell is edited in place.
TEST_F(GridTest, ScrolledColumnsNeverLieUnderTheFrozenOnes)
{
    grid.resize(330, 200);
    grid.setFrozenColumns(2);
    grid.show();
    qvtest::pump();
    auto *bar = grid.findChild<QScrollBar *>(QStringLiteral("columnScrollBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->maximum(), 0);
    const int frozen = grid.frozenWidth();
    ASSERT_EQ(frozen, grid.column(0)->width() + grid.column(1)->width());
    const int last = grid.columnCount() - 1;
    auto cell = [&](int col) { return grid.visualRect(grid.gridModel()->index(0, col)); };
    for (int v = 0; v <= bar->maximum(); ++v) {
        bar->setValue(v);
        EXPECT_EQ(grid.scrolledOffColumns(), v);
        EXPECT_EQ(cell(0).left(), 0);
        EXPECT_EQ(cell(1).left(), grid.column(0)->width());
        int x = frozen;
        for (int c = 2; c <= last; ++c) {
            if (c - 2 < v) {
                EXPECT_TRUE(grid.isColumnHidden(c)) << "column " << c << " scrolled off at " << v;
                continue;
            }
            EXPECT_EQ(cell(c).left(), x) << "column " << c << " at " << v;
            x += grid.column(c)->width();
        }
    }
    EXPECT_LE(cell(last).right(), grid.viewport()->width()) << "the last column shows whole at the end";

    bar->setValue(0);
    grid.setCurrentIndex(grid.gridModel()->index(0, last));
    EXPECT_EQ(bar->value(), bar->maximum());
    for (int c = last - 1; c >= 0; --c) {
        QTest::keyClick(&grid, Qt::Key_Left);
        ASSERT_EQ(grid.currentIndex().column(), c);
        const QRect r = cell(c);
        EXPECT_TRUE(r.isValid()) << "column " << c << " shown";
        EXPECT_GE(r.left(), c >= 2 ? frozen : 0) << "column " << c;
    }
    EXPECT_EQ(bar->value(), 0);

    bar->setValue(bar->maximum());
    grid.edit(grid.gridModel()->index(0, 1));
    auto *editor = grid.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->geometry().left(), cell(1).left());
    EXPECT_EQ(editor->text(), QStringLiteral("苹果"));
}

// A grid with frozen columns opens on its first column: the cursor coming to
// a frozen cell while the window is still small (its rows arriving before
// the layout settles) scrolls nothing sideways.
TEST_F(GridTest, AGridOpensOnItsFirstColumn)
{
    QWidget window;
    auto *lay = new QVBoxLayout(&window);
    DataGrid *g = new DataGrid(&window);
    lay->addWidget(g);
    g->setDataset(&ds);
    g->setFrozenColumns(2);
    window.resize(120, 150);
    window.show();
    qvtest::pump();
    static_cast<QTableView *>(g)->scrollTo(g->gridModel()->index(1, 0));
    window.resize(300, 150);
    qvtest::pump();
    EXPECT_EQ(g->scrolledOffColumns(), 0);
    EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
    const QRect first = g->visualRect(g->gridModel()->index(0, 2));
    EXPECT_EQ(first.left(), g->frozenWidth()) << "the first unfrozen column beside the frozen ones";
}

// Widths nobody chose fit the title and the values: the loaded rows, or with
// no rows yet a representative value of the column's kind (a document
// number, a date, an amount); rows added later widen their columns; a width
// chosen for the column (a saved layout) stays.
TEST_F(GridTest, ColumnsFitTheirTitlesAndValues)
{
    const QFontMetrics cells(grid.font());
    const QFontMetrics titles(grid.horizontalHeader()->font());
    auto fits = [&](const QString &field, const QString &text) {
        DataGridColumn *c = grid.columnByField(field);
        return c && c->width() >= cells.horizontalAdvance(text) + 6
               && c->width() >= titles.horizontalAdvance(c->title()) + 4;
    };
    Dataset empty;
    empty.open(db(), QStringLiteral("select djbh, kdrq, je, bz from t_sales where false"));
    grid.clearColumns();
    grid.setDataset(&empty);
    for (const char *f : {"djbh", "kdrq", "je", "bz"})
        grid.addColumn(QString::fromLatin1(f), QStringLiteral("备注说明"), 20);
    EXPECT_TRUE(fits("djbh", QStringLiteral("CJ2612140001"))) << grid.columnByField("djbh")->width();
    EXPECT_TRUE(fits("kdrq", QStringLiteral("2026-12-31"))) << grid.columnByField("kdrq")->width();
    EXPECT_TRUE(fits("je", QStringLiteral("12345.67"))) << grid.columnByField("je")->width();
    EXPECT_TRUE(fits("bz", QString())) << "a title is never cut";

    grid.columnByField("je")->setWidth(30); // a saved layout's width
    qv::execScript(
        db(),
        QStringLiteral("insert into t_sales (djbh, je, kdrq, bz) values ('XSD2612140001-A', 123456789.5, '2026-12-14',"
                       " '送货前请先电话联系收货人')"));
    empty.open(db(), QStringLiteral("select djbh, kdrq, je, bz from t_sales order by id"));
    EXPECT_TRUE(fits("djbh", QStringLiteral("XSD2612140001-A")));
    EXPECT_TRUE(fits("bz", QStringLiteral("送货前请先电话联系收货人")));
    EXPECT_EQ(grid.columnByField("je")->width(), 30);

    empty.append();
    empty.setValue("bz", QStringLiteral("门店自提,周末不营业请提前一天预约"));
    empty.post();
    EXPECT_TRUE(fits("bz", QStringLiteral("门店自提,周末不营业请提前一天预约")));
}

TEST_F(GridTest, EditingPostsWhenTheRowChangesAndARefusalKeepsTheRow)
{
    ds.beforePost = [](Dataset &d) {
        if (d.num("sl") < 0)
            throw qv::DatasetError(QStringLiteral("数量不能小于零!"));
    };
    grid.show();
    grid.setCurrentIndex(grid.gridModel()->index(0, 2));
    QTest::keyClicks(grid.viewport(), QStringLiteral("5"));
    auto *editor = grid.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "typing opens the cell editor";
    EXPECT_EQ(editor->text(), QStringLiteral("5"));
    QTest::keyClick(editor, Qt::Key_Return);
    qvtest::pump(); // the delegate commits on the next turn of the event loop
    EXPECT_EQ(ds.state(), Dataset::Edit);
    EXPECT_DOUBLE_EQ(ds.num("sl"), 5);
    grid.setCurrentIndex(grid.gridModel()->index(1, 2));
    EXPECT_EQ(ds.state(), Dataset::Browse);
    EXPECT_EQ(ds.currentRow(), 1);
    EXPECT_EQ(ds.changeCount(), 1);

    grid.gridModel()->setData(grid.gridModel()->index(1, 2), QStringLiteral("-1"));
    grid.setCurrentIndex(grid.gridModel()->index(2, 2));
    EXPECT_EQ(rec().last(), QStringLiteral("数量不能小于零!"));
    EXPECT_EQ(ds.currentRow(), 1);
    qvtest::pump();
    EXPECT_EQ(grid.currentIndex().row(), 1) << "the view goes back to the refused row";
    QTest::keyClick(grid.viewport(), Qt::Key_Escape);
    EXPECT_EQ(ds.state(), Dataset::Browse);
    EXPECT_DOUBLE_EQ(ds.num("sl"), 3.5);

    // the dataset's cursor moves the view
    ds.last();
    EXPECT_EQ(grid.currentIndex().row(), 2);

    // pick lists drop down as an editable combo
    grid.column(1)->setPickList({QStringLiteral("苹果"), QStringLiteral("梨")});
    grid.setCurrentIndex(grid.gridModel()->index(0, 1));
    grid.edit(grid.currentIndex());
    auto *combo = grid.viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("苹果"));

    grid.setReadOnly(true);
    EXPECT_FALSE(grid.gridModel()->flags(grid.gridModel()->index(0, 1)) & Qt::ItemIsEditable);
}

// An editable grid whose dataset has a before-post hook posts the line being
// typed when the cursor leaves a column of it and when focus leaves the grid,
// so the hook's amounts follow each entry; a grid without the hook, a
// read-only one and one whose window declares otherwise leave the line in
// edit. A refusal is told once, though its message takes the focus from the
// grid.
TEST_F(GridTest, LeavingAColumnOrTheGridPostsTheLineWhenItsDatasetHasAHook)
{
    struct Case {
        const char *name;
        bool hook, readOnly, declaredOff, posts;
    };
    const Case cases[] = {{"hook", true, false, false, true},
                          {"no hook", false, false, false, false},
                          {"read-only", true, true, false, false},
                          {"declared otherwise", true, false, true, false}};
    const int sl = grid.columnByField("sl")->index(), je = grid.columnByField("je")->index();
    for (const Case &c : cases) {
        const double je0 = ds.num("je"); // what the line holds unposted edits aside
        QWidget window;
        auto *lay = new QVBoxLayout(&window);
        auto *g = new DataGrid(&window);
        auto *other = new QLineEdit(&window);
        lay->addWidget(g);
        lay->addWidget(other);
        g->setDataset(&ds);
        for (const char *f : {"djbh", "spmc", "sl", "je"})
            g->addColumn(QString::fromLatin1(f));
        g->setReadOnly(c.readOnly);
        g->setPostsLineOnExit(!c.declaredOff);
        ds.beforePost = nullptr;
        if (c.hook)
            ds.beforePost = [other](Dataset &d) {
                if (d.num("sl") < 0) {
                    other->setFocus(); // as the refusal's message box does
                    throw qv::DatasetError(QStringLiteral("数量不能小于零!"));
                }
                d.setValue("je", d.num("sl") * 10);
            };
        window.show();
        QApplication::setActiveWindow(&window);
        g->setFocus();
        g->setCurrentIndex(g->gridModel()->index(0, sl));
        ds.edit();
        ds.setValue("sl", 7);
        g->setCurrentIndex(g->gridModel()->index(0, je)); // Tab to the next column
        EXPECT_EQ(ds.isEditing(), !c.posts) << c.name;
        EXPECT_EQ(ds.num("je"), c.posts ? 70 : je0) << c.name;
        ds.cancel();

        g->setFocus();
        ds.edit();
        ds.setValue("sl", 8);
        other->setFocus(); // a click outside the grid
        EXPECT_EQ(ds.isEditing(), !c.posts) << c.name;
        EXPECT_EQ(ds.num("je"), c.posts ? 80 : je0) << c.name;
        ds.cancel();

        g->setFocus();
        g->setCurrentIndex(g->gridModel()->index(0, sl));
        rec().clear();
        ds.edit();
        ds.setValue("sl", -1);
        g->setCurrentIndex(g->gridModel()->index(0, je));
        EXPECT_EQ(rec().texts(), c.posts ? QStringList{"数量不能小于零!"} : QStringList()) << c.name;
        EXPECT_TRUE(ds.isEditing()) << c.name << ": the refused line stays in edit";
        ds.cancel();
        ds.beforePost = nullptr;
    }
}

TEST_F(GridTest, TypedNumbersAreTakenWholeOrRefusedWithTheCellsMessage)
{
    struct Case {
        const char *typed;
        double stored;       // the value kept (the old one when refused)
        const char *message; // empty: taken without a word
    };
    const Case cases[] = {
        {"1.5", 1.5, ""},
        {"-2", -2, ""},
        {" 3 ", 3, ""},
        {"1e2", 100, ""},
        {"1,5", 3.5, "\"1,5\"不是有效的数字!"},
        {"1,000", 3.5, "\"1,000\"不是有效的数字!"},
        {"abc", 3.5, "\"abc\"不是有效的数字!"},
        {"1.2.3", 3.5, "\"1.2.3\"不是有效的数字!"},
    };
    // the grid's own delegate and one a window puts in its place (row colours),
    // under a system's English locale and under the program's Chinese one
    auto *plain = new QStyledItemDelegate(&grid);
    const QLocale before;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QList<std::pair<QLocale, QAbstractItemDelegate *>> runs;
    for (bool chinese : {false, true}) {
        if (chinese)
            qv::useChineseLocale();
        for (QAbstractItemDelegate *delegate : {grid.itemDelegate(), static_cast<QAbstractItemDelegate *>(plain)})
            runs.append({QLocale(), delegate});
    }
    for (const auto &[locale, delegate] : runs) {
        QLocale::setDefault(locale);
        grid.setItemDelegate(delegate);
        for (const Case &c : cases) {
            SCOPED_TRACE(QLocale().name().toStdString() + " " + c.typed);
            rec().clear();
            const QModelIndex cell = grid.gridModel()->index(1, 2); // sl of XC002, 3.5
            QLineEdit editor;
            editor.setText(QString::fromUtf8(c.typed));
            delegate->setModelData(&editor, grid.gridModel(), cell);
            EXPECT_EQ(rec().texts().join(QLatin1Char('|')), QString::fromUtf8(c.message));
            EXPECT_EQ(ds.currentRow(), 1);
            EXPECT_DOUBLE_EQ(ds.num("sl"), c.stored);
            ds.cancel();
        }
    }
}

TEST_F(GridTest, ANumberTooWideForItsCellShowsAsHashesWithTheWholeValueInItsTooltip)
{
    // a window's own delegate drawing the column bold, as the stock lists do
    struct BoldDelegate : QStyledItemDelegate {
        using QStyledItemDelegate::QStyledItemDelegate;
        void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
        {
            QStyledItemDelegate::initStyleOption(option, index);
            option->font.setBold(true);
        }
    };
    addFooters();
    grid.setItemDelegate(new BoldDelegate(&grid));
    grid.column(3)->setDisplayFormat(QStringLiteral("###,##0.00"));
    ds.first();
    ds.setValue("je", -1e20);
    ds.post();
    grid.show();
    const QString whole = QStringLiteral("-100,000,000,000,000,000,000.00");
    ASSERT_EQ(grid.cellText(0, 3), whole);
    ASSERT_EQ(grid.footerText(3, 1), whole);

    auto painted = [&] {
        TextRecorder device;
        grid.render(&device);
        return device.texts;
    };
    const QStringList narrow = painted();
    EXPECT_EQ(narrow.filter(QStringLiteral("000,000")), QStringList{}) << "no part of the number is drawn";
    EXPECT_EQ(narrow.filter(QRegularExpression(QStringLiteral("^#+$"))).size(), 2) << "the cell and the footer sum";
    EXPECT_FALSE(narrow.contains(whole));

    // the whole value in the tooltips of the cell and of the footer sum
    auto tipAt = [](QWidget *w, QPoint at) {
        QToolTip::showText(w->mapToGlobal(at), QStringLiteral("?"), w); // stays unless the widget shows its own
        QHelpEvent tip(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &tip);
        return QToolTip::text();
    };
    EXPECT_EQ(tipAt(grid.viewport(), grid.visualRect(grid.gridModel()->index(0, 3)).center()), whole);
    QWidget *footer = grid.findChild<QWidget *>(QStringLiteral("gridFooter"));
    ASSERT_NE(footer, nullptr);
    const int footerRow = grid.rowHeightPx() + 1;
    const QPoint sumCell(grid.horizontalHeader()->sectionViewportPosition(3) + 10, footerRow + footerRow / 2);
    EXPECT_EQ(tipAt(footer, sumCell), whole);
    EXPECT_EQ(tipAt(grid.viewport(), grid.visualRect(grid.gridModel()->index(1, 3)).center()), QStringLiteral("?"))
        << "a number that fits has no tooltip";

    // wide enough, the number is drawn whole
    grid.column(3)->setWidth(400);
    const QStringList wide = painted();
    EXPECT_EQ(wide.count(whole), 2);
    EXPECT_TRUE(wide.filter(QRegularExpression(QStringLiteral("^#+$"))).isEmpty());
}

// An action that reads the rows takes the cell being typed in first, wherever
// its editor is open (a frozen column's cell too); a read-only grid keeps no
// editor open.
TEST_F(GridTest, CommitEditorTakesTheOpenCellAsLeavingItWould)
{
    struct Case {
        int column;          // 1: a frozen column
        const char *typed;
        bool taken;
        const char *stored;  // the field's text afterwards
        const char *message; // empty: taken without a word
    };
    const Case cases[] = {
        {2, "5", true, "5", ""},
        {2, "abc", false, "3.5", "\"abc\"不是有效的数字!"},
        {1, "pear", true, "pear", ""},
    };
    grid.setFrozenColumns(2);
    EXPECT_TRUE(grid.commitEditor()) << "no editor open";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        rec().clear();
        const QModelIndex cell = grid.gridModel()->index(1, c.column); // XC002
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(grid.openEditor(), editor);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        EXPECT_EQ(grid.commitEditor(), c.taken);
        EXPECT_EQ(grid.openEditor(), nullptr);
        EXPECT_EQ(rec().texts().join(QLatin1Char('|')), QString::fromUtf8(c.message));
        EXPECT_EQ(ds.text(grid.column(c.column)->fieldName()), QString::fromUtf8(c.stored));
        ds.cancel();
    }

    // a grid turned read-only closes its editor without taking the text
    const QModelIndex cell = grid.gridModel()->index(1, 2);
    grid.edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("9"));
    grid.setReadOnly(true);
    EXPECT_EQ(grid.openEditor(), nullptr);
    EXPECT_DOUBLE_EQ(ds.num("sl"), 3.5);
    EXPECT_FALSE(ds.isEditing());
}

TEST_F(GridTest, TheEditButtonIsDrawnInTheCurrentCellAndAClickOnItOpensTheCellsPicker)
{
    // what a click on the button of each kind of column opens
    int picked = -1;
    grid.column(0)->setEditButtonAction([&] { picked = ds.currentRow(); }); // a picker of the window
    grid.column(5)->setPickList({QString(), QStringLiteral("红"), QStringLiteral("蓝")});
    for (int c : {0, 4, 5})
        grid.column(c)->setAlwaysShowEditButton(true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto press = [this](const QRect &r) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    };
    auto buttonOf = [this](int row, int column) {
        const QModelIndex cell = grid.gridModel()->index(row, column);
        grid.setCurrentIndex(cell);
        return grid.editButtonRect(cell);
    };

    // drawn: the cell's pixels under the button differ from the cell without it
    const QRect ellipsis = buttonOf(1, 0);
    ASSERT_FALSE(ellipsis.isEmpty());
    EXPECT_TRUE(grid.visualRect(grid.currentIndex()).contains(ellipsis));
    const QImage with = grid.viewport()->grab(ellipsis).toImage();
    grid.column(0)->setAlwaysShowEditButton(false);
    EXPECT_TRUE(grid.editButtonRect(grid.currentIndex()).isEmpty());
    EXPECT_NE(grid.viewport()->grab(ellipsis).toImage(), with);
    grid.column(0)->setAlwaysShowEditButton(true);
    EXPECT_EQ(grid.column(0)->shownButtonStyle(), DataGridColumn::EllipsisButton);
    EXPECT_EQ(grid.column(4)->shownButtonStyle(), DataGridColumn::DropDownButton);
    EXPECT_EQ(grid.column(5)->shownButtonStyle(), DataGridColumn::DropDownButton);

    // only the current cell has one: a click elsewhere in the column moves there
    press(grid.visualRect(grid.gridModel()->index(2, 0)).adjusted(70, 0, 0, 0));
    EXPECT_EQ(picked, -1);
    EXPECT_EQ(ds.currentRow(), 2);
    // the window's picker, as its double click runs it
    press(buttonOf(1, 0));
    EXPECT_EQ(picked, 1);
    // a pick list drops down
    press(buttonOf(0, 5));
    auto *combo = qobject_cast<QComboBox *>(grid.openEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->count(), 3);
    combo->hidePopup();
    ASSERT_TRUE(grid.commitEditor());
    // a date field opens the calendar on the cell's date; the day picked is written
    press(buttonOf(1, 4));
    QCalendarWidget *cal = grid.calendar();
    ASSERT_NE(cal, nullptr);
    EXPECT_TRUE(cal->isVisible());
    EXPECT_EQ(cal->selectedDate(), QDate(2024, 1, 16));
    cal->setSelectedDate(QDate(2024, 2, 3));
    QTest::keyClick(cal->findChild<QTableView *>(), Qt::Key_Return);
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(ds.text(QStringLiteral("kdrq")), QStringLiteral("2024-02-03"));
    ds.cancel();

    // no button where nothing may be typed: a read-only column or grid
    grid.column(0)->setReadOnly(true);
    EXPECT_TRUE(buttonOf(1, 0).isEmpty());
    grid.column(0)->setReadOnly(false);
    grid.setReadOnly(true);
    EXPECT_TRUE(buttonOf(1, 0).isEmpty());
    grid.clickEditButton();
    EXPECT_EQ(picked, 1);
}

TEST_F(GridTest, FindMovesToTheNextMatchingCell)
{
    ds.first();
    EXPECT_TRUE(grid.findNext(QStringLiteral("李"), -1, false, false, true));
    EXPECT_EQ(ds.currentRow(), 2);
    EXPECT_EQ(grid.currentColumnIndex(), 1);
    EXPECT_TRUE(grid.findNext(QStringLiteral("xc001"), 0, true, false, false));
    EXPECT_EQ(ds.currentRow(), 0);
    EXPECT_FALSE(grid.findNext(QStringLiteral("xc001"), 0, true, true, true)) << "case counts when asked";

    rec().onModal = [](QDialog *d) {
        auto *find = static_cast<qv::GridFindDialog *>(d);
        qvtest::child<QLineEdit>(find, QStringLiteral("findText"))->setText(QStringLiteral("nothing"));
        find->findNextClick();
        return QDialog::Rejected;
    };
    QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("没有找到\"nothing\"!")});
}

TEST_F(GridTest, TextHtmlCsvAndRtfExportsReadBack)
{
    addFooters();
    grid.column(5)->setVisible(false);
    grid.moveColumn(3, 1);
    const QString base = dir() + QStringLiteral("/out");

    ASSERT_TRUE(qv::exportGridAsText(&grid, qv::ExportFormat::Text, base + ".txt"));
    QFile txt(base + ".txt");
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QByteArray raw = txt.readAll();
    EXPECT_TRUE(raw.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(raw.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6); // titles, 3 rows, 2 footer rows
    EXPECT_EQ(lines[0], QStringLiteral("单据编号\t金额\t商品名称\t销售数量\t日期"));
    EXPECT_EQ(lines[1], QStringLiteral("XC001\t1234.5\t苹果\t2\t2024-01-15"));
    EXPECT_EQ(lines[4], QStringLiteral("合计\t合计\t\t\t"));
    EXPECT_EQ(lines[5], QStringLiteral("3\t1,244.75\t\t\t"));

    grid.column(5)->setVisible(true);
    ASSERT_TRUE(qv::exportGridAsText(&grid, qv::ExportFormat::Csv, base + ".csv"));
    QFile csv(base + ".csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList clines = QString::fromUtf8(csv.readAll().mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(clines[1], QStringLiteral("XC001,1234.5,苹果,2,2024-01-15,\"a,b\""));
    EXPECT_EQ(clines[2], QStringLiteral("XC002,10,banana,3.5,2024-01-16,\"say \"\"hi\"\"\""));
    EXPECT_EQ(clines[5], QStringLiteral("3,\"1,244.75\",,,,"));

    ASSERT_TRUE(qv::exportGridAsText(&grid, qv::ExportFormat::Html, base + ".htm"));
    QFile htm(base + ".htm");
    ASSERT_TRUE(htm.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(htm.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<th>商品名称</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td align=\"right\">1234.5</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>say &quot;hi&quot;</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td align=\"right\">1,244.75</td>")));
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 6);

    ASSERT_TRUE(qv::exportGridAsText(&grid, qv::ExportFormat::Rtf, base + ".rtf"));
    QFile rtf(base + ".rtf");
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QString r = QString::fromLatin1(rtf.readAll());
    EXPECT_TRUE(r.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_EQ(r.count(QStringLiteral("\\row")), 6);
    // the cells' text, Unicode escapes decoded
    QString decoded = r;
    static const QRegularExpression uni(QStringLiteral("\\\\u(-?\\d+)\\?"));
    QRegularExpressionMatch m;
    while ((m = uni.match(decoded)).hasMatch())
        decoded.replace(m.capturedStart(), m.capturedLength(), QChar(ushort(m.captured(1).toShort())));
    EXPECT_TRUE(decoded.contains(QStringLiteral("{\\b 商品名称}\\cell")));
    EXPECT_TRUE(decoded.contains(QStringLiteral("\\qr 1234.5\\cell")));
    EXPECT_TRUE(decoded.contains(QStringLiteral(" 李子\\cell")));
}

TEST_F(GridTest, XlsxExportWritesTypedCellsFrozenTitlesAndFooters)
{
    addFooters();
    grid.column(3)->setDisplayFormat(QStringLiteral("###,##0.00"));
    const QString file = dir() + QStringLiteral("/out.xlsx");
    ds.moveTo(1);
    qv::XlsxExportOptions opt;
    int steps = 0;
    opt.progress = [&](int) { return ++steps > 0; };
    const qv::XlsxExportResult res = qv::exportGridAsXlsx(&grid, file, opt);
    ASSERT_EQ(res.outcome, qv::XlsxExportResult::Done) << res.error.toStdString();
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(ds.currentRow(), 1) << "the dataset returns to its row";

    const Sheet s = readSheet(file);
    EXPECT_EQ(s.cells.value("A1"), QStringLiteral("单据编号"));
    EXPECT_EQ(s.cells.value("C1"), QStringLiteral("销售数量"));
    EXPECT_EQ(s.cells.value("A2"), QStringLiteral("XC001"));
    EXPECT_EQ(s.cells.value("D2"), QStringLiteral("1234.5")) << "a number cell";
    EXPECT_EQ(s.cells.value("C3"), QStringLiteral("3.5"));
    EXPECT_EQ(s.cells.value("E2"), QStringLiteral("45306")) << "2024-01-15 as an Excel date";
    EXPECT_FALSE(s.cells.contains("F4")) << "an empty text writes no value";
    EXPECT_EQ(s.cells.value("A5"), QStringLiteral("合计"));
    EXPECT_EQ(s.cells.value("A6"), QStringLiteral("3"));
    EXPECT_EQ(s.cells.value("D6"), QStringLiteral("1244.75"));
    EXPECT_TRUE(s.xml.contains(QStringLiteral("ySplit=\"1\""))) << "the title row is frozen";
    const QString styles = readZipEntry(file, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"@\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"#,##0.00\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"yyyy\\-mm\\-dd\""))
                || styles.contains(QStringLiteral("formatCode=\"yyyy-mm-dd\"")));

    // an empty grid gives titles and footers only
    ds.open(db(), QStringLiteral("select djbh, spmc, sl, je, kdrq, bz from t_sales where false"));
    ASSERT_EQ(qv::exportGridAsXlsx(&grid, file, {}).outcome, qv::XlsxExportResult::Done);
    const Sheet empty = readSheet(file);
    EXPECT_EQ(empty.cells.value("A1"), QStringLiteral("单据编号"));
    EXPECT_EQ(empty.cells.value("A2"), QStringLiteral("合计"));
    EXPECT_EQ(empty.cells.value("A3"), QStringLiteral("0"));
}

TEST_F(GridTest, XlsxExportEmbedsPicturesAndAnAbandonedExportWritesNothing)
{
    struct Case {
        QSizeF in;
        QSize out;
    };
    for (const Case &c : {Case{{300, 100}, {360, 120}}, Case{{100, 100}, {100, 100}}, Case{{50, 130}, {120, 312}},
                          Case{{120, 120}, {120, 120}}, Case{{121, 60}, {242, 120}}})
        EXPECT_EQ(qv::exportPictureSize(c.in), c.out) << c.in.width() << "x" << c.in.height();

    QImage img(300, 100, QImage::Format_RGB32); // 300 x 100 points at 72 dpi
    img.fill(Qt::red);
    img.setDotsPerMeterX(qRound(72 / 0.0254));
    img.setDotsPerMeterY(qRound(72 / 0.0254));
    const QString pic = dir() + QStringLiteral("/p.jpg");
    ASSERT_TRUE(img.save(pic));

    const QString file = dir() + QStringLiteral("/pics.xlsx");
    qv::XlsxExportOptions opt;
    opt.picture = [&](int row, QString *p) {
        if (row == 0)
            *p = pic;
        return true;
    };
    ASSERT_EQ(qv::exportGridAsXlsx(&grid, file, opt).outcome, qv::XlsxExportResult::Done);
    const Sheet s = readSheet(file);
    EXPECT_EQ(s.cells.value("G1"), QStringLiteral("默认图"));
    EXPECT_TRUE(s.files.contains(QStringLiteral("xl/media/image1.jpeg")));
    EXPECT_FALSE(s.files.contains(QStringLiteral("xl/media/image2.jpeg")));
    EXPECT_TRUE(s.xml.contains(QRegularExpression(QStringLiteral("<row r=\"2\"[^>]*ht=\"121\""))))
        << "the row is one point higher than its 120-point picture";

    // abandoned in the loop: no file, the dataset back on its row
    const QString none = dir() + QStringLiteral("/none.xlsx");
    ds.moveTo(2);
    qv::XlsxExportOptions stop;
    stop.progress = [](int row) { return row < 1; };
    EXPECT_EQ(qv::exportGridAsXlsx(&grid, none, stop).outcome, qv::XlsxExportResult::Abandoned);
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_EQ(QDir(dir()).entryList({QStringLiteral(".qvxlsx*")}, QDir::Hidden | QDir::Files), QStringList());
    EXPECT_EQ(ds.currentRow(), 2);
}

// The Excel 97-2003 form: titles, numbers of numeric columns as numbers,
// other cells as the grid's text, the footer rows; abandoned in the loop it
// writes nothing and the dataset is back on its row.
TEST_F(GridTest, XlsExportWritesTitlesNumbersTextsAndFooters)
{
    addFooters();
    grid.column(3)->setDisplayFormat(QStringLiteral("###,##0.00"));
    const QString file = dir() + QStringLiteral("/out.XLS");
    ds.moveTo(1);
    int steps = 0;
    qv::XlsxExportOptions opt;
    opt.progress = [&](int) { return ++steps > 0; };
    const qv::XlsxExportResult res = qv::exportGridAsXls(&grid, file, opt);
    ASSERT_EQ(res.outcome, qv::XlsxExportResult::Done) << res.error.toStdString();
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(ds.currentRow(), 1) << "the dataset returns to its row";

    QString error;
    const qv::Workbook book = qv::Workbook::open(file, &error);
    const qv::Sheet sheet = book.sheet(0, &error);
    ASSERT_FALSE(sheet.isNull()) << error.toStdString();
    struct Cell {
        int row, col;
        QVariant value;
    };
    const Cell cells[] = {
        {0, 0, QStringLiteral("单据编号")},
        {0, 2, QStringLiteral("销售数量")},
        {1, 0, QStringLiteral("XC001")},
        {1, 1, QStringLiteral("苹果")},
        {1, 3, 1234.5},
        {2, 2, 3.5},
        {1, 4, QStringLiteral("2024-01-15")},
        {3, 5, QVariant()}, // an empty text writes no cell
        {4, 0, QStringLiteral("合计")},
        {5, 0, 3.0},
        {5, 3, 1244.75},
    };
    for (const Cell &c : cells)
        EXPECT_EQ(sheet.cellValue(c.row, c.col), c.value) << c.row << "," << c.col;
    EXPECT_EQ(sheet.rowCount(), 6);

    const QString none = dir() + QStringLiteral("/none.xls");
    qv::XlsxExportOptions stop;
    stop.progress = [](int row) { return row < 1; };
    EXPECT_EQ(qv::exportGridAsXls(&grid, none, stop).outcome, qv::XlsxExportResult::Abandoned);
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_EQ(ds.currentRow(), 1);
}

/// A grid that counts its layout passes (blocked nested ones included).
class CountingGrid : public DataGrid {
public:
    using DataGrid::DataGrid;
    int passes = 0;

protected:
    void updateGeometries() override
    {
        ++passes;
        DataGrid::updateGeometries();
    }
};

/// What a grid shows at one size: which bars, and whether each agrees with
/// what it scrolls (a bar exactly when its range is not empty).
struct GridBars {
    bool rows = false, columns = false, consistent = false;
    bool operator==(const GridBars &o) const { return rows == o.rows && columns == o.columns; }
};

GridBars barsOf(DataGrid &g)
{
    QScrollBar *across = g.frozenColumns() > 0 ? g.findChild<QScrollBar *>(QStringLiteral("columnScrollBar"))
                                               : g.horizontalScrollBar();
    GridBars b;
    b.rows = g.verticalScrollBar()->isVisibleTo(&g);
    b.columns = across->isVisibleTo(&g);
    b.consistent = b.rows == (g.verticalScrollBar()->maximum() > 0) && b.columns == (across->maximum() > 0);
    return b;
}

// The layout settles in one pass at every size. A grid of 20 rows and eight
// columns, with and without footers and frozen columns (the column bar), is
// resized through heights 50..600 and widths 100..1600: coarsely, and pixel by
// pixel through every band where the bars it shows change (the thresholds,
// where a bar shown or hidden decides whether the other is needed). At each
// size the events it posts are handled within a few turns of the event loop,
// after which it lays out nothing more; each bar is shown exactly when there
// is something to scroll, and the footer rows and column bar lie right under
// the rows.
TEST(GridLayout, SettlesInOnePassAtEverySize)
{
    Dataset rows;
    for (int c = 0; c < 8; ++c)
        rows.addField(QStringLiteral("f%1").arg(c), qv::FieldType::String, QString(), 20);
    rows.createDataset();
    for (int r = 0; r < 20; ++r) {
        rows.append();
        rows.setValue(QStringLiteral("f0"), QString::number(r));
        rows.post();
    }
    QWidget host;
    host.resize(1700, 700);
    host.setUpdatesEnabled(false); // the layout is under test, not the painting
    host.show();
    struct Case {
        int footers, frozen;
    };
    const Case cases[] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    for (const Case &c : cases) {
        CountingGrid grid(&host);
        grid.setDataset(&rows);
        for (int i = 0; i < 8; ++i)
            grid.addColumn(QStringLiteral("f%1").arg(i), QStringLiteral("列%1").arg(i), 100)->setWidth(100);
        grid.setFooterRowCount(c.footers);
        grid.setFrozenColumns(c.frozen);
        grid.show();
        qvtest::pump();
        QWidget *footer = grid.findChild<QWidget *>(QStringLiteral("gridFooter"));
        auto *columnBar = grid.findChild<QScrollBar *>(QStringLiteral("columnScrollBar"));
        int checked = 0;
        auto settleAt = [&](int w, int h) {
            grid.setGeometry(0, 0, w, h);
            grid.passes = 0;
            int busyTurns = 0;
            for (int last = -1; busyTurns < 10 && grid.passes != last; ++busyTurns) {
                last = grid.passes;
                QCoreApplication::processEvents();
            }
            const std::string at = "footers " + std::to_string(c.footers) + " frozen " + std::to_string(c.frozen)
                                   + " at " + std::to_string(w) + "x" + std::to_string(h);
            EXPECT_LE(busyTurns, 5) << "still laying out " << at;
            EXPECT_LE(grid.passes, 8) << at;
            const GridBars b = barsOf(grid);
            EXPECT_TRUE(b.consistent) << "rows " << b.rows << " columns " << b.columns << " " << at;
            const QRect vp = grid.viewport()->geometry();
            if (c.footers > 0)
                EXPECT_EQ(footer->geometry(), QRect(vp.left(), vp.bottom() + 1, vp.width(), 2 * (grid.rowHeightPx() + 1)))
                    << at;
            if (b.columns && c.frozen > 0)
                EXPECT_EQ(columnBar->geometry().top(), vp.bottom() + 1 + (c.footers > 0 ? footer->height() : 0)) << at;
            ++checked;
            return b;
        };
        // one axis swept at a fixed size of the other: coarsely, then pixel
        // by pixel where the bars change between two coarse steps; gives the
        // sizes where they change
        auto sweep = [&](bool heights, int fixed) {
            const int from = heights ? 50 : 100, to = heights ? 600 : 1600, step = heights ? 25 : 50;
            auto at = [&](int v) { return heights ? settleAt(fixed, v) : settleAt(v, fixed); };
            QList<int> changes;
            GridBars before = at(from);
            for (int v = from + step; v <= to; v += step) {
                const GridBars now = at(v);
                if (!(now == before)) {
                    GridBars fineBefore = before;
                    for (int fine = v - step + 1; fine <= v; ++fine) {
                        const GridBars b = fine == v ? now : at(fine);
                        if (!(b == fineBefore))
                            changes << fine;
                        fineBefore = b;
                    }
                }
                before = now;
            }
            return changes;
        };
        // where the rows overflow with no horizontal bar, and the columns with
        // no vertical one; then both axes through the band around that corner,
        // where one bar decides whether the other is needed
        const QList<int> rowsThreshold = sweep(true, 1600);
        const QList<int> columnsThreshold = sweep(false, 600);
        ASSERT_EQ(rowsThreshold.size(), 1);
        ASSERT_EQ(columnsThreshold.size(), 1);
        for (int d = -24; d <= 24; d += 4) {
            sweep(true, columnsThreshold.first() + d);
            sweep(false, rowsThreshold.first() + d);
        }
        EXPECT_GT(checked, 1000);
        if (::testing::Test::HasFailure())
            return; // one case's failures tell enough
    }
}

TEST(GridExportNames, ExtensionRuleAndFilters)
{
    struct Case {
        qv::ExportFormat format;
        QString in, out;
        bool bothExcel = true; // false: only .xlsx offered (the export with pictures)
    };
    const QList<Case> cases = {
        {qv::ExportFormat::Excel, QStringLiteral("/t/report.XLSX"), QStringLiteral("/t/report.XLSX")},
        {qv::ExportFormat::Excel, QStringLiteral("/t/report.xls.bak"), QStringLiteral("/t/report.xls.bak.xlsx")},
        {qv::ExportFormat::Excel, QStringLiteral("/t/x.XLS"), QStringLiteral("/t/x.XLS")},
        {qv::ExportFormat::Excel, QStringLiteral("/t/x.XLS"), QStringLiteral("/t/x.XLS.xlsx"), false},
        {qv::ExportFormat::Excel, QStringLiteral("/t/x"), QStringLiteral("/t/x.xlsx")},
        {qv::ExportFormat::Xls, QStringLiteral("/t/report.xls.bak"), QStringLiteral("/t/report.xls.bak.xls")},
        {qv::ExportFormat::Xls, QStringLiteral("/t/report.XLS"), QStringLiteral("/t/report.XLS")},
        {qv::ExportFormat::Xls, QStringLiteral("/t/report.Xlsx"), QStringLiteral("/t/report.Xlsx")},
        {qv::ExportFormat::Xls, QStringLiteral("/t/report"), QStringLiteral("/t/report.xls")},
        {qv::ExportFormat::Html, QStringLiteral("/t/list.html"), QStringLiteral("/t/list.html")},
        {qv::ExportFormat::Html, QStringLiteral("/t/list.HTM"), QStringLiteral("/t/list.HTM")},
        {qv::ExportFormat::Html, QStringLiteral("/t/list"), QStringLiteral("/t/list.htm")},
        {qv::ExportFormat::Text, QStringLiteral("/t/a.TXT"), QStringLiteral("/t/a.TXT")},
        {qv::ExportFormat::Csv, QStringLiteral("/t/a.txt"), QStringLiteral("/t/a.txt.csv")},
        {qv::ExportFormat::Rtf, QStringLiteral("/t/a"), QStringLiteral("/t/a.rtf")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::exportFileName(c.in, c.format, c.bothExcel), c.out);
    const QStringList all = qv::exportFilters(false);
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(qv::exportFilters(true), QStringList{all.first()});
    EXPECT_EQ(qv::exportFormatOfFilter(all[0]), qv::ExportFormat::Excel);
    EXPECT_EQ(qv::exportFormatOfFilter(all[2]), qv::ExportFormat::Html);
    EXPECT_EQ(qv::exportFormatOfFilter(all[4]), qv::ExportFormat::Rtf);
    EXPECT_EQ(qv::exportFormatOfFilter(all[5]), qv::ExportFormat::Xls);
    for (const char *name : {"a.xls", "a.XLS", "/t/b.Xls"})
        EXPECT_EQ(qv::excelFormatOfName(QString::fromLatin1(name)), qv::ExportFormat::Xls) << name;
    for (const char *name : {"a.xlsx", "a.XLSX", "a.xls.bak.xlsx"})
        EXPECT_EQ(qv::excelFormatOfName(QString::fromLatin1(name)), qv::ExportFormat::Excel) << name;
}

} // namespace

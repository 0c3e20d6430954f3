// The goods detail panel: the frame (lazy loading per tab, basic data and
// attributes, stock per warehouse, barcodes, pictures) and the detail area of
// the goods list window and the goods pickers (links, units, pictures and
// addresses following the list's current row).
#include "goods_fixture.h"

#include "goods/sp_sp.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spselect.h"
#include "goods/sp_spselect02.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/row_color_delegate.h"
#include "shell/sp_xslsz.h"
#include "support/desktop_sink.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>

namespace {

/// Whether each column's cell of `row` is drawn bold by the grid's delegate.
QList<bool> cellIsBold(qv::DataGrid *grid, int row)
{
    // Re-exports the protected initStyleOption, so that its address can be taken below. The
    // pointer still belongs to the base class, which lets it be called on the grid's real delegate
    // although that one is no Open.
    struct Open : qv::RowColorDelegate {
        using qv::RowColorDelegate::initStyleOption;
    };
    QList<bool> out;
    // The cast gives null when the grid uses another kind of delegate. The options then keep the
    // font they were constructed with, so a missing delegate shows up as a failed comparison and
    // not as a crash.
    auto *delegate = dynamic_cast<qv::RowColorDelegate *>(grid->itemDelegate());
    for (int c = 0; c < grid->columnCount(); ++c) {
        // A fresh option for each column, because a font made bold for one cell would otherwise
        // carry over to the next.
        QStyleOptionViewItem option;
        option.initFrom(grid);
        if (delegate)
            (delegate->*&Open::initStyleOption)(&option, grid->model()->index(row, c));
        out << option.font.bold();
    }
    return out;
}

} // namespace

// Two goods that differ on purpose: A1 has attributes, stock, barcodes and pictures, while A2 has
// null attributes and nothing in the other tables. Moving from A1 to A2 therefore shows whether
// old content is really cleared.
class GoodsPanel : public GoodsFixture {
protected:
    void SetUp() override
    {
        GoodsFixture::SetUp();
        cur_sz.sl = QStringLiteral("0.##");
        // An attribute needs both halves: the definition made here and a column of the same name
        // in sp_spb, which the script below adds. The first attribute is numeric and the second a
        // text, so both kinds pass through the attribute grid.
        define(QStringLiteral("zd0001"), QStringLiteral("重量"), QStringLiteral("数字"), kTssxGoods);
        define(QStringLiteral("zd0002"), QStringLiteral("产地"), QStringLiteral("文字(100以内)"), kTssxGoods);
        // The row order matters to the tests. Barcode 690002 goes in before 690001, so finding
        // 690001 first proves a sort. Warehouse 02 sorts before 01 by name but after it by number,
        // which tells the two orderings apart.
        qv::execScript(db(), QStringLiteral(
            "alter table sp_spb add column zd0001 numeric, add column zd0002 citext;"
            "insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '分仓');"
            "insert into sp_spb (spbh, spmc, spgg, spdwmc, zd0001, zd0002) values"
            " ('A1', '可乐', '500ml', '瓶', 3, '上海'), ('A2', '雪碧', '', '瓶', null, null);"
            "insert into sp_spkcb (ckbh, spbh, kcsl) values ('02', 'A1', 5), ('01', 'A1', 7.5);"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('A1', '690002'), ('A1', '690001');"));
        // Slots 1 and 3 are filled and slot 2 stays null, so the picture page has an empty slot
        // next to a full one.
        qv::exec(db(), QStringLiteral("insert into sp_sp_gqtb (spbh, t01, t03) values ('A1', :a, :b)"),
                 {{"a", jpeg(10, 10)}, {"b", jpeg(12, 12)}});
        login();
    }
};

// Takes one panel through its tabs, first for A1, then for A2, then for no goods at all. The steps
// build on each other: the query count taken midway holds only because the tabs concerned were
// opened before it.
TEST_F(GoodsPanel, ShowsTheGoodsTabsLazily)
{
    Tsp_sp01_frm panel;
    panel.show();
    EXPECT_EQ(panel.PageControl1->currentWidget(), panel.TabSheet1);
    panel.setGoods(QStringLiteral("A1"));
    EXPECT_EQ(panel.Edit2->text(), QStringLiteral("可乐"));
    EXPECT_EQ(panel.Edit6->text(), QStringLiteral("500ml"));
    // The attribute grid has one row per defined attribute, in the order of definition here: row 0
    // is zd0001 with 3, row 1 is zd0002 with the place name.
    EXPECT_EQ(panel.ClientDataSet33->textAt(0, panel.ClientDataSet33->fieldIndex(QStringLiteral("zdnr"))),
              QStringLiteral("3"));
    EXPECT_EQ(panel.ClientDataSet33->textAt(1, panel.ClientDataSet33->fieldIndex(QStringLiteral("zdnr"))),
              QStringLiteral("上海"));
    // The default picture, slot 1, is already there on the first tab, before the picture tab has
    // been opened.
    EXPECT_FALSE(panel.slotImage(1)->isEmpty());

    panel.PageControl1->setCurrentWidget(panel.TabSheet3);
    ASSERT_EQ(panel.ADOQuery9->recordCount(), 2);
    EXPECT_EQ(panel.ADOQuery9->str(QStringLiteral("ckmc")), QStringLiteral("分仓")) << "ordered by warehouse name";
    // The total over both warehouses: 5 + 7.5 = 12.5.
    EXPECT_DOUBLE_EQ(panel.ADOQuery9->sum(QStringLiteral("sumkcsl")), 12.5);
    EXPECT_EQ(cellIsBold(panel.DBGridEh9, 0), QList<bool>({false, true})) << "the stock quantity is bold";
    panel.PageControl1->setCurrentWidget(panel.TabSheet4);
    EXPECT_EQ(panel.ADOQuery20->str(QStringLiteral("sptxm")), QStringLiteral("690001"));
    // Taken once the basic, stock and barcode tabs have all been read for A1. Going back to two of
    // them and setting A1 again must leave the count where it is.
    const int reads = panel.queryCount();
    panel.PageControl1->setCurrentWidget(panel.TabSheet3);
    panel.PageControl1->setCurrentWidget(panel.TabSheet4);
    panel.setGoods(QStringLiteral("A1"));
    EXPECT_EQ(panel.queryCount(), reads) << "same goods, same tabs: no new query";

    panel.PageControl1->setCurrentWidget(panel.TabSheet2);
    // Slot 2 is null in the table and slot 3 is filled, so this pair tells an empty slot from a
    // page that did not load.
    EXPECT_TRUE(panel.slotImage(2)->isEmpty());
    EXPECT_FALSE(panel.slotImage(3)->isEmpty());

    // The goods change while the picture tab is on screen. A2 has no picture row, so the default
    // picture and slot 3 of A1 must both disappear.
    panel.setGoods(QStringLiteral("A2"));
    EXPECT_TRUE(panel.slotImage(1)->isEmpty());
    EXPECT_TRUE(panel.slotImage(3)->isEmpty());
    panel.PageControl1->setCurrentWidget(panel.TabSheet1);
    EXPECT_EQ(panel.Edit2->text(), QStringLiteral("雪碧"));
    // A null number shows as an empty text, not as 0.
    EXPECT_EQ(panel.ClientDataSet33->textAt(0, panel.ClientDataSet33->fieldIndex(QStringLiteral("zdnr"))), QString());

    panel.PageControl1->setCurrentWidget(panel.TabSheet3);
    // An empty goods number clears the tab on screen. A2 has no stock either, so the grid is
    // expected to be empty before and after this call.
    panel.setGoods(QString());
    EXPECT_TRUE(panel.ADOQuery9->isEmpty());
}

// The settings are written to the shared cur_sz before each panel is built, and each panel is
// checked against the values in force at that moment.
TEST_F(GoodsPanel, FollowsTheWizardSettings)
{
    // The value sptxm makes the barcode tab the first one shown, and a zero spxjl_gqt hides the
    // picture tab.
    cur_sz.spxjl_mrxsy = QStringLiteral("sptxm");
    cur_sz.spxjl_gqt = 0;
    {
        Tsp_sp01_frm panel;
        EXPECT_EQ(panel.PageControl1->currentWidget(), panel.TabSheet4);
        EXPECT_FALSE(panel.PageControl1->isTabVisible(panel.PageControl1->indexOf(panel.TabSheet2)));
    }
    // With spxjl at 0 the panel is switched off: setting a goods that exists runs no query and
    // leaves the name field empty.
    cur_sz.spxjl = 0;
    Tsp_sp01_frm off;
    off.setGoods(QStringLiteral("A1"));
    EXPECT_EQ(off.queryCount(), 0);
    EXPECT_TRUE(off.Edit2->text().isEmpty());
}

// --- what the pictures cost ----------------------------------------------------------------------

// Nineteen pictures that do not compress, stored out of line: the blocks the
// server reads of the picture table's out-of-line storage measure the
// picture bytes a statement fetched.
class GoodsPicturesRead : public GoodsFixture {
protected:
    void SetUp() override
    {
        GoodsFixture::SetUp();
        qv::execScript(db(), QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('B1', '相机', '台')"));
        QStringList columns, values;
        QVariantMap params;
        // Builds matching lists for the insert. Slot 7 gives column t07, placeholder :t7 and
        // parameter t7: the column number is padded to two digits, the placeholder is not, and the
        // parameter key has to follow the placeholder.
        for (int slot = 1; slot <= 19; ++slot) {
            columns << QStringLiteral("t%1").arg(slot, 2, 10, QLatin1Char('0'));
            values << QStringLiteral(":t%1").arg(slot);
            // The slot number is the seed, so the nineteen pictures differ from each other but are
            // the same in every run.
            params.insert(QStringLiteral("t%1").arg(slot), noise(quint32(slot)));
        }
        qv::exec(db(),
                 QStringLiteral("insert into sp_sp_gqtb (spbh, %1) values ('B1', %2)")
                     .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                 params);
        login();
        // Pictures, the detail panel and its picture tab are all switched on here, since a panel
        // with one of them off would read less and make the block counts meaningless.
        cur_sz.sptp = 1;
        cur_sz.spxjl = 1;
        cur_sz.spxjl_gqt = 1;
    }

    /// A JPEG of random pixels (about 60 KB).
    static QByteArray noise(quint32 seed)
    {
        QImage img(200, 150, QImage::Format_RGB32);
        QRandomGenerator random(seed);
        // Every pixel gets full opacity and 24 random colour bits. A plain picture would shrink to
        // a few hundred bytes and could stay inside the table row, where the out-of-line counters
        // do not see it.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
        QByteArray out;
        QBuffer buf(&out);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPEG", 90);
        return out;
    }

    /// The picture table's out-of-line blocks read or found in the buffers
    /// so far, this session's counts flushed first.
    qint64 pictureBlocks()
    {
        // PostgreSQL sessions hold back their counts for a while, so the flush is asked for first.
        // The snapshot is dropped next, or an earlier reading could be returned again within a
        // transaction.
        qv::exec(db(), QStringLiteral("select pg_stat_force_next_flush()"));
        qv::exec(db(), QStringLiteral("select pg_stat_clear_snapshot()"));
        // Blocks from disk and from the buffers are added, so the sum does not depend on what is
        // cached. The counters are null for a table without out-of-line storage, which coalesce
        // turns into 0.
        return qv::scalar(db(), QStringLiteral("select coalesce(toast_blks_read, 0) + coalesce(toast_blks_hit, 0)"
                                               " from pg_statio_user_tables where relname = 'sp_sp_gqtb'"))
            .toLongLong();
    }

    /// The blocks a hand-written select of `columns` of B1 reads.
    qint64 blocksOf(const QString &columns)
    {
        // No columns stands for a case in which no picture is shown, and that costs nothing.
        if (columns.isEmpty())
            return 0;
        // The counters only grow, so the cost is the difference around the select. The server
        // fetches an out-of-line value when it has to send it, which is why columns left out of
        // the select add no blocks.
        const qint64 before = pictureBlocks();
        QSqlQuery q = qv::exec(db(), QStringLiteral("select %1 from sp_sp_gqtb where spbh = 'B1'").arg(columns));
        while (q.next())
            for (int c = 0; c < q.record().count(); ++c)
                (void)q.value(c).toByteArray();
        return pictureBlocks() - before;
    }
};

// A change of goods reads the pictures on screen and no other: the default
// picture, and the six of the picture page shown; the addresses as short
// columns only.
TEST_F(GoodsPicturesRead, AGoodsChangeReadsOnlyThePicturesShown)
{
    // Picture page n shows slots 2 + 6n to 7 + 6n: page 0 has 2 to 7 and page 2 has 14 to 19. Slot
    // 1 is read along with either, being the default picture. In the last case wz is 1, the
    // address storage, and no picture bytes may be read.
    const struct Case {
        int wz;
        bool picturesTab;
        int page;
        const char *columns; ///< what is shown
        QList<int> filled;   ///< slots showing a picture
    } cases[] = {
        {0, false, 0, "t01", {1}},
        {0, true, 0, "t01, t02, t03, t04, t05, t06, t07", {1, 2, 7}},
        {0, true, 2, "t01, t14, t15, t16, t17, t18, t19", {1, 14, 19}},
        {1, true, 0, "", {}},
    };
    // The cost of the full row guards the measurement itself. Were the pictures stored inside the
    // row, every count would be near zero and the comparisons below would pass without proving
    // anything; more than 4 blocks per picture, 76 in all, rules that out.
    const qint64 whole = blocksOf(QStringLiteral("*"));
    ASSERT_GT(whole, 19 * 4) << "the pictures are stored out of line";
    for (const Case &c : cases) {
        cur_sz.wz = c.wz;
        Tsp_sp01_frm panel;
        panel.show();
        // Tab and page are chosen while the panel has no goods yet, so the single setGoods call
        // below accounts for the whole measured load.
        panel.PageControl1->setCurrentWidget(c.picturesTab ? panel.TabSheet2 : panel.TabSheet1);
        panel.PageControl3->setCurrentIndex(c.page);
        const qint64 before = pictureBlocks();
        panel.setGoods(QStringLiteral("B1"));
        // This difference has to be taken before blocksOf runs, because that select moves the same
        // counters.
        const qint64 read = pictureBlocks() - before;
        const qint64 shown = blocksOf(QString::fromLatin1(c.columns));
        // Allows 2 blocks plus a twentieth of the expected count: 40 expected blocks may be off by
        // 4, and where none are expected up to 2 are accepted.
        EXPECT_NEAR(double(read), double(shown), 2.0 + shown / 20.0) << c.columns << " of " << whole;
        // A low count could also come from a panel that loaded nothing, so the first and last
        // slots of the page must really hold a picture.
        for (int slot : c.filled)
            EXPECT_FALSE(panel.slotImage(slot)->isEmpty()) << c.columns << " slot " << slot;
    }
    // The last case leaves wz at 1, and cur_sz outlives the panels.
    cur_sz.wz = 0;
}

// --- the detail area of the goods list window and the pickers ---------------------------------------

namespace {

using qv::goods::GoodsListDetail;

// The texts of one column as displayed, top to bottom. An unknown field gives an empty list, just
// as an empty dataset does, so a misspelt name shows up only where rows are expected.
QStringList columnTexts(qv::Dataset *ds, const char *field)
{
    QStringList out;
    const int f = ds->fieldIndex(QString::fromLatin1(field));
    for (int i = 0; f >= 0 && i < ds->recordCount(); ++i)
        out << ds->textAt(i, f);
    return out;
}

} // namespace

// Runs the same checks against three windows that share one detail area. A1 has a row in every
// linked table and A2 in none, so a row change shows at once in whichever tab is open.
class GoodsListPanel : public GoodsFixture {
protected:
    void SetUp() override
    {
        GoodsFixture::SetUp();
        cur_user.czybh = QStringLiteral("00000");
        // Up to two decimals without trailing zeros: a stock of 7 shows as 7 and a unit factor of
        // 3.5 as 3.5.
        cur_sz.sl = QStringLiteral("0.##");
        // In the stored layouts the last digit is the visible flag and the digits before it are
        // the width, as the checks confirm: khlh/001001 is 100 wide and shown, bz/001200 is
        // hidden, sptxm/000771 is 77 wide. The customer layout exists under one key for all hosts;
        // the barcode layout has one key per host, each with its own width.
        qv::execScript(db(), QStringLiteral(
            "insert into sp_ckb (ckbh, ckmc) values ('01', '总仓');"
            "insert into sp_spb (spbh, spmc, spdwmc) values ('A1', '可乐', '箱'), ('A2', '雪碧', '个');"
            "insert into sp_spkcb (ckbh, spbh, kcsl) values ('01', 'A1', 7);"
            "insert into sp_sp_khb (spbh, khbh, spdj, jydw, khlh, czyxm) values ('A1', 'K01', 2.5, '箱', 'KL-1', '李四');"
            "insert into sp_sp_gysb (spbh, gysbh, spdj, jydw, gyslh) values ('A1', 'G01', 1.25, '个', 'GL-9');"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('A1', '箱', 1, 12), ('A1', 'KG', 2, 3.5);"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('A1', '690009');"
            "insert into sp_jmwgxslb (jmbh, nr) values ('sp_sp_frmkhspgl', ';khlh/001001;bz/001200'),"
            " ('sp_sp_frmdtxm', ';sptxm/000771'), ('sp_spselect_frmdtxm', ';sptxm/000881'),"
            " ('sp_spselect02_frmdtxm', ';sptxm/000991');"));
        // Pictures fill slots 1 and 4. The addresses cover three kinds: an empty one in slot 1, a
        // web page in slot 2 and a local file in slot 3; the remaining ones are null.
        qv::exec(db(), QStringLiteral("insert into sp_sp_gqtb (spbh, t01, t04, wz01, wz02, wz03) values"
                                      " ('A1', :a, :b, '', 'http://127.0.0.1:9/a.jpg', 'file:///etc/hosts')"),
                 {{"a", jpeg(10, 10)}, {"b", jpeg(12, 12)}});
        login();
    }

    /// Each host of the detail area, created and shown; `check` runs on it.
    template <typename Check>
    void forEachHost(Check check)
    {
        {
            // Each host lives in its own block and is gone before the next is built. The last
            // argument is the barcode column width that the host's own stored layout must produce.
            Tsp_sp_frm list;
            list.show();
            SCOPED_TRACE("goods list window");
            check(list.ADOQuery1, list.DBGridEh1, list.detail, 77);
        }
        {
            Tsp_spselect_frm picker;
            picker.show();
            SCOPED_TRACE("goods picker");
            check(picker.ADOQuery1, picker.DBGridEh1, picker.detail, 88);
        }
        {
            Tsp_spselect02_frm copier;
            copier.show();
            SCOPED_TRACE("goods copy picker");
            check(copier.ADOQuery1, copier.DBGridEh1, copier.detail, 99);
        }
    }
};

// One long walk per host, in which later query counts depend on the tabs opened before them.
TEST_F(GoodsListPanel, DetailTabsFollowTheCurrentRowInEveryHost)
{
    // A failed ASSERT inside the lambda leaves just that call, so the remaining hosts are still
    // checked; the trace names the host that failed.
    forEachHost([&](qv::Dataset &goods, qv::DataGrid *, GoodsListDetail *d, int barcodeWidth) {
        // Building and showing the host must not have raised a message; if one was raised, its
        // text is printed.
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        // Each host reads the goods list window's layouts; the barcode grid its own.
        EXPECT_FALSE(d->DBGridEh5->columnByField(QStringLiteral("bz"))->isVisible());
        EXPECT_EQ(d->DBGridEh5->columnByField(QStringLiteral("khlh"))->width(), 100);
        EXPECT_EQ(d->DBGridEh20->columnByField(QStringLiteral("sptxm"))->width(), barcodeWidth);

        ASSERT_EQ(goods.str(QStringLiteral("spbh")), QStringLiteral("A2")) << "the latest goods first";
        EXPECT_EQ(d->Ribsetpage->currentWidget(), d->TabSheet5);
        EXPECT_TRUE(d->ADOQuery9->isEmpty());
        // Moving the current row is all the test does here. The stock tab is on screen and has to
        // follow by itself.
        ASSERT_TRUE(goods.locate(QStringLiteral("spbh"), {QStringLiteral("A1")}));
        EXPECT_EQ(columnTexts(d->ADOQuery9, "sumkcsl"), QStringList{QStringLiteral("7")});

        d->Ribsetpage->setCurrentWidget(d->TabSheet2);
        EXPECT_EQ(columnTexts(d->ADOQuery5, "khbh"), QStringList{QStringLiteral("K01")});
        EXPECT_EQ(columnTexts(d->ADOQuery5, "khmc"), QStringList{QStringLiteral("客户乙")});
        EXPECT_EQ(columnTexts(d->ADOQuery5, "spdj"), QStringList{QStringLiteral("2.50")}) << "price format";
        d->Ribsetpage->setCurrentWidget(d->TabSheet4);
        EXPECT_EQ(columnTexts(d->ADOQuery3, "gysmc"), QStringList{QStringLiteral("供应商甲")});
        EXPECT_EQ(columnTexts(d->ADOQuery3, "gyslh"), QStringList{QStringLiteral("GL-9")});
        d->Ribsetpage->setCurrentWidget(d->TabSheet23);
        // KG comes first although it was inserted second, so the units are sorted. The factors in
        // the next check follow the same order.
        EXPECT_EQ(columnTexts(d->ADOQuery23, "dwmc"), (QStringList{QStringLiteral("KG"), QStringLiteral("箱")}));
        EXPECT_EQ(columnTexts(d->ADOQuery23, "sntwo"), (QStringList{QStringLiteral("3.5"), QStringLiteral("12")}));
        d->Ribsetpage->setCurrentWidget(d->TabSheet1);
        EXPECT_EQ(columnTexts(d->ADOQuery20, "sptxm"), QStringList{QStringLiteral("690009")});

        // Back and forth on the same goods reads nothing again.
        const int reads = d->queryCount();
        d->Ribsetpage->setCurrentWidget(d->TabSheet2);
        d->Ribsetpage->setCurrentWidget(d->TabSheet23);
        EXPECT_EQ(d->queryCount(), reads);

        // Another row: only the tab on screen is read; a goods without units shows none.
        ASSERT_TRUE(goods.locate(QStringLiteral("spbh"), {QStringLiteral("A2")}));
        EXPECT_TRUE(d->ADOQuery23->isEmpty());
        // Exactly one more query, the one for the unit tab. The yd_ fields hold the goods number a
        // tab was last read for, so the unit tab is now at A2 while the customer tab still stands
        // at A1.
        EXPECT_EQ(d->queryCount(), reads + 1);
        EXPECT_EQ(d->yd_ddw, QStringLiteral("A2"));
        EXPECT_EQ(d->yd_khspgl, QStringLiteral("A1")) << "the customer tab waits until it is shown";
        d->Ribsetpage->setCurrentWidget(d->TabSheet2);
        EXPECT_TRUE(d->ADOQuery5->isEmpty());

        // A changed link shows after the list is read again (closing forgets every tab).
        qv::execScript(db(), QStringLiteral("insert into sp_sp_khb (spbh, khbh) values ('A2', 'K01')"));
        goods.edit();
        EXPECT_TRUE(d->yd_khspgl.isEmpty()) << "editing a row forgets the tabs";
        goods.cancel();
        // The customer tab is on screen and its mark is empty, so reading the list again makes it
        // query A2 afresh and find the new link.
        goods.refresh();
        EXPECT_EQ(columnTexts(d->ADOQuery5, "khbh"), QStringList{QStringLiteral("K01")});
        // The hosts share one database, and the next one expects A2 to have no customer link.
        qv::execScript(db(), QStringLiteral("delete from sp_sp_khb where spbh = 'A2'"));
    });
}

// Loading is tied to a click on the row or to opening the picture tab; a mere move of the current
// row empties what was shown.
TEST_F(GoodsListPanel, PicturesLoadOnClickNeverWhileScrolling)
{
    forEachHost([&](qv::Dataset &goods, qv::DataGrid *grid, GoodsListDetail *d, int) {
        ASSERT_TRUE(goods.locate(QStringLiteral("spbh"), {QStringLiteral("A1")}));
        EXPECT_TRUE(d->slotImage(1)->isEmpty()) << "moving to a row loads no picture";
        // The cell lies in the row that is already current, so the click changes no row and the
        // picture can only come from the click itself.
        const QModelIndex cell = grid->model()->index(goods.currentRow(), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        EXPECT_FALSE(d->slotImage(1)->isEmpty()) << "a click shows the default picture";
        d->Ribsetpage->setCurrentWidget(d->TabSheet3);
        EXPECT_TRUE(d->slotImage(2)->isEmpty());
        EXPECT_FALSE(d->slotImage(4)->isEmpty());
        EXPECT_EQ(d->yd_gqt0106, QStringLiteral("A1"));

        ASSERT_TRUE(goods.locate(QStringLiteral("spbh"), {QStringLiteral("A2")}));
        for (int slot : {1, 4})
            EXPECT_TRUE(d->slotImage(slot)->isEmpty()) << "slot " << slot << " emptied by the row change";
        // A2 has no pictures, so empty slots alone could mean that they were read and nothing was
        // found. The empty marks show that nothing was read for A2, even with the picture tab
        // open.
        EXPECT_TRUE(d->yd_mrt.isEmpty());
        EXPECT_TRUE(d->yd_gqt0106.isEmpty());
    });
}

TEST_F(GoodsListPanel, SwitchesHidePicturesAddressesAndLinks)
{
    // Addresses: pages only in address storage; a double click opens web addresses only.
    cur_sz.wz = 1;
    // The file scheme is caught as well, so a local address that got through would appear in the
    // list and fail the comparison.
    qvtest::DesktopSink desktop({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")});
    QList<QUrl> &opened = desktop.urls;
    forEachHost([&](qv::Dataset &goods, qv::DataGrid *, GoodsListDetail *d, int) {
        // One sink serves all three hosts, so addresses left from the previous host are dropped
        // first.
        opened.clear();
        EXPECT_TRUE(d->PageControl3->isTabVisible(d->PageControl3->indexOf(d->TabSheet11)));
        ASSERT_TRUE(goods.locate(QStringLiteral("spbh"), {QStringLiteral("A1")}));
        d->PageControl3->setCurrentWidget(d->TabSheet11);
        d->Ribsetpage->setCurrentWidget(d->TabSheet3);
        // Slots 2 to 19 have an address field, which makes 18: urlEdits[i] belongs to slot i + 2.
        // Slot 1, the default picture, has its panel instead.
        ASSERT_EQ(d->urlEdits.size(), 18);
        EXPECT_EQ(d->urlEdits[0]->objectName(), QStringLiteral("Edit61"));
        EXPECT_EQ(d->urlEdits[0]->text(), QStringLiteral("http://127.0.0.1:9/a.jpg")) << "Edit61 holds slot 02";
        EXPECT_EQ(d->urlEdits[1]->text(), QStringLiteral("file:///etc/hosts"));
        EXPECT_EQ(d->picturePanels[0]->caption(), QStringLiteral("无图")) << "empty default address";
        // The three double clicks hit a web address, a file address and an empty field, and just
        // the first may reach the desktop.
        QTest::mouseDClick(d->urlEdits[0], Qt::LeftButton);
        QTest::mouseDClick(d->urlEdits[1], Qt::LeftButton);
        QTest::mouseDClick(d->urlEdits[2], Qt::LeftButton);
        EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/a.jpg"))});
        ASSERT_TRUE(goods.locate(QStringLiteral("spbh"), {QStringLiteral("A2")}));
        EXPECT_TRUE(d->urlEdits[0]->text().isEmpty()) << "addresses emptied by the row change";
    });

    // Back to picture storage, now with pictures switched off: the address page, the picture tab
    // and the default picture panel are all hidden.
    cur_sz.wz = 0;
    cur_sz.sptp = 0;
    forEachHost([&](qv::Dataset &goods, qv::DataGrid *grid, GoodsListDetail *d, int) {
        EXPECT_FALSE(d->PageControl3->isTabVisible(d->PageControl3->indexOf(d->TabSheet11)));
        EXPECT_FALSE(d->Ribsetpage->isTabVisible(d->Ribsetpage->indexOf(d->TabSheet3)));
        EXPECT_TRUE(d->picturePanels[0]->isHidden());
        ASSERT_TRUE(goods.locate(QStringLiteral("spbh"), {QStringLiteral("A1")}));
        const QModelIndex cell = grid->model()->index(goods.currentRow(), 1);
        // The same click that loads the default picture when pictures are on.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        EXPECT_TRUE(d->slotImage(1)->isEmpty()) << "pictures off: nothing loads";
    });

    // A clerk without the maintenance rights sees no link tabs in the goods picker;
    // the copy picker consults no rights.
    cur_user.czybh = QStringLiteral("00001");
    cur_user.czyqx = QStringLiteral("03a3f1k4z");
    // Both pickers are built after the user has been changed and are checked without being shown.
    Tsp_spselect_frm picker;
    EXPECT_FALSE(picker.detail->Ribsetpage->isTabVisible(picker.detail->Ribsetpage->indexOf(picker.detail->TabSheet2)));
    EXPECT_FALSE(picker.detail->Ribsetpage->isTabVisible(picker.detail->Ribsetpage->indexOf(picker.detail->TabSheet4)));
    Tsp_spselect02_frm copier;
    EXPECT_TRUE(copier.detail->Ribsetpage->isTabVisible(copier.detail->Ribsetpage->indexOf(copier.detail->TabSheet2)));
    EXPECT_TRUE(copier.DBGridEh1->columnByField(QStringLiteral("spjj"))->isVisible());
}

// Whatever address is stored (the shared login may store any), a double click
// on it hands the desktop a web page's address or nothing.
TEST_F(GoodsListPanel, AStoredAddressOpensOnlyAsAWebPage)
{
    cur_sz.wz = 1;
    const qsizetype cases = std::size(kStoredAddressCases);
    // There are 18 address fields, so more cases than that would run past the last field and past
    // column wz19.
    ASSERT_LE(cases, 18);
    // Case i goes to column wz(i + 2), padded to two digits: case 0 to wz02, case 8 to wz10. The
    // field urlEdits[i] shows that same slot, so one index serves both.
    for (qsizetype i = 0; i < cases; ++i)
        qv::exec(db(), QStringLiteral("update sp_sp_gqtb set wz%1 = :a where spbh = 'A1'").arg(i + 2, 2, 10, QLatin1Char('0')),
                 {{"a", QString::fromLatin1(kStoredAddressCases[i].stored)}});
    qvtest::DesktopSink desktop(storedAddressSchemes());
    forEachHost([&](qv::Dataset &goods, qv::DataGrid *, GoodsListDetail *d, int) {
        desktop.urls.clear();
        ASSERT_TRUE(goods.locate(QStringLiteral("spbh"), {QStringLiteral("A1")}));
        d->PageControl3->setCurrentWidget(d->TabSheet11);
        d->Ribsetpage->setCurrentWidget(d->TabSheet3);
        for (qsizetype i = 0; i < cases; ++i) {
            // The field shows the stored text unchanged, even for an address that may not be
            // opened; the choice is made at the double click.
            ASSERT_EQ(d->urlEdits[i]->text(), QString::fromLatin1(kStoredAddressCases[i].stored));
            QTest::mouseDClick(d->urlEdits[i], Qt::LeftButton);
        }
        EXPECT_EQ(addressTexts(desktop.urls), storedAddressesOpened());
    });
}
// Triggers the menu entries one by one and notes which layout key and which grid each settings
// dialog was opened with. The three lists line up by position, so an entry wired to a neighbour's
// grid or key is caught.
TEST_F(GoodsListPanel, GridColumnsMenuOffersEveryDetailGrid)
{
    Tsp_sp_frm list;
    QStringList keys;
    QList<qv::DataGrid *> grids;
    // Stands in for the user while the dialog is modal: it notes what the test needs and returns
    // at once. Dialogs of another class are passed over, which would leave the key list too short.
    rec().onModal = [&](QDialog *dlg) {
        if (auto *x = qobject_cast<Tsp_xslsz_frm *>(dlg)) {
            keys << x->jmbh;
            grids << x->DBGridEh33.data();
        }
        return 0;
    };
    QStringList captions;
    for (QAction *a : list.PopupMenu3->actions()) {
        captions << a->text();
        a->trigger();
    }
    EXPECT_EQ(captions, (QStringList{"商品信息", "库存信息", "客户--商品关联", "供应商--商品关联", "多单位", "条码信息"}));
    EXPECT_EQ(keys, (QStringList{"sp_sp_frm", "sp_sp_frmkcxx", "sp_sp_frmkhspgl", "sp_sp_frmgysspgl", "sp_sp_frmddw",
                                 "sp_sp_frmdtxm"}));
    EXPECT_EQ(grids, (QList<qv::DataGrid *>{list.DBGridEh1, list.detail->DBGridEh9, list.detail->DBGridEh5,
                                            list.detail->DBGridEh3, list.detail->DBGridEh23, list.detail->DBGridEh20}));
}

// The goods view beside a list stands in its panel of 315 pixels: on every
// page, with its scroll bar shown, nothing of it reaches past the panel's
// right edge.
TEST_F(GoodsPanel, TheViewFitsItsPanelOnEveryPage)
{
    QWidget host;
    auto *lay = new QHBoxLayout(&host);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addStretch(1);
    QWidget *panel = nullptr;
    // The function returns the view and hands back the surrounding panel through the reference,
    // which is null until then. The test places the panel in the layout itself; the stretch before
    // it pushes it to the right.
    Tsp_sp01_frm *view = qv::goods::addGoodsView(&host, panel);
    lay->addWidget(panel);
    host.resize(900, 300); // low: the view scrolls
    host.show();
    // Widths are reliable once the window is really on screen, so nothing is measured before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    view->setGoods(QStringLiteral("A1"));
    auto *scroll = panel->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(panel->width(), 315);
    for (QWidget *page : {view->TabSheet1, view->TabSheet3, view->TabSheet4, view->TabSheet2}) {
        view->PageControl1->setCurrentWidget(page);
        // Lets the layout work caused by the page change finish; without it the widths could still
        // be those of the previous page.
        qvtest::pump();
        // The viewport leaves out the scroll bar, so with the bar shown the room is less than the
        // panel's 315 pixels.
        const int room = scroll->viewport()->width();
        EXPECT_LE(view->width(), room) << page->objectName().toStdString();
        QStringList past;
        // Compares right edges in viewport coordinates: a widget 300 wide that starts at 10 ends
        // at 310 and counts as past if the room is 300. Widgets on pages not shown are skipped, as
        // their geometry may be stale.
        for (QWidget *w : view->findChildren<QWidget *>())
            if (w->isVisible() && w->mapTo(scroll->viewport(), QPoint(w->width(), 0)).x() > room)
                past << w->objectName() + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className());
        EXPECT_TRUE(past.isEmpty()) << page->objectName().toStdString() << ": " << past.join(", ").toStdString();
    }
}

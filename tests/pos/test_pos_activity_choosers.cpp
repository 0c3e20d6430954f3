// The activity choosers of the sale window on a real account set: the
// running rule by the server's clock, the lines each kind writes (kind,
// activity fields, one stamp per choice), "删行" taking a choice back whole,
// stopped and missing goods refused, and a special price checked at payment.
#include "pos_activity_fixture.h"

#include "platform/db/db.h"
#include "pos/pos_activity_choosers.h"
#include "pos/pos_sale_dialogs.h"
#include "pos/sp_posxs.h"
#include "pos/sp_posxs_select.h"
#include "shell/localdb.h"

#include <QSet>

namespace {

// Runs the choosers against a real sale window and database: a test stores activity documents,
// opens a chooser on the window, loads it with FormShow and takes the current row with addgdposxs,
// then reads the lines that arrived in the window's ClientDataSet1. The result of addgdposxs tells
// whether the choice is finished; false means it was refused and the chooser can be used again.
// Lines written by one choice share one str_time, which is what deleting relies on. Documents must
// be stored before FormShow, which is where the lists are read.
class ActivityChooserTest : public PosActivityWindowTest {
protected:
    void SetUp() override
    {
        PosActivityWindowTest::SetUp();
        // GX is the one stopped article (spty is Y) and serves the refusal test. The base SetUp
        // has to run first, as it prepares the account set these rows go into.
        run("insert into sp_spb (spbh, spmc, spdwmc, sptxm, spsj, spty) values"
            " ('G1', '笔', '个', '690001', 10, 'N'), ('G2', '尺', '把', '690002', 5, 'N'),"
            " ('G3', '本', '本', '690003', 3, 'N'), ('GX', '旧', '个', '690009', 1, 'Y');"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 40, 5);");
    }
    /// An approved, running document `djbh` of `table` (no period).
    void document(const char *table, const char *djbh, const char *extra = "")
    {
        // extra holds the values of je and djzs, as in "100, 'Y'", and brings those two columns in
        // only when it is given, so leave it empty for tables other than sp_zpb here. ksrq stays
        // null, while jsrq is far ahead so that the lines have an end date to carry.
        run(QStringLiteral("insert into %1 (djbh, sm, sfsh, sfzf, jsrq%3) values ('%2', '说明', 'Y', 'N',"
                           " '2099-12-31 23:59:59'%4)")
                .arg(QString::fromLatin1(table), QString::fromLatin1(djbh),
                     *extra ? QStringLiteral(", je, djzs") : QString(),
                     *extra ? QStringLiteral(", ") + QString::fromUtf8(extra) : QString()));
    }
    /// Moves the first list's cursor to the row whose `field` is `value`.
    static void pick(qv::Dataset &ds, const char *field, const QString &value)
    {
        // The cursor stays on the first match, which is the row the next addgdposxs takes. When
        // nothing matches, FAIL leaves only this helper: the test runs on with the cursor on the
        // last row.
        for (int row = 0; row < ds.recordCount(); ++row) {
            ds.moveTo(row);
            if (ds.str(QString::fromLatin1(field)) == value)
                return;
        }
        FAIL() << "no row " << value.toStdString();
    }
};

TEST_F(ActivityChooserTest, OnlyDocumentsRunningByTheServerClockAreListed)
{
    struct Case {
        const char *djbh;
        const char *sfsh, *sfzf, *ksrq, *jsrq;
        bool listed;
    };
    // The dates are SQL expressions put into the statement without quotes, so the database works
    // them out by its own clock and "null" becomes a real NULL. Values computed by the test
    // program would tie the result to the local clock.
    const Case cases[] = {
        {"PT01", "Y", "N", "now() - interval '1 day'", "now() + interval '1 day'", true},  // running
        {"PT02", "Y", "N", "now() - interval '2 day'", "now() - interval '1 day'", false}, // ended
        {"PT03", "Y", "N", "now() + interval '1 day'", "now() + interval '2 day'", false}, // not started
        {"PT04", "N", "N", "null", "null", false},                                         // not approved
        {"PT05", "Y", "Y", "null", "null", false},                                         // void
        {"PT06", "Y", "N", "null", "null", true},                                          // no dates
    };
    QSet<QString> expected;
    for (const Case &c : cases) {
        run(QStringLiteral("insert into sp_tjspb (djbh, sfsh, sfzf, ksrq, jsrq) values ('%1', '%2', '%3', %4, %5);"
                           "insert into sp_tjspjlb (djbh, spbh, spmc, sl, dj, je) values ('%1', 'G1', '笔', 1, 8, 8)")
                .arg(QString::fromLatin1(c.djbh), QString::fromLatin1(c.sfsh), QString::fromLatin1(c.sfzf),
                     QString::fromLatin1(c.ksrq), QString::fromLatin1(c.jsrq)));
        if (c.listed)
            expected << QString::fromLatin1(c.djbh);
    }
    qv::Dataset flat;
    // The flat list joins documents with their goods, so each document gets one goods line above.
    // The numbers are compared as sets because the order of the rows does not matter here.
    flat.open(qv::conn(), qv::pos::activityFlatSql(qv::pos::activityKind(qv::pos::SaleKind::SpecialPrice)));
    QSet<QString> listed;
    for (int row = 0; row < flat.recordCount(); ++row) {
        flat.moveTo(row);
        listed << flat.str(QStringLiteral("djbh"));
    }
    EXPECT_EQ(listed, expected);
    // Neither gift has an end date or goods: PZ01 starts in an hour and PZ02 started an hour ago,
    // so the start date alone decides, and a gift without goods is still listed.
    run("insert into sp_zpb (djbh, sfsh, sfzf, ksrq) values ('PZ01', 'Y', 'N', now() + interval '1 hour'),"
        " ('PZ02', 'Y', 'N', now() - interval '1 hour')");
    qv::Dataset docs;
    docs.open(qv::conn(), qv::pos::activityDocumentsSql(qv::pos::activityKind(qv::pos::SaleKind::Gift)));
    ASSERT_EQ(docs.recordCount(), 1);
    EXPECT_EQ(docs.str(QStringLiteral("djbh")), QStringLiteral("PZ02"));
}

TEST_F(ActivityChooserTest, AGiftIsOneBatchAndDeletingALineTakesBackOnlyItsChoice)
{
    document("sp_zpb", "PZ01", "100, 'Y'");
    // The quantities 1, 2 and 3 follow the row order, so the loop below can expect row + 1.
    run("insert into sp_zpjlb (djbh, spbh, spmc, spdwmc, sl) values"
        " ('PZ01', 'G1', '笔', '个', 1), ('PZ01', 'G2', '尺', '把', 2), ('PZ01', 'G3', '本', '本', 3)");
    auto w = openWindow();
    // The chooser is a local with the window as its Qt parent. It must be declared after w so that
    // it is destroyed first; otherwise the window would try to delete an object on the stack.
    Tsp_posxs_zpselect_frm chooser(w.get());
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("赠品管理"));
    chooser.FormShow();
    ASSERT_EQ(chooser.ClientDataSet1.recordCount(), 3);
    // The same gift is taken twice in a row: rows 0 to 2 come from the first choice and rows 3 to
    // 5 from the second.
    ASSERT_TRUE(chooser.addgdposxs());
    ASSERT_TRUE(chooser.addgdposxs());
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 6);
    const QString firstStamp = at(*w, 0, "str_time");
    const QString secondStamp = at(*w, 3, "str_time");
    // The stamps must differ even when two choices follow each other at once, or deleting one
    // choice would take the other with it.
    EXPECT_NE(firstStamp, secondStamp);
    // The ids come from the document's lines, so the second choice repeats them. Only the stamp
    // tells the two choices apart.
    const QString ids[] = {at(*w, 0, "yd_id"), at(*w, 1, "yd_id"), at(*w, 2, "yd_id")};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(at(*w, row, "xslb"), "1");
        EXPECT_EQ(at(*w, row, "sl"), QString::number(row + 1));
        EXPECT_EQ(at(*w, row, "yd_sl"), QString::number(row + 1));
        EXPECT_EQ(at(*w, row, "dj").toDouble(), 0);
        EXPECT_EQ(at(*w, row, "je").toDouble(), 0);
        EXPECT_EQ(at(*w, row, "zk").toDouble(), 1);
        EXPECT_EQ(at(*w, row, "yd_djbh"), "PZ01");
        EXPECT_EQ(at(*w, row, "yd_je").toDouble(), 100);
        EXPECT_EQ(at(*w, row, "yd_djzs"), "Y");
        EXPECT_FALSE(at(*w, row, "yd_jsrq").isEmpty());
        EXPECT_EQ(at(*w, row, "str_time"), firstStamp);
        EXPECT_EQ(at(*w, row + 3, "str_time"), secondStamp);
        EXPECT_EQ(at(*w, row + 3, "yd_id"), ids[row]);
    }
    // Row 4 is the middle line of the second choice. Deleting it must also take rows 3 and 5, and
    // leave the three lines with the first stamp.
    w->ClientDataSet1.moveTo(4);
    w->runFunction(QStringLiteral("删行"));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(at(*w, row, "str_time"), firstStamp);
}

TEST_F(ActivityChooserTest, AGiftWithoutLinesClosesWithoutAdding)
{
    document("sp_zpb", "PZ09", "0, 'N'");
    auto w = openWindow();
    Tsp_posxs_zpselect_frm chooser(w.get());
    chooser.FormShow();
    EXPECT_EQ(chooser.ADOQuery1.recordCount(), 1);
    // Having nothing to add still counts as a finished choice, so the result is true, unlike the
    // refusals of stopped or missing goods.
    EXPECT_TRUE(chooser.addgdposxs());
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);
}

TEST_F(ActivityChooserTest, SpecialPricesAndVouchersWriteTheirLineAndRefuseStoppedOrMissingGoods)
{
    document("sp_tjspb", "PT01");
    document("sp_tjspb", "PT02"); // no lines: one row without goods
    document("sp_gwjb", "PG01");
    run("insert into sp_tjspjlb (djbh, spbh, spmc, spdwmc, sl, dj, je, ydj, yje) values"
        " ('PT01', 'G1', '笔', '个', 2, 7.5, 15, 10, 20), ('PT01', 'GX', '旧', '个', 1, 1, 1, 2, 2);"
        "insert into sp_gwjjlb (djbh, spbh, spmc, spdwmc, mz) values ('PG01', 'G3', '本', '本', 50)");
    auto w = openWindow();
    // The quantity entered at the window. The voucher takes this 3, while the special price keeps
    // its document's own 2.
    w->pos_sl = QStringLiteral("3");
    Tsp_posxs_tjspselect_frm special(w.get());
    special.FormShow();
    // Three rows: G1 and GX of PT01, and PT02, which appears once with empty goods fields.
    ASSERT_EQ(special.ADOQuery1.recordCount(), 3);

    pick(special.ADOQuery1, "spbh", QStringLiteral("GX"));
    EXPECT_FALSE(special.addgdposxs());
    // PT02 has no goods code to look for, so it is found by its document number.
    pick(special.ADOQuery1, "djbh", QStringLiteral("PT02"));
    EXPECT_FALSE(special.addgdposxs());
    EXPECT_EQ(rec().texts(), (QStringList{"此商品信息已停用!", "此商品信息已删除!"}));
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);

    // The same chooser goes on after two refusals, which must have left no half-written line on
    // the sale.
    pick(special.ADOQuery1, "spbh", QStringLiteral("G1"));
    ASSERT_TRUE(special.addgdposxs());
    Tsp_posxs_gwjselect_frm voucher(w.get());
    voucher.FormShow();
    ASSERT_EQ(voucher.ADOQuery1.recordCount(), 1);
    ASSERT_TRUE(voucher.addgdposxs());
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 2);

    struct Expect {
        const char *field;
        QString special, voucher;
    };
    // The special price brings the document's 2 x 7.5 = 15, not the 10 and 20 stored as ydj and
    // yje. The voucher is written at price 0, and its 50 of mz shows in neither dj nor je. yd_sl
    // stays empty for the voucher, so it has no quantity to be a multiple of; yd_je and yd_djzs
    // stay empty for both.
    const Expect expected[] = {
        {"xslb", "4", "2"},       {"spbh", "G1", "G3"},   {"sl", "2", "3"},      {"dj", "7.5", "0"},
        {"je", "15", "0"},        {"zk", "1", "1"},       {"jf", "0", "0"},      {"dwjf", "0", "0"},
        {"yd_djbh", "PT01", "PG01"}, {"yd_sl", "2", ""}, {"yd_je", "", ""},     {"yd_djzs", "", ""},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.field);
        EXPECT_EQ(at(*w, 0, e.field), e.special);
        EXPECT_EQ(at(*w, 1, e.field), e.voucher);
    }
    EXPECT_FALSE(at(*w, 0, "yd_id").isEmpty());
    EXPECT_NE(at(*w, 0, "str_time"), at(*w, 1, "str_time"));
}

TEST_F(ActivityChooserTest, TheSpecialPriceChooserOpensWholeOnTheScreen)
{
    auto w = openWindow();
    Tsp_posxs_tjspselect_frm special(w.get());
    special.FormShow();
    special.show();
    qvtest::pump();
    // The layout is examined only after the chooser has been filled and shown, since its widgets
    // have their real sizes only then.
    EXPECT_EQ(qvtest::layoutFaults(&special), QStringList());
    special.hide();
}

TEST_F(ActivityChooserTest, ASpecialPriceIsPaidOnlyInWholeMultiplesOfItsQuantity)
{
    document("sp_tjspb", "PT01");
    run("insert into sp_tjspjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) values ('PT01', 'G1', '笔', '个', 2, 7.5, 15)");
    auto w = openWindow();
    Tsp_posxs_tjspselect_frm special(w.get());
    special.FormShow();
    // No row is picked first: the list holds a single row, and the cursor is already on it.
    ASSERT_TRUE(special.addgdposxs());
    qv::Dataset &lines = w->ClientDataSet1;
    lines.moveTo(0);
    lines.edit();
    lines.setValue(QStringLiteral("sl"), 4);
    lines.post();
    // Posting recomputes the amount from the new quantity: 4 x 7.5 = 30.
    EXPECT_EQ(lines.num(QStringLiteral("je")), 30);
    // Earlier messages are dropped so that the texts checked afterwards come from this payment
    // check alone.
    rec().clear();
    // 4 is twice the document's 2 and passes.
    EXPECT_TRUE(qv::pos::checkSaleBeforePayment(*w)) << rec().texts().join('|').toStdString();
    lines.edit();
    // 3 is one and a half times 2. The line itself accepts the quantity when posted; the refusal
    // comes only from the check before payment.
    lines.setValue(QStringLiteral("sl"), 3);
    lines.post();
    rec().clear();
    EXPECT_FALSE(qv::pos::checkSaleBeforePayment(*w));
    EXPECT_EQ(rec().texts(), QStringList{"原始单号PT01特价商品规则不正确,请核对数量是否正确!"});
}

} // namespace

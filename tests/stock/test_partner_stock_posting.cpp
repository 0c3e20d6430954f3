// The postings of the loans, gifts and outside processing kinds as cases:
// seed rows, the calls in order (each in its own transaction), the message of
// the last call and the rows a query reads afterwards. The fixture holds
// goods G1 (stock unit 个, 箱 = 12 个) with 10 个 at cost 5 in warehouse 甲仓
// (01), goods G2 without a 箱 row, and an attribute zd0001 kept per
// warehouse (a batch).
#include "support/admin_fixture.h"

#include "support/posting_cases.h"
#include "posting_race.h"

#include <QRegularExpression>

namespace {

// Drives the stock posting functions of eight document kinds and compares what they leave in the
// database with literal expected rows. The PS_ macros assemble seed SQL, result queries and whole
// cases by joining adjacent string literals, so their arguments have to be literals themselves.
// Result queries turn rows into "="-joined text, and "union all" puts stock, history, posted
// quantities and flags into one expected list in the order written. The parameterised cases share
// one body, while the final test opens a further connection to make two approvals compete for the
// same header row.
class PartnerStockPosting : public qvtest::PostingCaseTest<qvtest::AdminDbTest> {
protected:
    void SetUp() override
    {
        // Comes first because the steps below already work through db() and run().
        qvtest::AdminDbTest::SetUp();
        // PS_LINE writes zd0001 and PS_STOCK reads it, so the attribute has to be in place before
        // any case seeds its rows.
        qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
        // The stock row names no zd0001, so it is the null batch that PS_STOCK shows as "-";
        // untouched, it reads "-=10=5=0=0". The pair snone 1, sntwo 12 makes 2 箱 count as 24 个.
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '甲仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '笔', '个', 5), ('G2', '尺', '个', 1);"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 10, 5);");
    }
};

TEST_P(PartnerStockPosting, Case)
{
    runCase();
}

// A document `djbh` of kind `kind` ("jrd" …) on warehouse 01.
#define PS_HEAD(kind, djbh) \
    "insert into sp_" kind "b (djbh, kdrq, ckbh, ckmc) values ('" djbh "', '2026-12-01', '01', '甲仓');"
// A line of `goods` of `sl` `unit` at `dj`, batch `batch` (null: none).
#define PS_LINE(kind, djbh, goods, unit, sl, dj, batch)                                                       \
    "insert into sp_" kind "jlb (djbh, spbh, spdwmc, sl, dj, je, zd0001) values ('" djbh "', '" goods "', '" unit \
    "', " sl ", " dj ", " sl " * " dj ", " batch ");"
// One line of 3 个 of G1 at 7.
#define PS_THREE(kind, djbh) PS_HEAD(kind, djbh) PS_LINE(kind, djbh, "G1", "个", "3", "7", "null")
// Each row reads batch=quantity=cost=in=out. A null batch would turn the whole concatenation null,
// hence the coalesce; sorting it as '' puts it before A and B. trim_scale drops trailing zeros, so
// 5.00 compares as 5. The outer parentheses let the subquery keep its own "order by" inside a
// union.
#define PS_STOCK                                                                                                        \
    "(select coalesce(zd0001, '-') || '=' || trim_scale(kcsl) || '=' || trim_scale(kcdj) || '=' || trim_scale(rksl) " \
    "|| '=' || trim_scale(cksl) from sp_spkcb order by coalesce(zd0001, ''))"
// Each row reads kind and action=stock before=stock after=in=out, in posting order. Lending 24
// from 10 gives "借出单审核=10=-14=0=24".
#define PS_HISTORY                                                                                                 \
    "(select djlx || cz || '=' || trim_scale(ykcsl) || '=' || trim_scale(hkcsl) || '=' || trim_scale(rksl) || '=' " \
    "|| trim_scale(cksl) from sp_spkclslsb order by id)"
// Shows the quantity in stock units that approval stored on each line, such as 24 for 2 箱, and "-"
// while the field is null, which is also its state after a reversal. The cast to text is needed
// because coalesce could not mix a number with '-'.
#define PS_POSTED(kind) "(select coalesce(trim_scale(gz_kcsl)::text, '-') from sp_" kind "jlb order by id)"
// First letter approved, second void: NN saved or reversed, YN approved, YY void. There is no
// filter or order, so a case may hold only one document of the kind it reads.
#define PS_FLAGS(kind) "(select sfsh || sfzf from sp_" kind "b)"
// Fits only a document with one line: each of the four queries then gives exactly one row,
// matching the four expected values. The kind is pasted into the table names, the function name
// and the test name, which must stay unique within the suite.
#define PS_ONE(kind, djbh, stock, history)                                                                      \
    qvtest::PostingCase{"Approve_" kind, PS_THREE(kind, djbh), {"select " kind "_sh('" djbh "')"}, "",          \
                        PS_STOCK " union all " PS_HISTORY " union all " PS_POSTED(kind) " union all " PS_FLAGS(kind), \
                        {stock, history, "3", "YN"}}
// A 借出单 KD1 of 2 箱 and 5 个.
#define PS_LENT PS_HEAD("jcd", "KD1") PS_LINE("jcd", "KD1", "G1", "箱", "2", "1", "null") \
    PS_LINE("jcd", "KD1", "G1", "个", "5", "1", "null")
// Deletes before inserting so that a single spcbjsfs row remains. The flag changes the hzd row
// alone, so a case of another kind, such as jcghd, runs under its own existing setting.
#define PS_MOVING_AVERAGE(flag)                                                                     \
    "delete from sp_szb where gjz = 'spcbjsfs'; insert into sp_szb (gjz, mc) values ('spcbjsfs', '移动平均法');" \
    "update sp_spcbjsfsb set bs = '" flag "' where djh = 'hzd';"

// Changing sntwo from 12 to 10 between approval and reversal proves that the stored quantities are
// used: converting again would return 20 + 5 = 25 instead of 29 and leave stock at 6, not 10.
// Lines are taken back last first, so the 5 个 return before the 24. History records them as
// incoming, yet the stock row's own out total falls back to 0 rather than its in total rising.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartnerStockPosting,
    ::testing::Values(
        // each kind moves the stock its own way and names itself in the history
        PS_ONE("jrd", "KJ1", "-=13=5=3=0", "借入单审核=10=13=3=0"),
        PS_ONE("jrghd", "KK1", "-=7=5=0=3", "借入归还单审核=10=7=0=3"),
        PS_ONE("jcd", "KD1", "-=7=5=0=3", "借出单审核=10=7=0=3"),
        PS_ONE("jcghd", "KE1", "-=13=5=3=0", "借出归还单审核=10=13=3=0"),
        PS_ONE("zsd", "KZ1", "-=7=5=0=3", "赠送单审核=10=7=0=3"),
        PS_ONE("hzd", "KH1", "-=13=5=3=0", "获赠单审核=10=13=3=0"),
        PS_ONE("wfjgrk", "KW1", "-=13=5=3=0", "外发加工入库审核=10=13=3=0"),
        PS_ONE("wfjgck", "KQ1", "-=7=5=0=3", "外发加工出库审核=10=7=0=3"),
        // units convert to stock units; stock may go below zero
        qvtest::PostingCase{"LentCasesAndPiecesBelowZero", PS_LENT, {"select jcd_sh('KD1')"}, "",
                            PS_STOCK " union all " PS_POSTED("jcd"), {"-=-19=5=0=29", "24", "5"}},
        // reversal and void take back exactly what approval recorded
        qvtest::PostingCase{"LentReversalGivesBackWhatWasPosted", PS_LENT,
                            {"select jcd_sh('KD1')", "update sp_sp_dwb set sntwo = 10", "select jcd_fs('KD1')"}, "",
                            PS_STOCK " union all " PS_HISTORY " union all " PS_POSTED("jcd") " union all "
                                PS_FLAGS("jcd"),
                            {"-=10=5=0=0", "借出单审核=10=-14=0=24", "借出单审核=-14=-19=0=5",
                             "借出单反审=-19=-14=5=0", "借出单反审=-14=10=24=0", "-", "-", "NN"}},
        qvtest::PostingCase{"LentVoidGivesBackWhatWasPosted", PS_LENT,
                            {"select jcd_sh('KD1')", "update sp_sp_dwb set sntwo = 10", "select jcd_zf('KD1')"}, "",
                            PS_STOCK " union all " PS_HISTORY " union all " PS_FLAGS("jcd"),
                            {"-=10=5=0=0", "借出单审核=10=-14=0=24", "借出单审核=-14=-19=0=5",
                             "借出单作废=-19=-14=5=0", "借出单作废=-14=10=24=0", "YY"}},
        // the batch kept per warehouse is part of the stock key
        qvtest::PostingCase{"BatchesHitTheirOwnRows",
                            PS_HEAD("jrd", "KJ1") PS_LINE("jrd", "KJ1", "G1", "个", "4", "5", "'A'")
                                PS_LINE("jrd", "KJ1", "G1", "个", "6", "5", "'B'"),
                            {"select jrd_sh('KJ1')"}, "", PS_STOCK, {"-=10=5=0=0", "A=4=5=4=0", "B=6=5=6=0"}},
        // refusals leave stock and flags as they were
        qvtest::PostingCase{"ApprovedTwice", PS_THREE("jrd", "KJ1"), {"select jrd_sh('KJ1')", "select jrd_sh('KJ1')"},
                            "此单据已经审核过了,不能再审核了!", PS_STOCK, {"-=13=5=3=0"}},
        qvtest::PostingCase{"ReversingASavedDocument", PS_THREE("jcd", "KD1"), {"select jcd_fs('KD1')"},
                            "此单据还没有审核,不能进行反审操作!", PS_STOCK " union all " PS_FLAGS("jcd"),
                            {"-=10=5=0=0", "NN"}},
        qvtest::PostingCase{"VoidingASavedDocument", PS_THREE("jcd", "KD1"), {"select jcd_zf('KD1')"},
                            "此单据还没有审核,不能作废,如不需要请直接删除!", PS_STOCK " union all " PS_FLAGS("jcd"),
                            {"-=10=5=0=0", "NN"}},
        qvtest::PostingCase{"ReversingAVoidDocument", PS_THREE("zsd", "KZ1"),
                            {"select zsd_sh('KZ1')", "select zsd_zf('KZ1')", "select zsd_fs('KZ1')"},
                            "此单据已经作废,不能进行反审操作!", PS_STOCK " union all " PS_FLAGS("zsd"),
                            {"-=10=5=0=0", "YY"}},
        qvtest::PostingCase{"VoidingAVoidDocument", PS_THREE("zsd", "KZ1"),
                            {"select zsd_sh('KZ1')", "select zsd_zf('KZ1')", "select zsd_zf('KZ1')"},
                            "此单据已经作废过了,不能再作废了!", PS_STOCK " union all " PS_FLAGS("zsd"),
                            {"-=10=5=0=0", "YY"}},
        qvtest::PostingCase{"GiftNumberThroughTheBorrowingFunction",
                            PS_THREE("zsd", "KZ1") "insert into sp_jrdb (djbh, ckbh, ckmc) values ('KZ1', '01', '甲仓');",
                            {"select jrd_sh('KZ1')"}, "没有要审核的数据!",
                            PS_STOCK " union all " PS_FLAGS("zsd") " union all " PS_FLAGS("jrd"),
                            {"-=10=5=0=0", "NN", "NN"}},
        qvtest::PostingCase{"LentWithoutWarehouse", PS_THREE("jcd", "KD1") "update sp_jcdb set ckbh = '';",
                            {"select jcd_sh('KD1')"}, "出库仓库不能为空!", PS_STOCK, {"-=10=5=0=0"}},
        qvtest::PostingCase{"BorrowedWithoutWarehouse", PS_THREE("jrd", "KJ1") "update sp_jrdb set ckbh = null;",
                            {"select jrd_sh('KJ1')"}, "入库仓库不能为空!", PS_STOCK, {"-=10=5=0=0"}},
        qvtest::PostingCase{"UnitTheGoodsDoesNotHave",
                            PS_HEAD("jrd", "KJ1") PS_LINE("jrd", "KJ1", "G2", "箱", "2", "1", "null"),
                            {"select jrd_sh('KJ1')"}, "商品编号G2的单位箱不存在!",
                            PS_STOCK " union all " PS_FLAGS("jrd"), {"-=10=5=0=0", "NN"}},
        // the cost by the kind's own row: 10 at 5 and 10 at 7 average to 6
        qvtest::PostingCase{"GiftEntersMovingAverage",
                            PS_MOVING_AVERAGE("Y") PS_HEAD("hzd", "KH1")
                                PS_LINE("hzd", "KH1", "G1", "个", "10", "7", "null"),
                            {"select hzd_sh('KH1')"}, "", PS_STOCK, {"-=20=6=10=0"}},
        qvtest::PostingCase{"GiftOutsideMovingAverage",
                            PS_MOVING_AVERAGE("N") PS_HEAD("hzd", "KH1")
                                PS_LINE("hzd", "KH1", "G1", "个", "10", "7", "null"),
                            {"select hzd_sh('KH1')"}, "", PS_STOCK, {"-=20=5=10=0"}},
        qvtest::PostingCase{"GiftReversalRestoresTheCost",
                            PS_MOVING_AVERAGE("Y") PS_HEAD("hzd", "KH1")
                                PS_LINE("hzd", "KH1", "G1", "个", "10", "7", "null"),
                            {"select hzd_sh('KH1')", "select hzd_fs('KH1')"}, "", PS_STOCK, {"-=10=5=0=0"}},
        qvtest::PostingCase{"LentGoodsBackKeepTheCost",
                            PS_MOVING_AVERAGE("Y") PS_HEAD("jcghd", "KE1")
                                PS_LINE("jcghd", "KE1", "G1", "个", "10", "7", "null"),
                            {"select jcghd_sh('KE1')"}, "", PS_STOCK, {"-=20=5=10=0"}}),
    [](const ::testing::TestParamInfo<qvtest::PostingCase> &info) { return std::string(info.param.name); });

// Two workstations approve one 借入单: both wait behind a third holding the
// header; the second to go on finds it approved and is refused.
TEST_F(PartnerStockPosting, TwoWorkstationsApprovingOneBorrowingPostOnce)
{
    // The price equals the present cost of 5, so the expected cost is 5 whether or not the receipt
    // enters an average.
    run(PS_HEAD("jrd", "KJ1") PS_LINE("jrd", "KJ1", "G1", "个", "4", "5", "null"));
    // A row lock blocks only other transactions, so the holder needs a connection of its own.
    QSqlDatabase holder = openSecond(QStringLiteral("holder"));
    // Kept in a pointer so that the callback below can end the transaction at a chosen moment. It
    // only reads and locks, so ending it changes no rows.
    auto tx = std::make_unique<qv::Transaction>(holder);
    // Without this lock the two approvals could simply run one after the other, and the test would
    // pass without any contest.
    qv::exec(holder, "select id from sp_jrdb where djbh = 'KJ1' for update");

    // Resetting the pointer destroys the transaction and releases the header row to the waiting
    // calls.
    const QStringList results = qvtest::postTwiceBehindAHolder(db(), m_dbName, QStringLiteral("jrd_sh"),
                                                               QStringLiteral("KJ1"), [&tx] { tx.reset(); });
    // Either call may win, so the results are counted rather than checked by position.
    EXPECT_EQ(results.filter("此单据已经审核过了,不能再审核了!").size(), 1) << results.join(" / ").toStdString();
    // The anchored pattern picks out the approval that returned no message; filtering by an empty
    // plain string would match every result.
    EXPECT_EQ(results.filter(QRegularExpression("^$")).size(), 1);
    // One posting gives 10 + 4 = 14 and one history row; a double posting would show 18 and 2. The
    // count is cast to text to match the column type of the stock query.
    EXPECT_EQ(rows(PS_STOCK " union all select count(*)::text from sp_spkclslsb"), (QStringList{"-=14=5=4=0", "1"}));
}

} // namespace

#undef PS_HEAD
#undef PS_LINE
#undef PS_THREE
#undef PS_STOCK
#undef PS_HISTORY
#undef PS_POSTED
#undef PS_FLAGS
#undef PS_ONE
#undef PS_LENT
#undef PS_MOVING_AVERAGE

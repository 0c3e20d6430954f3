// The postings of the slips and production receipts as cases: seed rows, the
// calls in order (each in its own transaction), the message of the last call
// and the rows a query reads afterwards. The fixture holds goods G1 (stock
// unit 个, 箱 = 12 个) with 5 个 at cost 5 in warehouse 01 主仓库; the batch
// zd0001 is kept per warehouse. KL and KS issue, KT, KY and KA receive.
#include "support/admin_fixture.h"

#include "support/posting_cases.h"
#include "posting_race.h"

#include "shell/doc_kind.h"
#include "stock/slips.h"

#include <QRegularExpression>

namespace {

// Joins the administrator database fixture to the table-driven case runner. The class serves both
// TEST_P, which gets a PostingCase, and TEST_F, which has no parameter, so a plain test must not
// call runCase or GetParam.
class SlipPosting : public qvtest::PostingCaseTest<qvtest::AdminDbTest> {
protected:
    void SetUp() override
    {
        // The base goes first because the posting call and the inserts below already work on its
        // database.
        qvtest::AdminDbTest::SetUp();
        // Sets up zd0001 before any slip is seeded, since LINE writes that column and STOCK reads
        // it in the cases, even where the batch is null.
        qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
        // The stock row names no batch, so zd0001 stays null and STOCK shows it as "-=5=5". G1
        // carries its stock unit 个 in sp_spb itself; only 箱 has a row in sp_sp_dwb, which is why
        // deleting that table's rows makes a slip in 箱 fail.
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '笔', '个', 5);"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 5, 5);");
    }
};

// Runs once for each PostingCase of the suite below, so a new scenario is a new entry there and
// needs no test body of its own.
TEST_P(SlipPosting, Case)
{
    runCase();
}

// A slip `djbh` of kind `kind` ("lyd" …) in warehouse 01.
#define HEAD(kind, djbh) "insert into sp_" kind "b (djbh, kdrq, ckbh, ckmc) values ('" djbh "', '2026-12-01', '01', '主仓库');"
// A line of G1 of `sl` `unit` at 8 a unit, batch `batch` (null: none).
#define LINE(kind, djbh, unit, sl, batch)                                                                             \
    "insert into sp_" kind "jlb (djbh, spbh, spdwmc, sl, dj, je, zd0001) values ('" djbh "', 'G1', '" unit "', " sl \
    ", 8, " sl " * 8, " batch ");"
// The arguments must be string literals, as the SQL is built by joining adjacent literals. The
// batch goes in unquoted, so null means no batch, and a caller of LINE that wants one writes its
// own quotes, as in "'A'".
#define SLIP(kind, djbh, unit, sl) HEAD(kind, djbh) LINE(kind, djbh, unit, sl, "null")
#define STOCK                                                                                               \
    "(select coalesce(zd0001, '-') || '=' || trim_scale(kcsl) || '=' || trim_scale(kcdj) from sp_spkcb " \
    "order by coalesce(zd0001, ''))"
// Gives one text per stock movement in the order written: the document name and step, then the
// quantity before and after. Approving a usage slip of 2 from a stock of 5 reads "领用单审核=5=3".
#define HISTORY \
    "(select djlx || cz || '=' || trim_scale(ykcsl) || '=' || trim_scale(hkcsl) from sp_spkclslsb order by id)"
// Reads the quantity in stock units that approval recorded on each line, so 2 箱 of 12 show as 24.
// A line that is not posted, or whose posting was reversed or voided, shows "-".
#define POSTED(kind) "(select coalesce(trim_scale(gz_kcsl)::text, '-') from sp_" kind "jlb order by id)"
// Approved flag, then void flag: NN is saved or reversed, YN approved, YY void. There is no order
// by, so a case using it should seed a single header of that kind.
#define FLAGS(kind) "(select sfsh || sfzf from sp_" kind "b)"
// Expected rows follow this sequence: stock, history, recorded quantities, flags. An expected list
// in another order fails even when the posting is right.
#define ALL(kind) STOCK " union all " HISTORY " union all " POSTED(kind) " union all " FLAGS(kind)
// Two settings decide the cost: the method in sp_szb and the flag of the document kind in
// sp_spcbjsfsb. The method row is deleted before the insert so that just one remains. With the
// flag at N a receipt leaves the cost alone although the method is the moving average.
#define MOVING_AVERAGE(kind, flag)                                                                         \
    "delete from sp_szb where gjz = 'spcbjsfs'; insert into sp_szb (gjz, mc) values ('spcbjsfs', '移动平均法');" \
    "update sp_spcbjsfsb set bs = '" flag "' where djh = '" kind "';"
// Doubles the fixture's quantity and leaves its cost at 5. A receipt of 10 at 8 then averages (10
// * 5 + 10 * 8) / 20 = 6.5.
#define TEN_AT_FIVE "update sp_spkcb set kcsl = 10;"

// The name of a case becomes part of the test name, so it must be unique and made of letters and
// digits. An empty message means the last call succeeds. In ReversalTakesBackWhatWasPosted the 箱
// changes from 12 to 10 between the calls: approval took the stock from 5 to 29, and the reversal
// must remove the recorded 24, not a recomputed 20 that would leave 9.
// RequisitionNumberThroughUsageSlipFunction seeds KS1 in both tables, so the refusal comes
// although sp_lydb holds that number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlipPosting,
    ::testing::Values(
        // each kind moves its way, in stock units, with its name in the history
        qvtest::PostingCase{"UsageSlipIssues", SLIP("lyd", "KL1", "个", "2"), {"select lyd_sh('KL1')"}, "", ALL("lyd"),
                            {"-=3=5", "领用单审核=5=3", "2", "YN"}},
        qvtest::PostingCase{"RequisitionIssues", SLIP("lld", "KS1", "个", "2"), {"select lld_sh('KS1')"}, "",
                            ALL("lld"), {"-=3=5", "领料单审核=5=3", "2", "YN"}},
        qvtest::PostingCase{"UsageReturnReceives", SLIP("lyghd", "KT1", "个", "2"), {"select lyghd_sh('KT1')"}, "",
                            ALL("lyghd"), {"-=7=5", "领用归还单审核=5=7", "2", "YN"}},
        qvtest::PostingCase{"MaterialReturnReceives", SLIP("llghd", "KY1", "个", "2"), {"select llghd_sh('KY1')"}, "",
                            ALL("llghd"), {"-=7=5", "领料归还单审核=5=7", "2", "YN"}},
        qvtest::PostingCase{"ProductionReceiptReceives", SLIP("scrk", "KA1", "个", "2"), {"select scrk_sh('KA1')"}, "",
                            ALL("scrk"), {"-=7=5", "生产入库审核=5=7", "2", "YN"}},
        // reversal and void take back exactly what approval recorded
        qvtest::PostingCase{"UsageSlipReversalRestores", SLIP("lyd", "KL1", "个", "2"),
                            {"select lyd_sh('KL1')", "select lyd_fs('KL1')"}, "", ALL("lyd"),
                            {"-=5=5", "领用单审核=5=3", "领用单反审=3=5", "-", "NN"}},
        qvtest::PostingCase{"ProductionReceiptVoidRestores", SLIP("scrk", "KA1", "个", "2"),
                            {"select scrk_sh('KA1')", "select scrk_zf('KA1')"}, "", ALL("scrk"),
                            {"-=5=5", "生产入库审核=5=7", "生产入库作废=7=5", "-", "YY"}},
        qvtest::PostingCase{"CasesMoveTheirStockUnits", SLIP("lyghd", "KT1", "箱", "2"), {"select lyghd_sh('KT1')"}, "",
                            STOCK " union all " POSTED("lyghd"), {"-=29=5", "24"}},
        qvtest::PostingCase{"ReversalTakesBackWhatWasPosted", SLIP("lyghd", "KT1", "箱", "2"),
                            {"select lyghd_sh('KT1')", "update sp_sp_dwb set sntwo = 10", "select lyghd_fs('KT1')"}, "",
                            STOCK " union all " HISTORY,
                            {"-=5=5", "领用归还单审核=5=29", "领用归还单反审=29=5"}},
        // the batch kept per warehouse is part of the stock key
        qvtest::PostingCase{"BatchesHitTheirOwnRows",
                            HEAD("lld", "KS1") LINE("lld", "KS1", "个", "1", "'A'") LINE("lld", "KS1", "个", "2", "'B'"),
                            {"select lld_sh('KS1')"}, "", STOCK, {"-=5=5", "A=-1=5", "B=-2=5"}},
        // refusals, each with its text, nothing moved
        qvtest::PostingCase{"ApprovedTwice", SLIP("lld", "KS1", "个", "2"),
                            {"select lld_sh('KS1')", "select lld_sh('KS1')"}, "此单据已经审核过了,不能再审核了!",
                            STOCK " union all " HISTORY, {"-=3=5", "领料单审核=5=3"}},
        qvtest::PostingCase{"ReversingASavedSlip", SLIP("lyghd", "KT1", "个", "2"), {"select lyghd_fs('KT1')"},
                            "此单据还没有审核,不能进行反审操作!", STOCK " union all " FLAGS("lyghd"), {"-=5=5", "NN"}},
        qvtest::PostingCase{"ReversingAVoidSlip", SLIP("lyd", "KL1", "个", "2"),
                            {"select lyd_sh('KL1')", "select lyd_zf('KL1')", "select lyd_fs('KL1')"},
                            "此单据已经作废,不能进行反审操作!", STOCK " union all " FLAGS("lyd"), {"-=5=5", "YY"}},
        qvtest::PostingCase{"VoidingASavedSlip", SLIP("scrk", "KA1", "个", "2"), {"select scrk_zf('KA1')"},
                            "此单据还没有审核,不能作废,如不需要请直接删除!", STOCK " union all " FLAGS("scrk"),
                            {"-=5=5", "NN"}},
        qvtest::PostingCase{"VoidingTwice", SLIP("llghd", "KY1", "个", "2"),
                            {"select llghd_sh('KY1')", "select llghd_zf('KY1')", "select llghd_zf('KY1')"},
                            "此单据已经作废过了,不能再作废了!", STOCK " union all " FLAGS("llghd"), {"-=5=5", "YY"}},
        qvtest::PostingCase{"RequisitionNumberThroughUsageSlipFunction",
                            SLIP("lld", "KS1", "个", "2") SLIP("lyd", "KS1", "个", "2"), {"select lyd_sh('KS1')"},
                            "没有要审核的数据!", STOCK " union all " FLAGS("lyd"), {"-=5=5", "NN"}},
        qvtest::PostingCase{"WithoutWarehouse", SLIP("lyd", "KL1", "个", "2") "update sp_lydb set ckbh = '';",
                            {"select lyd_sh('KL1')"}, "出库仓库不能为空!", STOCK " union all " FLAGS("lyd"),
                            {"-=5=5", "NN"}},
        qvtest::PostingCase{"ReceiptWithoutWarehouse", SLIP("scrk", "KA1", "个", "2") "update sp_scrkb set ckbh = null;",
                            {"select scrk_sh('KA1')"}, "入库仓库不能为空!", STOCK, {"-=5=5"}},
        qvtest::PostingCase{"LineWithoutGoods", SLIP("lyd", "KL1", "个", "2") "update sp_lydjlb set spbh = '';",
                            {"select lyd_sh('KL1')"}, "商品编号不能为空!", STOCK " union all " FLAGS("lyd"),
                            {"-=5=5", "NN"}},
        qvtest::PostingCase{"GoodsDeletedSince", SLIP("lld", "KS1", "个", "2") "delete from sp_spb;",
                            {"select lld_sh('KS1')"}, "商品编号G1的商品信息不存在!", STOCK " union all " FLAGS("lld"),
                            {"-=5=5", "NN"}},
        qvtest::PostingCase{"UnitTheGoodsDoNotHave", SLIP("lyd", "KL1", "箱", "2") "delete from sp_sp_dwb;",
                            {"select lyd_sh('KL1')"}, "商品编号G1的单位箱不存在!",
                            STOCK " union all " HISTORY " union all " POSTED("lyd"), {"-=5=5", "-"}},
        // cost under the moving average: KA of 10 at 8 into 10 at 5 by its own
        // flag of sp_spcbjsfsb; an issue keeps the cost
        qvtest::PostingCase{"ReceiptEntersMovingAverage",
                            MOVING_AVERAGE("scrk", "Y") TEN_AT_FIVE SLIP("scrk", "KA1", "个", "10"),
                            {"select scrk_sh('KA1')"}, "", STOCK, {"-=20=6.5"}},
        qvtest::PostingCase{"ReceiptOutsideMovingAverage",
                            MOVING_AVERAGE("scrk", "N") TEN_AT_FIVE SLIP("scrk", "KA1", "个", "10"),
                            {"select scrk_sh('KA1')"}, "", STOCK, {"-=20=5"}},
        qvtest::PostingCase{"IssueKeepsTheCost", MOVING_AVERAGE("scrk", "Y") TEN_AT_FIVE SLIP("lyd", "KL1", "个", "4"),
                            {"select lyd_sh('KL1')"}, "", STOCK, {"-=6=5"}}),
    [](const ::testing::TestParamInfo<qvtest::PostingCase> &info) { return std::string(info.param.name); });

// Two workstations approve one usage slip: both wait behind a third holding
// the header; the second to go on finds it approved and is refused.
TEST_F(SlipPosting, TwoWorkstationsApprovingOneSlipPostOnce)
{
    run(SLIP("lyd", "KL1", "个", "2"));
    // A connection of its own, because a row lock holds back other sessions and not the one that
    // took it.
    QSqlDatabase holder = openSecond(QStringLiteral("holder"));
    // Kept by pointer so that the callback below can end the transaction at a chosen moment.
    // Declared after the connection, it is also destroyed before it if the test leaves early.
    auto tx = std::make_unique<qv::Transaction>(holder);
    qv::exec(holder, "select id from sp_lydb where djbh = 'KL1' for update");

    // Resetting tx ends the holder's transaction and gives up the row lock, which lets the waiting
    // approvals go on one after the other. The holder changed no data, so what is read afterwards
    // comes from the approvals alone.
    const QStringList results = qvtest::postTwiceBehindAHolder(db(), m_dbName, QStringLiteral("lyd_sh"),
                                                               QStringLiteral("KL1"), [&tx] { tx.reset(); });
    // Either workstation may win, so the outcomes are counted and not tied to a position.
    EXPECT_EQ(results.filter("此单据已经审核过了,不能再审核了!").size(), 1) << results.join(" / ").toStdString();
    // A success is an empty text. The pattern is anchored because filtering by an empty string
    // would match both results.
    EXPECT_EQ(results.filter(QRegularExpression("^$")).size(), 1);
    // One posting takes 5 to 3 and writes one history row; a second would leave 1 and two rows.
    EXPECT_EQ(rows(STOCK " union all select count(*)::text from sp_spkclslsb"), (QStringList{"-=3=5", "1"}));
}

// Numbers of each kind's own series: prefix, the server date's yymmdd and a
// counter that restarts each month and skips numbers already stored.
TEST_F(SlipPosting, NumbersDrawnFromTheKindsSeries)
{
    // This local hides the fixture's rows(), so the query at the end of the loop goes through
    // qvtest::rowsOf.
    const auto &rows = qv::stock::slips();
    // The cases point at these two objects, so they must stay alive until the loop is done.
    const qv::DocKind usage = qv::stock::slipKind(rows[3]), requisition = qv::stock::slipKind(rows[0]);
    // The seeds below spell out KL, so a changed order of the slip rows stops the test here and
    // not in a misleading number.
    ASSERT_EQ(usage.prefix, "KL");
    ASSERT_EQ(requisition.prefix, "KS");
    struct Case {
        const char *name;
        const char *seed;
        const qv::DocKind *kind;
        // The date is handed to drawNumber, so a change of month can be tested whatever day the
        // test runs.
        QDateTime when;
        const char *number;
        const char *series; ///< the kind's sp_lsh row afterwards: mc=lsh=zhdh
    };
    // The cases share one database and run in this order; the later seeds update the KL series row
    // that the first draw leaves behind. In StoredNumberSkipped the counter stands at 1 and 0002
    // is already on a slip, so 0003 is drawn and the series moves to 3. The last case starts at 1
    // because KS counts apart from KL.
    const Case cases[] = {
        {"FirstOfTheKind", "", &usage, QDateTime(QDate(2024, 5, 13), QTime(9, 0)), "KL2405130001",
         "领用单=1=KL2405130001"},
        {"NewMonthRestarts", "update sp_lsh set lsh = 7, zhdh = 'KL2405310007' where dh = 'KL';", &usage,
         QDateTime(QDate(2024, 6, 1), QTime(9, 0)), "KL2406010001", "领用单=1=KL2406010001"},
        {"StoredNumberSkipped",
         "update sp_lsh set lsh = 1, zhdh = 'KL2405130001' where dh = 'KL';"
         "insert into sp_lydb (djbh) values ('KL2405130002');",
         &usage, QDateTime(QDate(2024, 5, 13), QTime(9, 0)), "KL2405130003", "领用单=3=KL2405130003"},
        {"OtherKindOwnSeries", "", &requisition, QDateTime(QDate(2024, 6, 3), QTime(9, 0)), "KS2406030001",
         "领料单=1=KS2406030001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.seed)
            run(QString::fromUtf8(c.seed));
        qv::Transaction t(db());
        EXPECT_EQ(c.kind->drawNumber(db(), c.when), QString::fromLatin1(c.number));
        // Committing keeps the drawn number in sp_lsh, where the check below and the next case's
        // seed find it.
        t.commit();
        EXPECT_EQ(qvtest::rowsOf(db(), QStringLiteral("select mc || '=' || lsh || '=' || zhdh from sp_lsh where dh = :d"),
                                 {{"d", c.kind->prefix}}),
                  QStringList{QString::fromUtf8(c.series)});
    }
}

} // namespace

#undef HEAD
#undef LINE
#undef SLIP
#undef STOCK
#undef HISTORY
#undef POSTED
#undef FLAGS
#undef ALL
#undef MOVING_AVERAGE
#undef TEN_AT_FIVE

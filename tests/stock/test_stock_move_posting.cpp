// The postings of other stock receipts (KR) and issues (KC) as cases: seed
// rows, the calls in order (each in its own transaction), the message of the
// last call and the rows a query reads afterwards. The fixture holds goods G1
// (stock unit 个, 箱 = 10 个, cost price 2) with 50 个 at cost 2 in
// warehouse 01, and an attribute zd0001 kept per warehouse (a batch).
#include "support/admin_fixture.h"

#include "support/posting_cases.h"
#include "posting_race.h"

#include <QRegularExpression>

namespace {

class StockMovePosting : public qvtest::PostingCaseTest<qvtest::AdminDbTest> {
protected:
    void SetUp() override
    {
        qvtest::AdminDbTest::SetUp();
        qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '笔', '个', 2);"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 10);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 50, 2);");
    }
};

TEST_P(StockMovePosting, Case)
{
    runCase();
}

// A document `djbh` of kind `kind` ("sprk" or "spck") into or out of warehouse 01.
#define HEAD(kind, djbh) "insert into sp_" kind "b (djbh, kdrq, ckbh, ckmc) values ('" djbh "', '2026-12-01', '01', '主仓');"
// A line of G1 of `sl` `unit` for amount `je`, batch `batch` (null: none).
#define LINE(kind, djbh, unit, sl, je, batch)                                                                      \
    "insert into sp_" kind "jlb (djbh, spbh, spdwmc, sl, dj, je, zd0001) values ('" djbh "', 'G1', '" unit "', " sl \
    ", " je " / " sl ", " je ", " batch ");"
#define KR(sl, je) HEAD("sprk", "KR1") LINE("sprk", "KR1", "箱", sl, je, "null")
#define KC(sl) HEAD("spck", "KC1") LINE("spck", "KC1", "箱", sl, "10", "null")
#define STOCK                                                                                                           \
    "(select coalesce(zd0001, '-') || '=' || trim_scale(kcsl) || '=' || trim_scale(kcdj) || '=' || trim_scale(rksl) " \
    "|| '=' || trim_scale(cksl) from sp_spkcb order by coalesce(zd0001, ''))"
#define HISTORY                                                                                                    \
    "(select djlx || cz || '=' || trim_scale(ykcsl) || '=' || trim_scale(hkcsl) || '=' || trim_scale(rksl) || '=' " \
    "|| trim_scale(cksl) from sp_spkclslsb order by id)"
#define POSTED(kind) "(select coalesce(trim_scale(gz_kcsl)::text, '-') from sp_" kind "jlb order by id)"
#define FLAGS(kind) "(select sfsh || sfzf from sp_" kind "b)"
#define MOVING_AVERAGE(flag)                                                                        \
    "delete from sp_szb where gjz = 'spcbjsfs'; insert into sp_szb (gjz, mc) values ('spcbjsfs', '移动平均法');" \
    "update sp_spcbjsfsb set bs = '" flag "' where djh = 'sprk';"

INSTANTIATE_TEST_SUITE_P(
    Cases, StockMovePosting,
    ::testing::Values(
        // KR receives in stock units, KC issues, both record on the lines
        qvtest::PostingCase{"ReceiptRaisesStock", KR("3", "90"), {"select sprk_sh('KR1')"}, "",
                            STOCK " union all " HISTORY " union all " POSTED("sprk") " union all " FLAGS("sprk"),
                            {"-=80=2=30=0", "其它入库审核=50=80=30=0", "30", "YN"}},
        qvtest::PostingCase{"IssueLowersStock", KC("2"), {"select spck_sh('KC1')"}, "",
                            STOCK " union all " HISTORY " union all " POSTED("spck"),
                            {"-=30=2=0=20", "其它出库审核=50=30=0=20", "20"}},
        qvtest::PostingCase{"IssueBelowZero", KC("7"), {"select spck_sh('KC1')"}, "", STOCK, {"-=-20=2=0=70"}},
        qvtest::PostingCase{"NegativeReceiptLineIssues", KR("-1", "-30"), {"select sprk_sh('KR1')"}, "", STOCK,
                            {"-=40=2=0=10"}},
        // the batch kept per warehouse is part of the stock key
        qvtest::PostingCase{"BatchesHitTheirOwnRows",
                            HEAD("sprk", "KR1") LINE("sprk", "KR1", "个", "4", "8", "'A'")
                                LINE("sprk", "KR1", "个", "6", "12", "'B'"),
                            {"select sprk_sh('KR1')"}, "", STOCK, {"-=50=2=0=0", "A=4=2=4=0", "B=6=2=6=0"}},
        // reversal and void take back exactly what approval recorded
        qvtest::PostingCase{"ReceiptReversalRestores", KR("3", "90"),
                            {"select sprk_sh('KR1')", "update sp_sp_dwb set sntwo = 12", "select sprk_fs('KR1')"}, "",
                            STOCK " union all " HISTORY " union all " POSTED("sprk") " union all " FLAGS("sprk"),
                            {"-=50=2=0=0", "其它入库审核=50=80=30=0", "其它入库反审=80=50=0=30", "-", "NN"}},
        qvtest::PostingCase{"IssueVoidRestores", KC("2"),
                            {"select spck_sh('KC1')", "update sp_sp_dwb set sntwo = 12", "select spck_zf('KC1')"}, "",
                            STOCK " union all " HISTORY " union all " POSTED("spck") " union all " FLAGS("spck"),
                            {"-=50=2=0=0", "其它出库审核=50=30=0=20", "其它出库作废=30=50=20=0", "-", "YY"}},
        // refusals leave stock and flags as they were
        qvtest::PostingCase{"ApprovedTwice", KR("1", "30"), {"select sprk_sh('KR1')", "select sprk_sh('KR1')"},
                            "此单据已经审核过了,不能再审核了!", STOCK, {"-=60=2=10=0"}},
        qvtest::PostingCase{"ReversingASavedDocument", KC("1"), {"select spck_fs('KC1')"},
                            "此单据还没有审核,不能进行反审操作!", STOCK " union all " FLAGS("spck"), {"-=50=2=0=0", "NN"}},
        qvtest::PostingCase{"IssueNumberThroughReceiptFunction", KC("1") "insert into sp_sprkb (djbh) values ('KC1');",
                            {"select sprk_sh('KC1')"}, "没有要审核的数据!", STOCK " union all " FLAGS("spck"),
                            {"-=50=2=0=0", "NN"}},
        qvtest::PostingCase{"IssueWithoutWarehouse", KC("1") "update sp_spckb set ckbh = '';", {"select spck_sh('KC1')"},
                            "出库仓库不能为空!", STOCK, {"-=50=2=0=0"}},
        qvtest::PostingCase{"ReceiptWithoutWarehouse", KR("1", "30") "update sp_sprkb set ckbh = null;",
                            {"select sprk_sh('KR1')"}, "入库仓库不能为空!", STOCK, {"-=50=2=0=0"}},
        qvtest::PostingCase{"LineWithoutGoods", KR("1", "30") "update sp_sprkjlb set spbh = '';",
                            {"select sprk_sh('KR1')"}, "商品编号不能为空!", STOCK " union all " FLAGS("sprk"),
                            {"-=50=2=0=0", "NN"}},
        // KR's cost by its own flag: 50 at 2 and 30 at 3 average to 2.375
        qvtest::PostingCase{"ReceiptEntersMovingAverage", MOVING_AVERAGE("Y") KR("3", "90"), {"select sprk_sh('KR1')"},
                            "", STOCK, {"-=80=2.375=30=0"}},
        qvtest::PostingCase{"ReceiptOutsideMovingAverage", MOVING_AVERAGE("N") KR("3", "90"), {"select sprk_sh('KR1')"},
                            "", STOCK, {"-=80=2=30=0"}},
        qvtest::PostingCase{"ReceiptReversalRestoresTheCost", MOVING_AVERAGE("Y") KR("3", "90"),
                            {"select sprk_sh('KR1')", "select sprk_fs('KR1')"}, "", STOCK, {"-=50=2=0=0"}},
        qvtest::PostingCase{"IssueKeepsTheCost", MOVING_AVERAGE("Y") KC("2"), {"select spck_sh('KC1')"}, "", STOCK,
                            {"-=30=2=0=20"}}),
    [](const ::testing::TestParamInfo<qvtest::PostingCase> &info) { return std::string(info.param.name); });

// Two workstations approve one issue: both wait behind a third holding the
// header; the second to go on finds it approved and is refused.
TEST_F(StockMovePosting, TwoWorkstationsApprovingOneIssuePostOnce)
{
    run(KC("2"));
    QSqlDatabase holder = openSecond(QStringLiteral("holder"));
    auto tx = std::make_unique<qv::Transaction>(holder);
    qv::exec(holder, "select id from sp_spckb where djbh = 'KC1' for update");

    const QStringList results = qvtest::postTwiceBehindAHolder(db(), m_dbName, QStringLiteral("spck_sh"),
                                                               QStringLiteral("KC1"), [&tx] { tx.reset(); });
    EXPECT_EQ(results.filter("此单据已经审核过了,不能再审核了!").size(), 1) << results.join(" / ").toStdString();
    EXPECT_EQ(results.filter(QRegularExpression("^$")).size(), 1);
    EXPECT_EQ(rows(STOCK " union all select count(*)::text from sp_spkclslsb"), (QStringList{"-=30=2=0=20", "1"}));
}

} // namespace

#undef HEAD
#undef LINE
#undef KR
#undef KC
#undef STOCK
#undef HISTORY
#undef POSTED
#undef FLAGS
#undef MOVING_AVERAGE

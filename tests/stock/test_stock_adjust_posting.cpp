// The postings of stock adjustments (KM) and transfers (KB) as cases: seed
// rows, the calls in order (each in its own transaction), the message of the
// last call and the rows a query reads afterwards. The fixture holds goods G1
// (stock unit 个, 箱 = 6 个, cost price 2), warehouses A and B, 50 个 at cost 2
// in A and 20 个 of batch P1 at cost 3 in A; the batch zd0001 is kept per
// warehouse. Under the default cost method (商品成本价) every row a document
// moves takes the goods' cost price.
//
// The second table: what a transfer does to the receiving row's cost under
// the computed methods. A row that is new or holds no stock (0 or less) takes
// the cost the goods leave the issuing row with (3 for batch P1 in A; the
// line's price is set to 7 and the goods' cost price is 2, so neither can pass
// for it); a row holding stock averages the goods in at that cost under
// 移动平均法 and keeps its cost under 最新进价法; reversal and void give the
// row back the cost it had (the goods' 2 for a row the approval created, which
// starts there). Under 移动平均法 a transfer into a new row or a row holding
// stock changes nothing of the stock's value (quantity × cost over both
// warehouses: 160, or 200 with 8 at 5 in B); a row below zero takes the
// arriving cost, so what it was short is valued anew and the value moves.
#include "support/admin_fixture.h"

#include "support/posting_cases.h"
#include "posting_race.h"

#include <QRegularExpression>

namespace {

class StockAdjustPosting : public qvtest::PostingCaseTest<qvtest::AdminDbTest> {
protected:
    void SetUp() override
    {
        qvtest::AdminDbTest::SetUp();
        qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
        run("insert into sp_ckb (ckbh, ckmc) values ('A', '总仓'), ('B', '门店');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '笔', '个', 2);"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 6);"
            "insert into sp_spkcb (ckbh, spbh, zd0001, kcsl, kcdj) values ('A', 'G1', null, 50, 2),"
            " ('A', 'G1', 'P1', 20, 3);");
    }
};

TEST_P(StockAdjustPosting, Case)
{
    runCase();
}

// An adjustment KM1 of warehouse A: +4 箱 at 3 a 个 and -3 个 (+21 个).
#define KM                                                                                        \
    "insert into sp_kctzb (djbh, kdrq, ckbh, ckmc) values ('KM1', '2026-12-01', 'A', '总仓');"  \
    "insert into sp_kctzjlb (djbh, spbh, spdwmc, sl, dj, je) values ('KM1', 'G1', '箱', 4, 18, 72),"  \
    " ('KM1', 'G1', '个', -3, 2, -6);"
// A transfer KB1 of 8 个 of batch P1 from `out` to `in`.
#define KB(out, in)                                                                                         \
    "insert into sp_spdbb (djbh, kdrq, ckbh, ckmc, rkckbh, rkckmc) values ('KB1', '2026-12-01', '" out "', '', '" in \
    "', '');"                                                                                               \
    "insert into sp_spdbjlb (djbh, spbh, spdwmc, sl, dj, je, zd0001) values ('KB1', 'G1', '个', 8, 3, 24, 'P1');"
#define STOCK                                                                                                    \
    "(select ckbh || coalesce(zd0001, '-') || '=' || trim_scale(kcsl) || '=' || trim_scale(kcdj) || '=' "        \
    "|| trim_scale(coalesce(rksl, 0)) || '=' || trim_scale(coalesce(cksl, 0)) from sp_spkcb "                   \
    "order by ckbh, coalesce(zd0001, ''))"
#define HISTORY                                                                                                  \
    "(select djlx || cz || ckbh || coalesce(zd0001, '-') || '=' || trim_scale(ykcsl) || '=' || trim_scale(hkcsl) " \
    "from sp_spkclslsb order by id)"
#define POSTED(kind) "(select coalesce(trim_scale(gz_kcsl)::text, '-') from sp_" kind "jlb order by id)"
#define FLAGS(kind) "(select sfsh || sfzf from sp_" kind "b)"
#define METHOD(name) "delete from sp_szb where gjz = 'spcbjsfs'; insert into sp_szb (gjz, mc) values ('spcbjsfs', '" name "');"
// KB1 priced at 7 a 个, into B holding `qty` of batch P1 at `cost`
#define KB_PRICED KB("A", "B") "update sp_spdbjlb set dj = 7, je = 56;"
#define KB_INTO(qty, cost)                                                                                 \
    KB_PRICED "insert into sp_spkcb (ckbh, spbh, zd0001, kcsl, kcdj) values ('B', 'G1', 'P1', " qty ", " cost \
              ");"
// an adjustment KM2 of 8 个 of batch P1 at 9 into B
#define KM_INTO_B                                                                                       \
    "insert into sp_kctzb (djbh, kdrq, ckbh, ckmc) values ('KM2', '2026-12-02', 'B', '门店');"          \
    "insert into sp_kctzjlb (djbh, spbh, spdwmc, sl, dj, je, zd0001) values ('KM2', 'G1', '个', 8, 9, 72, 'P1');"
#define VALUE "(select 'value=' || trim_scale(sum(kcsl * kcdj)) from sp_spkcb)"
#define B_COSTS                                                                                              \
    "(select cz || trim_scale(ykcsl) || '@' || trim_scale(ykcdj) || '>' || trim_scale(hkcsl) || '@' "          \
    "|| trim_scale(hkcdj) from sp_spkclslsb where ckbh = 'B' order by id)"
#define RECEIVED "(select coalesce(trim_scale(gz_ykcdj2) || '>' || trim_scale(gz_hkcdj2), '-') from sp_spdbjlb)"
#define MOVING_AVERAGE(kind, flag)                                                                         \
    "delete from sp_szb where gjz = 'spcbjsfs'; insert into sp_szb (gjz, mc) values ('spcbjsfs', '移动平均法');" \
    "update sp_spcbjsfsb set bs = '" flag "' where djh = '" kind "';"

INSTANTIATE_TEST_SUITE_P(
    Cases, StockAdjustPosting,
    ::testing::Values(
        // signed lines in stock units: +24 and -3 make +21 in A
        qvtest::PostingCase{"AdjustmentMovesBothWays", KM, {"select kctz_sh('KM1')"}, "",
                            STOCK " union all " HISTORY " union all " POSTED("kctz") " union all " FLAGS("kctz"),
                            {"A-=71=2=24=3", "AP1=20=3=0=0", "库存调整审核A-=50=74", "库存调整审核A-=74=71", "24", "-3",
                             "YN"}},
        qvtest::PostingCase{"AdjustmentReversalRestores", KM,
                            {"select kctz_sh('KM1')", "update sp_sp_dwb set sntwo = 12", "select kctz_fs('KM1')"}, "",
                            STOCK " union all " POSTED("kctz") " union all " FLAGS("kctz"),
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "-", "-", "NN"}},
        // the adjustment's increase enters the moving average by its own flag:
        // 50 at 2 and 24 at 3 average to 172 / 74; the decrease keeps it
        qvtest::PostingCase{"AdjustmentEntersMovingAverage", MOVING_AVERAGE("kctz", "Y") KM,
                            {"select kctz_sh('KM1')"}, "", STOCK, {"A-=71=2.324324=24=3", "AP1=20=3=0=0"}},
        qvtest::PostingCase{"AdjustmentOutsideMovingAverage", MOVING_AVERAGE("kctz", "N") KM,
                            {"select kctz_sh('KM1')"}, "", STOCK, {"A-=71=2=24=3", "AP1=20=3=0=0"}},
        qvtest::PostingCase{"AdjustmentWithoutWarehouse", KM "update sp_kctzb set ckbh = '';",
                            {"select kctz_sh('KM1')"}, "调整仓库不能为空!", STOCK " union all " FLAGS("kctz"),
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "NN"}},
        // a transfer: 8 of batch P1 out of A and into a new row of B
        qvtest::PostingCase{"TransferMovesBetweenWarehouses", KB("A", "B"), {"select spdb_sh('KB1')"}, "",
                            STOCK " union all " HISTORY " union all " POSTED("spdb") " union all " FLAGS("spdb"),
                            {"A-=50=2=0=0", "AP1=12=2=0=8", "BP1=8=2=8=0", "商品调拨审核AP1=20=12",
                             "商品调拨审核BP1=0=8", "8", "YN"}},
        // the transfer's price takes no part in the moving average: the issuing
        // row keeps its cost, the receiving row averages the 8 in at the 3
        // they leave with, (4 × 5 + 8 × 3) / 12
        qvtest::PostingCase{"TransferAveragesInAtTheIssuingCost",
                            MOVING_AVERAGE("kctz", "Y") KB("A", "B")
                                "insert into sp_spkcb (ckbh, spbh, zd0001, kcsl, kcdj) values ('B', 'G1', 'P1', 4, 5);",
                            {"select spdb_sh('KB1')"}, "", STOCK,
                            {"A-=50=2=0=0", "AP1=12=3=0=8", "BP1=12=3.666667=8=0"}},
        qvtest::PostingCase{"TransferReversalRestoresBoth", KB("A", "B"),
                            {"select spdb_sh('KB1')", "select spdb_fs('KB1')"}, "",
                            STOCK " union all " POSTED("spdb") " union all " FLAGS("spdb"),
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "BP1=0=2=0=0", "-", "NN"}},
        qvtest::PostingCase{"TransferVoidRestoresBoth", KB("A", "B"),
                            {"select spdb_sh('KB1')", "select spdb_zf('KB1')"}, "",
                            STOCK " union all " HISTORY " union all " FLAGS("spdb"),
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "BP1=0=2=0=0", "商品调拨审核AP1=20=12",
                             "商品调拨审核BP1=0=8", "商品调拨作废AP1=12=20", "商品调拨作废BP1=8=0", "YY"}},
        // refusals leave stock and flags as they were
        qvtest::PostingCase{"TransferApprovedTwice", KB("A", "B"), {"select spdb_sh('KB1')", "select spdb_sh('KB1')"},
                            "此单据已经审核过了,不能再审核了!", STOCK, {"A-=50=2=0=0", "AP1=12=2=0=8", "BP1=8=2=8=0"}},
        qvtest::PostingCase{"TransferIntoItsOwnWarehouse", KB("A", "A"), {"select spdb_sh('KB1')"},
                            "出库仓库与入库仓库不能为相同的仓库!", STOCK " union all " FLAGS("spdb"),
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "NN"}},
        // "a" is the code the look-up finds as A: the same stock rows
        qvtest::PostingCase{"TransferIntoItsOwnWarehouseInAnotherCase", KB("A", "a"), {"select spdb_sh('KB1')"},
                            "出库仓库与入库仓库不能为相同的仓库!", STOCK " union all " FLAGS("spdb"),
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "NN"}},
        qvtest::PostingCase{"TransferWithoutReceivingWarehouse", KB("A", ""), {"select spdb_sh('KB1')"},
                            "入库仓库不能为空!", STOCK, {"A-=50=2=0=0", "AP1=20=3=0=0"}},
        qvtest::PostingCase{"AdjustmentNumberThroughTransferFunction",
                            KM "insert into sp_spdbb (djbh, ckbh, rkckbh) values ('KM1', 'A', 'B');",
                            {"select spdb_sh('KM1')"}, "没有要审核的数据!", STOCK, {"A-=50=2=0=0", "AP1=20=3=0=0"}}),
    [](const ::testing::TestParamInfo<qvtest::PostingCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    TransferCost, StockAdjustPosting,
    ::testing::Values(
        // a new receiving row: the issuing row's 3, the value unchanged
        qvtest::PostingCase{"MovingAverageIntoNewRow", METHOD("移动平均法") KB_PRICED, {"select spdb_sh('KB1')"}, "",
                            STOCK " union all " VALUE " union all " RECEIVED,
                            {"A-=50=2=0=0", "AP1=12=3=0=8", "BP1=8=3=8=0", "value=160", "2>3"}},
        qvtest::PostingCase{"LatestPriceIntoNewRow", METHOD("最新进价法") KB_PRICED, {"select spdb_sh('KB1')"}, "",
                            STOCK " union all " VALUE, {"A-=50=2=0=0", "AP1=12=3=0=8", "BP1=8=3=8=0", "value=160"}},
        // after approval and after reversal or void, as the receiving row's history shows them
        qvtest::PostingCase{"MovingAverageIntoNewRowReversed", METHOD("移动平均法") KB_PRICED,
                            {"select spdb_sh('KB1')", "select spdb_fs('KB1')"}, "",
                            STOCK " union all " B_COSTS " union all " RECEIVED,
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "BP1=0=2=0=0", "审核0@2>8@3", "反审8@3>0@2", "-"}},
        qvtest::PostingCase{"LatestPriceIntoNewRowVoided", METHOD("最新进价法") KB_PRICED,
                            {"select spdb_sh('KB1')", "select spdb_zf('KB1')"}, "", STOCK " union all " B_COSTS,
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "BP1=0=2=0=0", "审核0@2>8@3", "作废8@3>0@2"}},
        // a receiving row at 0 or below takes the issuing cost and gets its 5 back
        qvtest::PostingCase{"MovingAverageIntoRowAtZeroReversed", METHOD("移动平均法") KB_INTO("0", "5"),
                            {"select spdb_sh('KB1')", "select spdb_fs('KB1')"}, "", STOCK " union all " B_COSTS,
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "BP1=0=5=0=0", "审核0@5>8@3", "反审8@3>0@5"}},
        // a receiving row below zero takes the arriving cost, so what it was
        // short is valued anew: B at -3 @ 4.2 receives 5 leaving A at 5 and
        // holds 2 @ 5; the value was 100 + 100 - 12.6 = 187.4 and is 185,
        // 2.4 (-3 × 0.8) less
        qvtest::PostingCase{"MovingAverageIntoNegativeRow",
                            METHOD("移动平均法") KB_INTO("-3", "4.2")
                                "update sp_spkcb set kcdj = 5 where ckbh = 'A' and zd0001 = 'P1';"
                                "update sp_spdbjlb set sl = 5, je = 35;",
                            {"select spdb_sh('KB1')"}, "", STOCK " union all " VALUE " union all " B_COSTS,
                            {"A-=50=2=0=0", "AP1=15=5=0=5", "BP1=2=5=5=0", "value=185", "审核-3@4.2>2@5"}},
        qvtest::PostingCase{"LatestPriceIntoNegativeRowVoided", METHOD("最新进价法") KB_INTO("-2", "5"),
                            {"select spdb_sh('KB1')", "select spdb_zf('KB1')"}, "", STOCK " union all " B_COSTS,
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "BP1=-2=5=0=0", "审核-2@5>6@3", "作废6@3>-2@5"}},
        // a receiving row holding stock: 8 at 5 and 8 at 3 average to 4, the
        // value stays 200 after approval, reversal and void
        qvtest::PostingCase{"MovingAverageIntoRowHoldingStock", METHOD("移动平均法") KB_INTO("8", "5"),
                            {"select spdb_sh('KB1')"}, "", STOCK " union all " VALUE " union all " B_COSTS,
                            {"A-=50=2=0=0", "AP1=12=3=0=8", "BP1=16=4=8=0", "value=200", "审核8@5>16@4"}},
        qvtest::PostingCase{"MovingAverageIntoRowHoldingStockReversed", METHOD("移动平均法") KB_INTO("8", "5"),
                            {"select spdb_sh('KB1')", "select spdb_fs('KB1')"}, "",
                            STOCK " union all " VALUE " union all " B_COSTS,
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "BP1=8=5=0=0", "value=200", "审核8@5>16@4",
                             "反审16@4>8@5"}},
        qvtest::PostingCase{"MovingAverageIntoRowHoldingStockVoided", METHOD("移动平均法") KB_INTO("8", "5"),
                            {"select spdb_sh('KB1')", "select spdb_zf('KB1')"}, "",
                            STOCK " union all " VALUE " union all " B_COSTS,
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "BP1=8=5=0=0", "value=200", "审核8@5>16@4",
                             "作废16@4>8@5"}},
        // the row moved since (8 more at its cost 4): the reversal takes the 8
        // out at the 3 they came in at, (96 - 24) / 16, and the value stays 232
        qvtest::PostingCase{"MovingAverageIntoRowHoldingStockReversedAfterItMoved",
                            METHOD("移动平均法") KB_INTO("8", "5") KM_INTO_B,
                            {"select spdb_sh('KB1')", "select kctz_sh('KM2')", "select spdb_fs('KB1')"}, "",
                            STOCK " union all " VALUE,
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "BP1=16=4.5=8=0", "value=232"}},
        // 最新进价法: a receiving row holding stock keeps its cost
        qvtest::PostingCase{"LatestPriceIntoRowHoldingStockReversed", METHOD("最新进价法") KB_INTO("4", "5"),
                            {"select spdb_sh('KB1')", "select spdb_fs('KB1')"}, "", STOCK " union all " B_COSTS,
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "BP1=4=5=0=0", "审核4@5>12@5", "反审12@5>4@5"}},
        // goods the issuing warehouse holds no row of leave at the goods' cost price
        qvtest::PostingCase{"MovingAverageOutOfNoRow", METHOD("移动平均法") KB_PRICED "update sp_spdbjlb set zd0001 = 'P2';",
                            {"select spdb_sh('KB1')"}, "", STOCK " union all " VALUE,
                            {"A-=50=2=0=0", "AP1=20=3=0=0", "AP2=-8=2=0=8", "BP2=8=2=8=0", "value=160"}},
        // 商品成本价 values every row it moves at the goods' cost price, as before
        qvtest::PostingCase{"CostPriceIntoNewRow", METHOD("商品成本价") KB_PRICED, {"select spdb_sh('KB1')"}, "",
                            STOCK, {"A-=50=2=0=0", "AP1=12=2=0=8", "BP1=8=2=8=0"}}),
    [](const ::testing::TestParamInfo<qvtest::PostingCase> &info) { return std::string(info.param.name); });

// Two workstations approve one transfer: both wait behind a third holding the
// header; the second to go on finds it approved and is refused.
TEST_F(StockAdjustPosting, TwoWorkstationsApprovingOneTransferPostOnce)
{
    run(KB("A", "B"));
    QSqlDatabase holder = openSecond(QStringLiteral("holder"));
    auto tx = std::make_unique<qv::Transaction>(holder);
    qv::exec(holder, "select id from sp_spdbb where djbh = 'KB1' for update");

    const QStringList results = qvtest::postTwiceBehindAHolder(db(), m_dbName, QStringLiteral("spdb_sh"),
                                                               QStringLiteral("KB1"), [&tx] { tx.reset(); });
    EXPECT_EQ(results.filter("此单据已经审核过了,不能再审核了!").size(), 1) << results.join(" / ").toStdString();
    EXPECT_EQ(results.filter(QRegularExpression("^$")).size(), 1);
    EXPECT_EQ(rows(STOCK " union all select count(*)::text from sp_spkclslsb"),
              (QStringList{"A-=50=2=0=0", "AP1=12=2=0=8", "BP1=8=2=8=0", "2"}));
}

} // namespace

#undef KM
#undef KB
#undef STOCK
#undef HISTORY
#undef POSTED
#undef FLAGS
#undef MOVING_AVERAGE
#undef METHOD
#undef KB_PRICED
#undef KB_INTO
#undef VALUE
#undef KM_INTO_B
#undef RECEIVED
#undef B_COSTS

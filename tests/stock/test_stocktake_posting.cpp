// The postings of stocktakes (KF) as cases: seed rows, the calls in order
// (each in its own transaction), the message of the last call and the rows a
// query reads afterwards. The fixture holds goods G1 (stock unit 个, 箱 = 6 个,
// cost price 2) and G2 (cost price 1.5), warehouse A with 6 个 of G1 at cost 2
// and 10 个 of G1's batch P1 at cost 3; the batch zd0001 is kept per
// warehouse. Approval posts each line's saved difference sysl: a gain is
// received, a loss issued, in stock units as they stand.
#include "support/admin_fixture.h"

#include "support/posting_cases.h"
#include "posting_race.h"

#include <QRegularExpression>

namespace {

class StocktakePosting : public qvtest::PostingCaseTest<qvtest::AdminDbTest> {
protected:
    void SetUp() override
    {
        qvtest::AdminDbTest::SetUp();
        qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
        run("insert into sp_ckb (ckbh, ckmc, sfpd) values ('A', '总仓', 'Y');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '笔', '个', 2), ('G2', '本', '个', 1.5);"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 6);"
            "insert into sp_spkcb (ckbh, spbh, zd0001, kcsl, kcdj) values ('A', 'G1', null, 6, 2),"
            " ('A', 'G1', 'P1', 10, 3);");
    }
};

TEST_P(StocktakePosting, Case)
{
    runCase();
}

// A stocktake KF1 of warehouse A; LINE adds a line of goods g, batch b
// (NULL: none), book k, counted p, price d.
#define KF "insert into sp_sppdb (djbh, kdrq, ckbh, ckmc, pdlx) values ('KF1', '2026-12-01', 'A', '总仓', '按整个仓库盘点');"
#define LINE(g, b, k, p, d)                                                                                 \
    "insert into sp_sppdjlb (djbh, spbh, spdwmc, zd0001, kcsl, pdsl, sysl, dj) values ('KF1', '" g "', '个', " b \
    ", " k ", " p ", " p " - " k ", " d ");"
// book 6, counted 9 at 4
#define GAIN KF LINE("G1", "null", "6", "9", "4")
#define STOCK                                                                                                    \
    "(select ckbh || spbh || coalesce(zd0001, '-') || '=' || trim_scale(kcsl) || '=' || trim_scale(kcdj) || '=' " \
    "|| trim_scale(coalesce(rksl, 0)) || '=' || trim_scale(coalesce(cksl, 0)) from sp_spkcb "                    \
    "order by ckbh, spbh, coalesce(zd0001, ''))"
#define HISTORY                                                                                                  \
    "(select djlx || cz || ckbh || coalesce(zd0001, '-') || '=' || trim_scale(ykcsl) || '=' || trim_scale(hkcsl) " \
    "from sp_spkclslsb order by id)"
#define POSTED "(select coalesce(trim_scale(gz_kcsl)::text, '-') from sp_sppdjlb order by id)"
#define FLAGS "(select sfsh || sfzf from sp_sppdb)"
#define MOVING_AVERAGE(flag)                                                                               \
    "delete from sp_szb where gjz = 'spcbjsfs'; insert into sp_szb (gjz, mc) values ('spcbjsfs', '移动平均法');" \
    "update sp_spcbjsfsb set bs = '" flag "' where djh = 'sppd';"

INSTANTIATE_TEST_SUITE_P(
    Cases, StocktakePosting,
    ::testing::Values(
        // book 6, counted 9: +3 received
        qvtest::PostingCase{"GainIsReceived", GAIN, {"select sppd_sh('KF1')"}, "",
                            STOCK " union all " HISTORY " union all " POSTED " union all " FLAGS,
                            {"AG1-=9=2=3=0", "AG1P1=10=3=0=0", "商品盘点审核A-=6=9", "3", "YN"}},
        qvtest::PostingCase{"GainReversed", GAIN,
                            {"select sppd_sh('KF1')", "update sp_sppdjlb set sysl = 7, pdsl = 13",
                             "select sppd_fs('KF1')"},
                            "", STOCK " union all " HISTORY " union all " POSTED " union all " FLAGS,
                            {"AG1-=6=2=0=0", "AG1P1=10=3=0=0", "商品盘点审核A-=6=9", "商品盘点反审A-=9=6", "-",
                             "NN"}},
        qvtest::PostingCase{"GainVoided", GAIN, {"select sppd_sh('KF1')", "select sppd_zf('KF1')"}, "",
                            STOCK " union all " HISTORY " union all " FLAGS,
                            {"AG1-=6=2=0=0", "AG1P1=10=3=0=0", "商品盘点审核A-=6=9", "商品盘点作废A-=9=6", "YY"}},
        // book 6, counted 4: 2 issued
        qvtest::PostingCase{"LossIsIssued", KF LINE("G1", "null", "6", "4", "2"), {"select sppd_sh('KF1')"}, "",
                            STOCK, {"AG1-=4=2=0=2", "AG1P1=10=3=0=0"}},
        // the quantities are in stock units already: a line naming 箱 posts 3, not 18
        qvtest::PostingCase{"NoUnitConversion", GAIN "update sp_sppdjlb set spdwmc = '箱';",
                            {"select sppd_sh('KF1')"}, "", STOCK, {"AG1-=9=2=3=0", "AG1P1=10=3=0=0"}},
        // two lines of one goods with different batches reach two stock rows
        // (under 商品成本价 every row moved takes the goods' cost price)
        qvtest::PostingCase{"BatchesReachTheirRows", GAIN LINE("G1", "'P1'", "10", "9", "3"),
                            {"select sppd_sh('KF1')"}, "", STOCK, {"AG1-=9=2=3=0", "AG1P1=9=2=0=1"}},
        // a goods without a stock row in A gets one, at the goods' cost price
        qvtest::PostingCase{"NewStockRow", KF LINE("G2", "null", "0", "5", "1.5"), {"select sppd_sh('KF1')"}, "",
                            STOCK, {"AG1-=6=2=0=0", "AG1P1=10=3=0=0", "AG2-=5=1.5=5=0"}},
        // another document moved 2 in after the fill: the difference is
        // added to the stock as it is now, not the counted quantity written
        qvtest::PostingCase{"StockMovedMeanwhileIsKept",
                            GAIN "update sp_spkcb set kcsl = 8 where zd0001 is null;", {"select sppd_sh('KF1')"}, "",
                            STOCK, {"AG1-=11=2=3=0", "AG1P1=10=3=0=0"}},
        // gains enter the moving average at the line price by the sppd flag:
        // 6 at 2 and 3 at 4 average to 24 / 9
        qvtest::PostingCase{"GainEntersMovingAverage", MOVING_AVERAGE("Y") GAIN, {"select sppd_sh('KF1')"}, "",
                            STOCK, {"AG1-=9=2.666667=3=0", "AG1P1=10=3=0=0"}},
        qvtest::PostingCase{"GainOutsideMovingAverage", MOVING_AVERAGE("N") GAIN, {"select sppd_sh('KF1')"}, "",
                            STOCK, {"AG1-=9=2=3=0", "AG1P1=10=3=0=0"}},
        qvtest::PostingCase{"MovingAverageRestoredOnReversal", MOVING_AVERAGE("Y") GAIN,
                            {"select sppd_sh('KF1')", "select sppd_fs('KF1')"}, "", STOCK,
                            {"AG1-=6=2=0=0", "AG1P1=10=3=0=0"}},
        // refusals leave stock and flags as they were
        qvtest::PostingCase{"NegativeCountRefused", GAIN LINE("G2", "null", "0", "-1", "1"),
                            {"select sppd_sh('KF1')"}, "商品编号G2的盘点数量不能小于0!", STOCK " union all " FLAGS,
                            {"AG1-=6=2=0=0", "AG1P1=10=3=0=0", "NN"}},
        qvtest::PostingCase{"ZeroCountAccepted", KF LINE("G1", "null", "6", "0", "2"), {"select sppd_sh('KF1')"},
                            "", STOCK, {"AG1-=0=2=0=6", "AG1P1=10=3=0=0"}},
        qvtest::PostingCase{"ApprovedTwice", GAIN, {"select sppd_sh('KF1')", "select sppd_sh('KF1')"},
                            "此单据已经审核过了,不能再审核了!", STOCK, {"AG1-=9=2=3=0", "AG1P1=10=3=0=0"}},
        qvtest::PostingCase{"SavedReversed", GAIN, {"select sppd_fs('KF1')"}, "此单据还没有审核,不能进行反审操作!",
                            STOCK " union all " FLAGS, {"AG1-=6=2=0=0", "AG1P1=10=3=0=0", "NN"}},
        qvtest::PostingCase{"SavedVoided", GAIN, {"select sppd_zf('KF1')"},
                            "此单据还没有审核,不能作废,如不需要请直接删除!", FLAGS, {"NN"}},
        qvtest::PostingCase{"WithoutWarehouse", GAIN "alter table sp_sppdb disable trigger sp_sppdb_scope_kept; update sp_sppdb set ckbh = null; "
                                         "alter table sp_sppdb enable trigger sp_sppdb_scope_kept;", {"select sppd_sh('KF1')"},
                            "盘点仓库不能为空!", STOCK " union all " FLAGS, {"AG1-=6=2=0=0", "AG1P1=10=3=0=0", "NN"}},
        qvtest::PostingCase{"LineWithoutGoods", GAIN "update sp_sppdjlb set spbh = '';", {"select sppd_sh('KF1')"},
                            "商品编号不能为空!", FLAGS, {"NN"}},
        // a number of the wrong series, either way round
        qvtest::PostingCase{"StocktakeNumberThroughAdjustmentFunction",
                            GAIN "insert into sp_kctzb (djbh, ckbh, ckmc) values ('KF1', 'A', '总仓');",
                            {"select kctz_sh('KF1')"}, "没有要审核的数据!", STOCK, {"AG1-=6=2=0=0", "AG1P1=10=3=0=0"}},
        qvtest::PostingCase{"AdjustmentNumberThroughStocktakeFunction",
                            "insert into sp_sppdb (djbh, ckbh, ckmc) values ('KM1', 'A', '总仓');"
                            "insert into sp_sppdjlb (djbh, spbh, kcsl, pdsl, sysl) values ('KM1', 'G1', 6, 9, 3);",
                            {"select sppd_sh('KM1')"}, "没有要审核的数据!", STOCK,
                            {"AG1-=6=2=0=0", "AG1P1=10=3=0=0"}}),
    [](const ::testing::TestParamInfo<qvtest::PostingCase> &info) { return std::string(info.param.name); });

// Two workstations approve one stocktake: both wait behind a third holding
// the header; the second to go on finds it approved and is refused.
TEST_F(StocktakePosting, TwoWorkstationsApprovingOneStocktakePostOnce)
{
    run(GAIN);
    QSqlDatabase holder = openSecond(QStringLiteral("holder"));
    auto tx = std::make_unique<qv::Transaction>(holder);
    qv::exec(holder, "select id from sp_sppdb where djbh = 'KF1' for update");

    const QStringList results = qvtest::postTwiceBehindAHolder(db(), m_dbName, QStringLiteral("sppd_sh"),
                                                               QStringLiteral("KF1"), [&tx] { tx.reset(); });
    EXPECT_EQ(results.filter("此单据已经审核过了,不能再审核了!").size(), 1) << results.join(" / ").toStdString();
    EXPECT_EQ(results.filter(QRegularExpression("^$")).size(), 1);
    EXPECT_EQ(rows(STOCK " union all select count(*)::text from sp_spkclslsb"),
              (QStringList{"AG1-=9=2=3=0", "AG1P1=10=3=0=0", "1"}));
}

} // namespace

#undef KF
#undef LINE
#undef GAIN
#undef STOCK
#undef HISTORY
#undef POSTED
#undef FLAGS
#undef MOVING_AVERAGE

// The posting of assembly and dismantling documents (KX) as cases: seed rows,
// the calls in order (each in its own transaction), the message of the last
// call and the rows a query reads afterwards. The fixture holds warehouses W1
// and W2, the product P (cost price 20) and its parts C1 (个, 箱 = 12 个, cost
// price 2) and C2 (cost price 4); W1 holds 30 C1 at 2, 8 C1 of batch B1 at 2
// and 5 C2 at 4. The batch zd0001 is kept per warehouse.
#include "support/admin_fixture.h"

#include "support/posting_cases.h"
#include "posting_race.h"

#include <QRegularExpression>

namespace {

class AssemblyPosting : public qvtest::PostingCaseTest<qvtest::AdminDbTest> {
protected:
    void SetUp() override
    {
        qvtest::AdminDbTest::SetUp();
        qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
        run("insert into sp_ckb (ckbh, ckmc) values ('W1', '总仓'), ('W2', '门店');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('P', '礼盒', '个', 20), ('C1', '杯', '个', 2),"
            " ('C2', '盒', '个', 4);"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('C1', '箱', 1, 12);"
            "insert into sp_spkcb (ckbh, spbh, zd0001, kcsl, kcdj) values ('W1', 'C1', null, 30, 2),"
            " ('W1', 'C1', 'B1', 8, 2), ('W1', 'C2', null, 5, 4);");
    }
};

TEST_P(AssemblyPosting, Case)
{
    runCase();
}

// KX1: out of `out` C1 6 and C2 1.5, into `in` P 3 at 10 (an assembly).
#define KX_HEAD(out, in)                                                                                       \
    "insert into sp_zzycxb (djbh, kdrq, ckbh, ckmc, rkckbh, rkckmc) values ('KX1', '2026-12-01', '" out "', '', '" \
    in "', '');"
#define KX_OUT(spbh, unit, sl, batch)                                                                          \
    "insert into sp_zzycxjlb (djbh, spbh, spdwmc, sl, dj, je, zd0001) values ('KX1', " spbh ", '" unit "', " sl \
    ", 1, " sl ", " batch ");"
#define KX_IN(spbh, sl, dj, batch)                                                                               \
    "insert into sp_zzycxjl02b (djbh, spbh, spdwmc, sl, dj, je, zd0001) values ('KX1', " spbh ", '个', " sl ", " dj \
    ", " sl " * " dj ", " batch ");"
#define KX_ASSEMBLY(out, in)                                                                                   \
    KX_HEAD(out, in) KX_OUT("'C1'", "个", "6", "null") KX_OUT("'C2'", "个", "1.5", "null")                  \
        KX_IN("'P'", "3", "10", "null")
#define KX_STOCK                                                                                                 \
    "(select ckbh || spbh || coalesce(zd0001, '-') || '=' || trim_scale(kcsl) || '=' || trim_scale(kcdj) || '=' " \
    "|| trim_scale(coalesce(rksl, 0)) || '=' || trim_scale(coalesce(cksl, 0)) from sp_spkcb "                    \
    "order by ckbh, spbh, coalesce(zd0001, ''))"
#define KX_HISTORY                                                                                            \
    "(select djlx || cz || ckbh || spbh || coalesce(zd0001, '-') || '=' || trim_scale(ykcsl) || '=' "         \
    "|| trim_scale(hkcsl) from sp_spkclslsb order by id)"
#define KX_POSTED                                                                                              \
    "(select 'OUT' || coalesce(trim_scale(gz_kcsl)::text, '-') from sp_zzycxjlb order by id) union all "      \
    "(select 'IN' || coalesce(trim_scale(gz_kcsl)::text, '-') from sp_zzycxjl02b order by id)"
#define KX_FLAGS "(select sfsh || sfzf from sp_zzycxb)"
#define KX_MOVING_AVERAGE(flag)                                                                            \
    "delete from sp_szb where gjz = 'spcbjsfs'; insert into sp_szb (gjz, mc) values ('spcbjsfs', '移动平均法');" \
    "update sp_spcbjsfsb set bs = '" flag "' where djh = 'zzycx';"                                            \
    "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('W2', 'P', 3, 20);"

// the stock as the fixture leaves it
#define KX_UNTOUCHED "W1C1-=30=2=0=0", "W1C1B1=8=2=0=0", "W1C2-=5=4=0=0"

INSTANTIATE_TEST_SUITE_P(
    Cases, AssemblyPosting,
    ::testing::Values(
        // the parts leave W1, the product enters W2; each line records its leg
        qvtest::PostingCase{"AssemblyMovesBothLegs", KX_ASSEMBLY("W1", "W2"), {"select zzycx_sh('KX1')"}, "",
                            KX_STOCK " union all " KX_HISTORY " union all " KX_POSTED " union all " KX_FLAGS,
                            {"W1C1-=24=2=0=6", "W1C1B1=8=2=0=0", "W1C2-=3.5=4=0=1.5", "W2P-=3=20=3=0",
                             "组装与拆卸审核W1C1-=30=24", "组装与拆卸审核W1C2-=5=3.5", "组装与拆卸审核W2P-=0=3",
                             "OUT6", "OUT1.5", "IN3", "YN"}},
        // 2 箱 of 12 个 leave as 24 个
        qvtest::PostingCase{"BoxesMoveInStockUnits", KX_HEAD("W1", "W2") KX_OUT("'C1'", "箱", "2", "null")
                                                         KX_IN("'P'", "1", "10", "null"),
                            {"select zzycx_sh('KX1')"}, "", KX_STOCK " union all " KX_POSTED,
                            {"W1C1-=6=2=0=24", "W1C1B1=8=2=0=0", "W1C2-=5=4=0=0", "W2P-=1=20=1=0", "OUT24", "IN1"}},
        // both legs in one warehouse, the same goods out and in: two movements
        qvtest::PostingCase{"OneWarehouseForBothLegs",
                            KX_HEAD("W1", "W1") KX_OUT("'C1'", "个", "4", "null") KX_IN("'C1'", "4", "2", "null")
                                KX_IN("'C2'", "1", "4", "null"),
                            {"select zzycx_sh('KX1')"}, "", KX_STOCK " union all " KX_HISTORY,
                            {"W1C1-=30=2=4=4", "W1C1B1=8=2=0=0", "W1C2-=6=4=1=0", "组装与拆卸审核W1C1-=30=26",
                             "组装与拆卸审核W1C1-=26=30", "组装与拆卸审核W1C2-=5=6"}},
        // the batch kept per warehouse on both legs
        qvtest::PostingCase{"AttributeValuesOnBothLegs",
                            KX_HEAD("W1", "W2") KX_OUT("'C1'", "个", "5", "'B1'") KX_IN("'P'", "2", "10", "'B9'"),
                            {"select zzycx_sh('KX1')"}, "", KX_STOCK,
                            {"W1C1-=30=2=0=0", "W1C1B1=3=2=0=5", "W1C2-=5=4=0=0", "W2PB9=2=20=2=0"}},
        // reversal takes back the 24 approval recorded, whatever the box holds
        // now, and puts back the cost each row had before (P's row was new)
        qvtest::PostingCase{"ReversalExactAfterTheUnitChanged",
                            KX_HEAD("W1", "W2") KX_OUT("'C1'", "箱", "2", "null") KX_IN("'P'", "1", "10", "null"),
                            {"select zzycx_sh('KX1')", "update sp_sp_dwb set sntwo = 6", "select zzycx_fs('KX1')"}, "",
                            KX_STOCK " union all " KX_POSTED " union all " KX_FLAGS,
                            {KX_UNTOUCHED, "W2P-=0=20=0=0", "OUT-", "IN-", "NN"}},
        // the row the approval created goes back to nothing at the cost it
        // started at, P's cost price 20
        qvtest::PostingCase{"VoidRestoresBothLegs", KX_ASSEMBLY("W1", "W2"),
                            {"select zzycx_sh('KX1')", "select zzycx_zf('KX1')"}, "",
                            KX_STOCK " union all " KX_HISTORY " union all " KX_FLAGS,
                            {KX_UNTOUCHED, "W2P-=0=20=0=0", "组装与拆卸审核W1C1-=30=24", "组装与拆卸审核W1C2-=5=3.5",
                             "组装与拆卸审核W2P-=0=3", "组装与拆卸作废W1C1-=24=30", "组装与拆卸作废W1C2-=3.5=5",
                             "组装与拆卸作废W2P-=3=0", "YY"}},
        // refusals leave stock and flags as they were
        qvtest::PostingCase{"ApprovedTwice", KX_ASSEMBLY("W1", "W2"),
                            {"select zzycx_sh('KX1')", "select zzycx_sh('KX1')"}, "此单据已经审核过了,不能再审核了!",
                            KX_STOCK, {"W1C1-=24=2=0=6", "W1C1B1=8=2=0=0", "W1C2-=3.5=4=0=1.5", "W2P-=3=20=3=0"}},
        qvtest::PostingCase{"WithoutOutWarehouse", KX_ASSEMBLY("", "W2"), {"select zzycx_sh('KX1')"},
                            "出库仓库不能为空!", KX_STOCK " union all " KX_FLAGS, {KX_UNTOUCHED, "NN"}},
        qvtest::PostingCase{"WithoutInWarehouse", KX_ASSEMBLY("W1", ""), {"select zzycx_sh('KX1')"},
                            "入库仓库不能为空!", KX_STOCK " union all " KX_FLAGS, {KX_UNTOUCHED, "NN"}},
        qvtest::PostingCase{"InLineWithoutGoods", KX_ASSEMBLY("W1", "W2") KX_IN("null", "1", "10", "null"),
                            {"select zzycx_sh('KX1')"}, "商品编号不能为空!", KX_STOCK " union all " KX_FLAGS,
                            {KX_UNTOUCHED, "NN"}},
        qvtest::PostingCase{"OutLineWithoutGoods", KX_ASSEMBLY("W1", "W2") KX_OUT("''", "个", "1", "null"),
                            {"select zzycx_sh('KX1')"}, "商品编号不能为空!", KX_STOCK " union all " KX_FLAGS,
                            {KX_UNTOUCHED, "NN"}},
        qvtest::PostingCase{"NumberOfAnotherKind",
                            KX_ASSEMBLY("W1", "W2") "update sp_zzycxb set djbh = 'KB1'; "
                                                    "update sp_zzycxjlb set djbh = 'KB1'; "
                                                    "update sp_zzycxjl02b set djbh = 'KB1';",
                            {"select zzycx_sh('KB1')"}, "没有要审核的数据!", KX_STOCK, {KX_UNTOUCHED}},
        // the moving average: 3 P at 20 in W2 and 3 more at 10 average to 15
        // while the kind takes part; otherwise the row keeps its cost, and the
        // parts always keep theirs
        qvtest::PostingCase{"InLinesEnterTheMovingAverage", KX_MOVING_AVERAGE("Y") KX_ASSEMBLY("W1", "W2"),
                            {"select zzycx_sh('KX1')"}, "", KX_STOCK,
                            {"W1C1-=24=2=0=6", "W1C1B1=8=2=0=0", "W1C2-=3.5=4=0=1.5", "W2P-=6=15=3=0"}},
        qvtest::PostingCase{"InLinesOutsideTheMovingAverage", KX_MOVING_AVERAGE("N") KX_ASSEMBLY("W1", "W2"),
                            {"select zzycx_sh('KX1')"}, "", KX_STOCK,
                            {"W1C1-=24=2=0=6", "W1C1B1=8=2=0=0", "W1C2-=3.5=4=0=1.5", "W2P-=6=20=3=0"}}),
    [](const ::testing::TestParamInfo<qvtest::PostingCase> &info) { return std::string(info.param.name); });

// Two workstations approve one assembly: both wait behind a third holding the
// header; the second to go on finds it approved and is refused.
TEST_F(AssemblyPosting, TwoWorkstationsApprovingOneDocumentPostOnce)
{
    run(KX_ASSEMBLY("W1", "W2"));
    QSqlDatabase holder = openSecond(QStringLiteral("holder"));
    auto tx = std::make_unique<qv::Transaction>(holder);
    qv::exec(holder, "select id from sp_zzycxb where djbh = 'KX1' for update");

    const QStringList results = qvtest::postTwiceBehindAHolder(db(), m_dbName, QStringLiteral("zzycx_sh"),
                                                               QStringLiteral("KX1"), [&tx] { tx.reset(); });
    EXPECT_EQ(results.filter("此单据已经审核过了,不能再审核了!").size(), 1) << results.join(" / ").toStdString();
    EXPECT_EQ(results.filter(QRegularExpression("^$")).size(), 1);
    EXPECT_EQ(rows(KX_STOCK " union all select count(*)::text from sp_spkclslsb"),
              (QStringList{"W1C1-=24=2=0=6", "W1C1B1=8=2=0=0", "W1C2-=3.5=4=0=1.5", "W2P-=3=20=3=0", "3"}));
}

#undef KX_HEAD
#undef KX_OUT
#undef KX_IN
#undef KX_ASSEMBLY
#undef KX_STOCK
#undef KX_HISTORY
#undef KX_POSTED
#undef KX_FLAGS
#undef KX_MOVING_AVERAGE
#undef KX_UNTOUCHED

} // namespace

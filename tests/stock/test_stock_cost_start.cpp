// The cost a stock row starts at. The fixture holds goods G1 (瓶, cost price
// 3.5, purchase price 3), warehouses A and B, and 10 瓶 at cost 2 in A; B
// holds no row of G1.
//
// The first table issues 2 瓶 with every issuing kind, once from B (the
// approval creates its row, which starts at the goods' cost 3.5) and once
// from A (the control: a row holding stock at 2), under 商品成本价 and
// 移动平均法. The line's cost (the counter's and the sale's cbj, the other
// kinds' cost before, gz_ykcdj) and the history's cost before must be the
// goods' cost for the new row, never 0.
//
// The second table gives a new row back to nothing (a transfer into it
// reversed or voided), or finds a row an older posting left holding nothing
// at cost 0, and then receives into it with a kind outside the cost
// calculation or sells from it: valued at the goods' cost, not at 0.
//
// Last, the upgrade gives approved counter lines costed 0 before a sale that
// left at a cost the cost they left with, and nothing else.
#include "support/admin_fixture.h"

#include "support/posting_cases.h"

#include "platform/db/scripts.h"

#include <ostream>
#include <tuple>

namespace {

const char *const kSeed = "insert into sp_ckb (ckbh, ckmc) values ('A', '总仓'), ('B', '门店');"
                          "insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj) values ('G1', '酱油', '瓶', 3.5, 3);"
                          "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('A', 'G1', 10, 2);"
                          "insert into sp_wldwb (wldwbh, wldwmc) values ('C1', '甲');";

#define METHOD(name) \
    "delete from sp_szb where gjz = 'spcbjsfs'; insert into sp_szb (gjz, mc) values ('spcbjsfs', '" name "');"

// An issuing kind: its tables' stem (sp_<stem>b, sp_<stem>jlb), its step
// functions' stem, its document number, the line column that shows its cost
// and the signed line quantity that issues 2 瓶.
struct IssuingKind {
    const char *name;
    const char *stem;
    const char *fn;
    const char *djbh;
    const char *costColumn;
    const char *qty;
    friend void PrintTo(const IssuingKind &k, std::ostream *os) { *os << k.name; }
};

const IssuingKind kIssuing[] = {
    {"Counter", "pos", "posxs", "XP1", "cbj", "2"},
    {"SalesShipment", "xsch", "xsch", "XC1", "cbj", "2"},
    {"OtherIssue", "spck", "spck", "KC1", "gz_ykcdj", "2"},
    {"AdjustmentDown", "kctz", "kctz", "KM1", "gz_ykcdj", "-2"},
    {"BorrowOut", "jcd", "jcd", "KD1", "gz_ykcdj", "2"},
};

struct Method {
    const char *name;
    const char *setting;
    friend void PrintTo(const Method &m, std::ostream *os) { *os << m.name; }
};

const Method kMethods[] = {{"CostPrice", "商品成本价"}, {"MovingAverage", "移动平均法"}};

class StockCostStart : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        qvtest::AdminDbTest::SetUp();
        run(QString::fromUtf8(kSeed));
    }
};

class IssueFromAWarehouse
    : public StockCostStart,
      public ::testing::WithParamInterface<std::tuple<IssuingKind, Method, const char *>> {};

// One document of the kind, of 2 瓶 of G1 at 9 from the warehouse, approved;
// the line's cost, the cost before and after of its history row and the
// issuing row as they stand then.
TEST_P(IssueFromAWarehouse, LineAndHistoryCarryTheGoodsCost)
{
    const auto &[kind, method, warehouse] = GetParam();
    const QString lines = QStringLiteral("sp_%1jlb").arg(QString::fromUtf8(kind.stem));
    run(QStringLiteral(METHOD("%1")).arg(QString::fromUtf8(method.setting)));
    const QString djbh = QString::fromUtf8(kind.djbh);
    run(QStringLiteral("insert into sp_%1b (djbh, kdrq, ckbh, ckmc) values ('%5', '2026-12-01', '%2', '');"
                       "insert into %3 (djbh, spbh, spdwmc, sl, dj, je) values ('%5', 'G1', '瓶', %4, 9, 9 * %4);")
            .arg(QString::fromUtf8(kind.stem), QString::fromUtf8(warehouse), lines, QString::fromUtf8(kind.qty), djbh));
    if (QString::fromUtf8(kind.stem) == "xsch")
        run("update sp_xschb set wldwbh = 'C1'");
    run(QStringLiteral("select %1_sh('%2')").arg(QString::fromUtf8(kind.fn), djbh));

    const bool fromNewRow = QString::fromUtf8(warehouse) == "B";
    const bool costPrice = QString::fromUtf8(method.setting) == "商品成本价";
    // the control row holds 10 at 2: the movement reads 2 before; under
    // 商品成本价 it leaves at the goods' 3.5, and the sale's cost is the cost
    // it leaves with
    const QString before = fromNewRow ? "3.5" : "2";
    const QString after = fromNewRow || costPrice ? "3.5" : "2";
    const QString lineCost = QString::fromUtf8(kind.stem) == "xsch" ? after : before;
    const QString left = fromNewRow ? "B=-2=3.5" : QStringLiteral("A=8=%1").arg(after);
    EXPECT_EQ(rows(QStringLiteral("(select trim_scale(%1)::text from %2) union all "
                                  "(select trim_scale(ykcdj) || '>' || trim_scale(hkcdj) from sp_spkclslsb) union all "
                                  "(select ckbh || '=' || trim_scale(kcsl) || '=' || trim_scale(kcdj) from sp_spkcb"
                                  " where ckbh = '%3')")
                       .arg(QString::fromUtf8(kind.costColumn), lines, QString::fromUtf8(warehouse))),
              (QStringList{lineCost, before + ">" + after, left}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, IssueFromAWarehouse,
                         ::testing::Combine(::testing::ValuesIn(kIssuing), ::testing::ValuesIn(kMethods),
                                            ::testing::Values("B", "A")),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
                                    (std::string(std::get<2>(info.param)) == "B" ? "_NewRow" : "_RowHoldingStock");
                         });

class GivenBackToNothing : public qvtest::PostingCaseTest<StockCostStart> {};

TEST_P(GivenBackToNothing, Case)
{
    runCase();
}

// A transfer KB1 of 4 瓶 from A (at 2) into B, which holds no row of G1.
#define KB                                                                                               \
    "insert into sp_spdbb (djbh, kdrq, ckbh, ckmc, rkckbh, rkckmc) values ('KB1', '2026-12-01', 'A', '总仓'," \
    " 'B', '门店');"                                                                                     \
    "insert into sp_spdbjlb (djbh, spbh, spdwmc, sl, dj, je) values ('KB1', 'G1', '瓶', 4, 2, 8);"
// A receipt `djbh` of kind `stem` of 10 瓶 at 9 into B.
#define INTO_B(stem, djbh)                                                                                            \
    "insert into sp_" stem "b (djbh, kdrq, ckbh, ckmc) values ('" djbh "', '2026-12-02', 'B', '门店');"              \
    "insert into sp_" stem "jlb (djbh, spbh, spdwmc, sl, dj, je) values ('" djbh "', 'G1', '瓶', 10, 9, 90);"
// A whole-warehouse stocktake KF1 of B counting 10 瓶 of G1 where the book says 0.
#define KF                                                                                                  \
    "insert into sp_sppdb (djbh, kdrq, ckbh, ckmc, pdlx) values ('KF1', '2026-12-02', 'B', '门店', '按整个仓库盘点');" \
    "insert into sp_sppdjlb (djbh, spbh, spdwmc, kcsl, pdsl, sysl, dj) values ('KF1', 'G1', '瓶', 0, 10, 10, 9);"
// B's row of G1 holding `qty` at `cost`
#define AT_B(qty, cost) "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('B', 'G1', " qty ", " cost ");"
// a counter sale XP1 of 1 瓶 from B
#define SALE_FROM_B                                                                                  \
    "insert into sp_posb (djbh, kdrq, ckbh, ckmc, je) values ('XP1', '2026-12-01', 'B', '', 9);"    \
    "insert into sp_posjlb (djbh, spbh, spdwmc, sl, dj, je) values ('XP1', 'G1', '瓶', 1, 9, 9);"
#define B_ROW "(select 'B=' || trim_scale(kcsl) || '@' || trim_scale(kcdj) from sp_spkcb where ckbh = 'B')"
#define B_HISTORY                                                                                          \
    "(select djlx || cz || trim_scale(ykcsl) || '@' || trim_scale(ykcdj) || '>' || trim_scale(hkcsl) || '@' " \
    "|| trim_scale(hkcdj) from sp_spkclslsb where ckbh = 'B' order by id)"

INSTANTIATE_TEST_SUITE_P(
    Cases, GivenBackToNothing,
    ::testing::Values(
        // the new row starts at 3.5, takes the transfer at A's 2 and gets its 3.5 back
        qvtest::PostingCase{"TransferReversedThenAdjustmentGain", METHOD("移动平均法") KB INTO_B("kctz", "KM1"),
                            {"select spdb_sh('KB1')", "select spdb_fs('KB1')", "select kctz_sh('KM1')"}, "",
                            B_ROW " union all " B_HISTORY,
                            {"B=10@3.5", "商品调拨审核0@3.5>4@2", "商品调拨反审4@2>0@3.5", "库存调整审核0@3.5>10@3.5"}},
        qvtest::PostingCase{"TransferVoidedThenOtherReceipt", METHOD("移动平均法") KB INTO_B("sprk", "KR1"),
                            {"select spdb_sh('KB1')", "select spdb_zf('KB1')", "select sprk_sh('KR1')"}, "",
                            B_ROW " union all " B_HISTORY,
                            {"B=10@3.5", "商品调拨审核0@3.5>4@2", "商品调拨作废4@2>0@3.5", "其它入库审核0@3.5>10@3.5"}},
        qvtest::PostingCase{"TransferReversedThenStocktakeGain", METHOD("最新进价法") KB KF,
                            {"select spdb_sh('KB1')", "select spdb_fs('KB1')", "select sppd_sh('KF1')"}, "",
                            B_ROW, {"B=10@3.5"}},
        // an approval made before rows started at their cost recorded 0 before
        // the new row: its reversal still leaves the goods' cost
        qvtest::PostingCase{"OlderApprovalRecordedZeroBefore", METHOD("移动平均法") KB,
                            {"select spdb_sh('KB1')", "update sp_spdbjlb set gz_ykcdj2 = 0",
                             "update sp_spkclslsb set ykcdj = 0 where ckbh = 'B'", "select spdb_fs('KB1')"},
                            "", B_ROW, {"B=0@3.5"}},
        // a counter sale from the new row, reversed: the row back at 0 keeps 3.5
        qvtest::PostingCase{"CounterSaleReversed", METHOD("商品成本价") SALE_FROM_B,
                            {"select posxs_sh('XP1')", "select posxs_fs('XP1')"}, "",
                            B_ROW " union all (select coalesce(cbj::text, '-') from sp_posjlb)", {"B=0@3.5", "-"}},
        // a row an older posting left holding nothing at 0 is read at the
        // goods' cost; one holding nothing at a cost of its own keeps it
        qvtest::PostingCase{"RowLeftAtZeroThenAdjustmentGain", METHOD("移动平均法") AT_B("0", "0") INTO_B("kctz", "KM1"),
                            {"select kctz_sh('KM1')"}, "", B_ROW " union all " B_HISTORY,
                            {"B=10@3.5", "库存调整审核0@3.5>10@3.5"}},
        qvtest::PostingCase{"CounterSaleFromARowLeftAtZero", METHOD("移动平均法") AT_B("0", "0") SALE_FROM_B,
                            {"select posxs_sh('XP1')"}, "",
                            B_ROW " union all (select trim_scale(cbj)::text from sp_posjlb)", {"B=-1@3.5", "3.5"}},
        qvtest::PostingCase{"RowHoldingNothingAtItsOwnCost", METHOD("移动平均法") AT_B("0", "5") INTO_B("kctz", "KM1"),
                            {"select kctz_sh('KM1')"}, "", B_ROW, {"B=10@5"}},
        // goods whose cost is 0 have nothing else to start at
        qvtest::PostingCase{"GoodsCostZero", METHOD("移动平均法") "update sp_spb set spcbj = 0;" KB INTO_B("kctz", "KM1"),
                            {"select spdb_sh('KB1')", "select spdb_fs('KB1')", "select kctz_sh('KM1')"}, "",
                            B_ROW, {"B=10@0"}}),
    [](const ::testing::TestParamInfo<qvtest::PostingCase> &info) { return std::string(info.param.name); });

// Counter lines as approvals left them, then the upgrade run again: the line
// costed 0 whose goods left at 3.5 takes 3.5; a line of goods that left at 0,
// a line costed 2, a line of a sale not approved and one of a voided sale
// stay as they were, and so does every other column.
TEST_F(StockCostStart, UpgradeCostsCounterLinesThatStartedAtZero)
{
    run("insert into sp_posb (djbh, kdrq, ckbh, ckmc, je, sfsh, sfzf) values"
        " ('XP1', '2026-12-01', 'B', '', 30, 'Y', 'N'), ('XP2', '2026-12-01', 'B', '', 9, 'N', 'N'),"
        " ('XP3', '2026-12-01', 'B', '', 9, 'Y', 'Y');"
        "insert into sp_posjlb (djbh, spbh, spdwmc, sl, dj, je, cbj, gz_kcsl, gz_ykcdj, gz_hkcdj, gz_hkcsl) values"
        " ('XP1', 'G1', '瓶', 1, 9, 9, 0, 1, 0, 3.5, -1),"
        " ('XP1', 'G1', '瓶', 1, 9, 9, 3.5, 1, 3.5, 3.5, -2),"
        " ('XP1', 'G2', '瓶', 1, 6, 6, 0, 1, 0, 0, -1),"
        " ('XP1', 'G3', '瓶', 1, 6, 6, 2, 1, 2, 2, 4),"
        " ('XP2', 'G1', '瓶', 1, 9, 9, null, null, null, null, null),"
        " ('XP3', 'G1', '瓶', 1, 9, 9, 0, 1, 0, 3.5, -1);");
    const QString lines = QStringLiteral(
        "select djbh || '=' || spbh || '=' || coalesce(trim_scale(cbj)::text, '-') || '=' || "
        "coalesce(trim_scale(gz_ykcdj)::text, '-') || '=' || coalesce(trim_scale(gz_hkcdj)::text, '-') || '=' || "
        "coalesce(trim_scale(gz_kcsl)::text, '-') || '=' || trim_scale(je) from sp_posjlb order by id");
    const QStringList before = rows(lines);
    run("delete from qv_schema_scripts where script = '1013_counter_cost_from_start.sql'");
    const QStringList applied = qv::applyScripts(db(), QStringLiteral(QV_SOURCE_DIR "/db"));
    EXPECT_TRUE(applied.contains(QStringLiteral("1013_counter_cost_from_start.sql"))) << applied.join(' ').toStdString();
    QStringList expected = before;
    expected[0] = QStringLiteral("XP1=G1=3.5=0=3.5=1=9");
    EXPECT_EQ(rows(lines), expected);
    // the one line named, the others word for word
    EXPECT_EQ(before[0], QStringLiteral("XP1=G1=0=0=3.5=1=9"));
}

} // namespace

#undef METHOD
#undef KB
#undef INTO_B
#undef KF
#undef B_ROW
#undef AT_B
#undef SALE_FROM_B
#undef B_HISTORY

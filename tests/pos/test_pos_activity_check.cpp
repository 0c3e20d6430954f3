// The check before payment as a table: each case is a sale's lines (an
// ordinary line and activity lines) and the message the check answers, empty
// when the sale may be paid.
#include "pos/pos_activity_check.h"
#include "shell/cur_sz.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using qv::pos::ActivityLine;

// The fixed moment that stands in for the server's clock, so the results do not depend on the day
// the tests run. End dates are set as offsets from it, one minute later for a running activity and
// one second earlier for an ended one.
const QDateTime kServerNow(QDate(2026, 12, 15), QTime(10, 0));

/// An ordinary line of `je`.
ActivityLine plainLine(double je, const char *spbh = "G1")
{
    // The yd_ fields keep their defaults, so the line belongs to no document. Its je is what the
    // gift cases hold against their starting amount.
    ActivityLine l;
    l.spbh = QString::fromLatin1(spbh);
    l.sl = 1;
    l.je = je;
    return l;
}

/// A line of activity `doc`, line `id` of quantity `unit`, sold `sl`.
ActivityLine act(const char *doc, qint64 id, double unit, double sl, const char *djzs = "", double threshold = 0,
                 double jf = 0)
{
    // No kind is set here: the cases tell the kinds apart by the letters that lead the document
    // number (PZ, PT, PC, PJ, PG) and by yd_djzs. je is left alone too, so a gift line cannot help
    // to reach its own threshold.
    ActivityLine l;
    l.spbh = QStringLiteral("A%1").arg(id);
    l.sl = sl;
    l.yd_djbh = QString::fromLatin1(doc);
    l.yd_id = id;
    l.yd_sl = unit;
    l.yd_je = threshold;
    // djzs holds Chinese rule names in some cases, so it is read as UTF-8; fromLatin1, as used for
    // the document number, would garble them.
    l.yd_djzs = QString::fromUtf8(djzs);
    l.jf = jf;
    return l;
}

ActivityLine gift(const char *doc, qint64 id, double sl, const char *stack = "Y")
{
    // One piece per gift and 100 of sales for each, so a line sold 2 asks for 200.
    return act(doc, id, 1, sl, stack, 100);
}

// One row of the table. name becomes the suffix of the test's name, so it must be unique and hold
// only characters GoogleTest accepts there.
struct CheckCase {
    const char *name;
    QList<ActivityLine> lines;
    const char *expected;
    // The points shown for the member, as text; empty means that none are shown, which suits the
    // cases without an exchange.
    const char *points = "";
};

class ActivityCheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ActivityCheckTable, AnswersFirstBrokenRule)
{
    const CheckCase &c = GetParam();
    qv::pos::ActivityCheckInput in;
    in.czybh = QStringLiteral("C01");
    // An operator other than 00000 needs the right to sell. Without this string every case would
    // stop at that refusal, as the clock test below shows for C01.
    in.czyqx = QStringLiteral("05b3f6k1z_2/");
    in.lines = c.lines;
    in.shownPoints = QString::fromLatin1(c.points);
    in.serverNow = [] { return kServerNow; };
    EXPECT_EQ(qv::pos::checkBeforePayment(in), QString::fromUtf8(c.expected));
}

// Worked numbers: 250 of ordinary goods carries two gifts (2 x 100) but not three (300). PZ1 and
// pz1 pass together as one document, while PZ1 with PZ2 is refused. Unequal multiples, one and a
// half, and zero are refused although 300 covers the amount. A free mix counts its lines together:
// 2 + 1 fills the 3 asked for, 3 + 1 does not. An exchange needs the line's whole jf, so 200
// passes and 199 fails; the unequal exchange shows 1000 points so that a shortage cannot hide the
// message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivityCheckTable,
    ::testing::Values(
        CheckCase{"EmptySale", {}, "空单不能收款!"}, CheckCase{"PlainSale", {plainLine(10)}, ""},
        CheckCase{"GiftTwiceWithinThreshold", {plainLine(250), gift("PZ1", 1, 2)}, ""},
        CheckCase{"GiftTwiceOverTwoLines", {plainLine(200), gift("PZ1", 1, 1), gift("pz1", 1, 1)}, ""},
        CheckCase{"GiftThreeTimesOverThreshold", {plainLine(250), gift("PZ1", 1, 3)}, "此单未达到赠品的起步金额!"},
        CheckCase{"GiftUnstackedTwice", {plainLine(250), gift("PZ1", 1, 2, "N")}, "赠品活动不允许叠加赠送!"},
        CheckCase{"GiftUnstackedOnce", {plainLine(100), gift("PZ1", 1, 1, "N")}, ""},
        CheckCase{
            "TwoGiftDocuments", {plainLine(250), gift("PZ1", 1, 1, "N"), gift("PZ2", 2, 1)}, "赠品不允许叠加赠送!"},
        CheckCase{"GiftLinesUnequalMultiples",
                  {plainLine(300), gift("PZ1", 1, 1), gift("PZ1", 2, 2)},
                  "原始单号PZ1赠品活动不正确,请核对数量是否正确!"},
        CheckCase{
            "GiftOneAndAHalf", {plainLine(300), gift("PZ1", 1, 1.5)}, "原始单号PZ1赠品规则不正确,请核对数量是否正确!"},
        CheckCase{
            "GiftEditedToZero", {plainLine(300), gift("PZ1", 1, 0)}, "原始单号PZ1赠品规则不正确,请核对数量是否正确!"},
        CheckCase{"SpecialPricesMayDifferPerLine", {act("PT1", 1, 2, 4), act("PT1", 2, 1, 1)}, ""},
        CheckCase{
            "SpecialPriceNotMultiple", {act("PT1", 1, 2, 3)}, "原始单号PT1特价商品规则不正确,请核对数量是否正确!"},
        CheckCase{"SinglePromotion", {act("PC1", 1, 2, 4, "单品促销")}, ""},
        CheckCase{"SinglePromotionNotMultiple",
                  {act("PC1", 1, 2, 3, "单品促销")},
                  "原始单号PC1商品促销规则不正确,请核对数量是否正确!"},
        CheckCase{"FixedComboUnequal",
                  {act("PC2", 1, 1, 1, "固定组合"), act("PC2", 2, 1, 2, "固定组合")},
                  "原始单号PC2商品促销不正确,请核对数量是否正确!"},
        CheckCase{"FreeMixTotalsThree", {act("PC3", 1, 3, 2, "随意组合"), act("PC3", 2, 3, 1, "随意组合")}, ""},
        CheckCase{"FreeMixTotalsFour",
                  {act("PC3", 1, 3, 3, "随意组合"), act("PC3", 2, 3, 1, "随意组合")},
                  "原始单号PC3商品促销规则不正确,请核对数量是否正确!"},
        CheckCase{"PointsExchangeEnough", {act("PJ1", 1, 1, 2, "", 0, 200)}, "", "200"},
        CheckCase{"PointsExchangeShort", {act("PJ1", 1, 1, 2, "", 0, 200)}, "客户没有足够的积分兑换商品!", "199"},
        CheckCase{"PointsExchangeNoPointsRow", {act("PJ1", 1, 1, 1, "", 0, 100)}, "客户没有足够的积分兑换商品!", ""},
        CheckCase{"PointsExchangeUnequal",
                  {act("PJ1", 1, 1, 1, "", 0, 100), act("PJ1", 2, 1, 2, "", 0, 100)},
                  "原始单号PJ1积分兑换活动不正确,请核对数量是否正确!",
                  "1000"},
        CheckCase{"VouchersOnlyDated", {act("PG1", 1, 1, 7)}, ""}),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

// The right to sell, and the end dates by the server's clock: read once, at
// the first dated line; a clock that fails is the step's own message.
TEST(ActivityCheckClock, RightAndEndDates)
{
    // cur_sz is shared by the whole program, so settings that an earlier test in this process left
    // behind are dropped first.
    cur_sz = Tsp_sz{};
    qv::pos::ActivityCheckInput in;
    in.czybh = QStringLiteral("C01");
    in.lines = {plainLine(10)};
    EXPECT_EQ(qv::pos::checkBeforePayment(in), QStringLiteral("此操作员无商品销售的权限!"));
    // From here on the rights stay empty: 00000 passes without them where C01 was refused.
    in.czybh = QStringLiteral("00000");

    int reads = 0;
    in.serverNow = [&reads] {
        ++reads;
        return kServerNow;
    };
    // Neither a plain sale nor its lack of an end date asks for the clock, so the count must stay
    // at 0.
    EXPECT_EQ(qv::pos::checkBeforePayment(in), QString());
    EXPECT_EQ(reads, 0);

    // The running line comes first and keeps its quantity rule, so the check has to go past it to
    // reach the ended one. The ended line gets its own goods code because the message names the
    // goods. Three dated lines are on the sale, yet the clock may be read only once.
    ActivityLine running = act("PT1", 1, 1, 1);
    running.yd_jsrq = kServerNow.addSecs(60);
    ActivityLine ended = act("PG1", 2, 1, 1);
    ended.spbh = QStringLiteral("G2");
    ended.yd_jsrq = kServerNow.addSecs(-1);
    in.lines = {plainLine(10), running, ended, ended};
    EXPECT_EQ(qv::pos::checkBeforePayment(in), QStringLiteral("商品编号为G2的销售活动的结束日期已到!"));
    EXPECT_EQ(reads, 1);

    // in.lines still holds the dated lines, without which the clock would not be called. The
    // exception must not leave the check; it comes back as a message.
    in.serverNow = []() -> QDateTime { throw std::runtime_error("connection lost"); };
    EXPECT_EQ(qv::pos::checkBeforePayment(in), QStringLiteral("验证结束日期是否过期时出现错误!"));
}

} // namespace

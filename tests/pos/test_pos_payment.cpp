// The payment of a sale as a table of confirmations: each case starts a
// payment of its total, confirms amounts of types one after the other and
// expects what follows each, the rows and the outstanding amount.
#include "pos/pos_payment.h"
#include "shell/cur_sz.h"

#include <gtest/gtest.h>

namespace {

using qv::pos::Payment;
using Next = Payment::Next;

// One call of confirm and what it must return. The default empty message means a step that lists
// none also checks that nothing is reported.
struct PayStep {
    const char *type;
    const char *amount;
    Next next;
    const char *message = "";
};

// The steps run against one Payment, so each builds on the rows left by those before it. The rows
// and the outstanding amount are compared once, after the last step.
struct PayCase {
    const char *name;
    double total;
    bool direct;
    std::vector<PayStep> steps;
    QStringList rows;        ///< "type je/jm/ys/sje/zlje" after the last step
    const char *outstanding; ///< 未收 after the last step
};

// Writes each row as its type and five amounts, so a whole payment compares as text: 100 in cash
// for 87.50 reads "现金 87.50/0.00/87.50/100.00/12.50".
QStringList rowTexts(const Payment &p)
{
    QStringList out;
    for (const Payment::Row &r : p.rows())
        out << r.sklb + QLatin1Char(' ')
                   + QStringList{qv::pos::fixedText(r.je), qv::pos::fixedText(r.jm), qv::pos::fixedText(r.ys),
                                 qv::pos::fixedText(r.sje), qv::pos::fixedText(r.zlje)}
                         .join(QLatin1Char('/'));
    return out;
}

// cur_sz is global and carries the worth of points, so it is put back to defaults on both sides of
// a case to keep settings from leaking between tests.
class PaymentTable : public ::testing::TestWithParam<PayCase> {
protected:
    void SetUp() override { cur_sz = Tsp_sz{}; }
    void TearDown() override { cur_sz = Tsp_sz{}; }
};

TEST_P(PaymentTable, Confirms)
{
    const PayCase &c = GetParam();
    Payment p;
    p.reset(c.total);
    int i = 0;
    for (const PayStep &s : c.steps) {
        const Payment::Outcome o = p.confirm(QString::fromUtf8(s.type), QString::fromUtf8(s.amount), c.direct);
        EXPECT_EQ(int(o.next), int(s.next)) << "step " << i;
        EXPECT_EQ(o.message, QString::fromUtf8(s.message)) << "step " << i;
        ++i;
    }
    EXPECT_EQ(rowTexts(p), c.rows);
    EXPECT_EQ(p.outstanding(), QString::fromUtf8(c.outstanding));
    // Cross-check between two views of the same payment: the je of the payments must add up to
    // received(). The sum is made in double and goes through toFixed before it is compared as
    // text. A reduction counts too, with je 7.50 although its ys is 0.00.
    double je = 0;
    for (const qv::pos::PosPayment &pp : p.payments())
        je += pp.je;
    EXPECT_EQ(qv::pos::fixedText(qv::pos::toFixed(je)), p.received());
}

// The bound itself is already refused, as the 1e12 step shows.
const char *kTooLarge = "实收金额太大了,绝对值不能达到一万亿(1,000,000,000,000)!";

INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentTable,
    ::testing::Values(
        PayCase{
            "CashSplit", 87.5, false, {{"现金", "100", Next::Save}}, {"现金 87.50/0.00/87.50/100.00/12.50"}, "0.00"},
        PayCase{
            "CashDirect", 87.5, true, {{"现金", "100", Next::Save}}, {"现金 87.50/0.00/87.50/100.00/12.50"}, "0.00"},
        PayCase{"CardThenCash",
                87.5,
                false,
                {{"会员卡", "30", Next::Recorded}, {"现金", "57.5", Next::Save}},
                {"会员卡 30.00/0.00/30.00/30.00/0.00", "现金 57.50/0.00/57.50/57.50/0.00"},
                "0.00"},
        PayCase{"SecondCashAddsToItsRow",
                87.5,
                false,
                {{"现金", "50", Next::Recorded}, {"现金", "40", Next::Save}},
                {"现金 87.50/0.00/87.50/90.00/2.50"},
                "0.00"},
        PayCase{"VoucherDirectShortThenFull",
                87.5,
                true,
                {{"购物卷", "50", Next::Short, "实收金额输入不足!"}, {"购物卷", "87.50", Next::Save}},
                {"购物卷 87.50/0.00/87.50/87.50/0.00"},
                "0.00"},
        PayCase{
            "Reduction", 87.5, false, {{"减免", "7.5", Next::Recorded}}, {"减免 7.50/7.50/0.00/0.00/0.00"}, "80.00"},
        PayCase{"ReturnRecordsTheRefundOnOneCashRow",
                -12,
                false,
                {{"现金", "", Next::Save}},
                {"现金 -12.00/0.00/-12.00/-12.00/0.00"},
                "0.00"},
        PayCase{"DirectReturnIgnoresTheTypedAmount",
                -4.95,
                true,
                {{"现金", "100", Next::Save}},
                {"现金 -4.95/0.00/-4.95/-4.95/0.00"},
                "0.00"},
        PayCase{"ZeroSale", 0, true, {{"购物卷", "abc", Next::Save}}, {"购物卷 0.00/0.00/0.00/0.00/0.00"}, "0.00"},
        PayCase{"RefusedAmounts",
                87.5,
                false,
                {{"现金", "", Next::Refused, "实收金额不能为空!"},
                 {"现金", "1,5", Next::Refused, "只能输入小数类型的实收金额!"},
                 {"现金", "-3", Next::Refused, "请输入正数的实收金额!"},
                 {"现金", "0.001", Next::Refused, "请输入实收金额!"},
                 {"现金", "1e12", Next::Refused, kTooLarge},
                 {"购物卷", "87.51", Next::Refused, "实收金额比未收金额大!"},
                 {"减免", "", Next::Refused, "减免金额不能为空!"},
                 {"减免", "x", Next::Refused, "只能输入小数类型的减免金额!"},
                 {"减免", "-1", Next::Refused, "请输入正数的减免金额!"},
                 {"减免", "0", Next::Refused, "请输入减免金额!"},
                 {"减免", "90", Next::Refused, "减免金额比未收金额大!"}},
                {},
                "87.50"}),
    [](const ::testing::TestParamInfo<PayCase> &info) { return std::string(info.param.name); });

// Points pay up to what the member's usable points are worth: 200 shown, 50
// bound by exchange lines, 100 points = 1.00.
TEST(PaymentPoints, CappedAtUsablePoints)
{
    cur_sz = Tsp_sz{};
    // These two settings form the rate: 100 points are worth 1, so 200 - 50 = 150 points are worth
    // 1.50.
    cur_sz.jf_kyyzf_jf = QStringLiteral("100");
    cur_sz.jf_kyyzf_je = QStringLiteral("1");
    Payment p;
    p.reset(87.5);
    // The missing member card is reported even though points are passed in.
    EXPECT_EQ(p.offerPoints(false, QStringLiteral("200"), 50).refusal,
              QStringLiteral("积分收款只能用于有会员卡号的客户!"));
    EXPECT_EQ(p.offerPoints(true, QString(), 50).refusal, QStringLiteral("此客户无积分,不能使用积分收款!"));
    // confirm takes no points itself, so this offer has to come first: it sets the limit that the
    // confirmations below run into.
    const Payment::PointsOffer offer = p.offerPoints(true, QStringLiteral("200"), 50);
    EXPECT_EQ(offer.refusal, QString());
    EXPECT_EQ(offer.line, QStringLiteral("可使用的积分150,相当于1.5金额"));
    Payment::Outcome o = p.confirm(QStringLiteral("积分"), QStringLiteral("2.00"), false);
    EXPECT_EQ(o.message, QStringLiteral("实收金额不能大于1.50"));
    o = p.confirm(QStringLiteral("积分"), QStringLiteral("1"), false);
    EXPECT_EQ(int(o.next), int(Next::Recorded));
    // The limit covers the whole payment and not each confirmation: 1.50 less the 1.00 already
    // recorded leaves 0.50, so a second 1 is refused and the row stays at 1.00.
    o = p.confirm(QStringLiteral("积分"), QStringLiteral("1"), false);
    EXPECT_EQ(o.message, QStringLiteral("实收金额不能大于0.50"));
    EXPECT_EQ(rowTexts(p), QStringList{QStringLiteral("积分 1.00/0.00/1.00/1.00/0.00")});
    EXPECT_EQ(p.outstanding(), QStringLiteral("86.50"));
    // A plain TEST has no TearDown here, so the rate is cleared by hand for the tests that follow.
    cur_sz = Tsp_sz{};
}

// The buttons before the entry dialog opens, the change while typing, and a
// recharge that offers neither card, points nor reduction and asks for no customer.
TEST(PaymentButtons, RefusalsChangeAndRecharge)
{
    Payment p;
    p.reset(-12);
    EXPECT_EQ(p.total(), QStringLiteral("-12.00"));
    // A customer is given for each type, so the refusal can come only from the negative total.
    for (const char *type : {"会员卡", "积分", "减免", "购物卷", "支付宝"})
        EXPECT_EQ(p.refusal(QString::fromUtf8(type), true), QStringLiteral("退货只能退现金,请选择现金退货!")) << type;
    // An empty text means the type may be used.
    EXPECT_EQ(p.refusal(QStringLiteral("现金"), false), QString());
    p.reset(87.5);
    EXPECT_EQ(p.refusal(QStringLiteral("会员卡"), false), QStringLiteral("会员卡只能用于选择了客户的销售!"));
    EXPECT_EQ(p.refusal(QStringLiteral("会员卡"), true), QString());
    bool ok = false;
    EXPECT_EQ(p.changeFor(QStringLiteral("100"), &ok), QStringLiteral("12.50"));
    // Too little typed shows no change instead of a negative one: 50 - 87.50 becomes 0.00.
    EXPECT_EQ(p.changeFor(QStringLiteral("50"), &ok), QStringLiteral("0.00"));
    // An empty entry gives an empty text, unlike the 0.00 of an amount that is too small.
    EXPECT_EQ(p.changeFor(QString(), &ok), QString());
    p.changeFor(QStringLiteral("12a"), &ok);
    EXPECT_FALSE(ok);

    Payment r(Payment::Variant::Recharge);
    r.reset(100);
    EXPECT_FALSE(r.offers(QStringLiteral("会员卡")));
    EXPECT_FALSE(r.offers(QStringLiteral("积分")));
    EXPECT_FALSE(r.offers(QStringLiteral("减免")));
    EXPECT_FALSE(r.offers(QStringLiteral("购物卷")));
    EXPECT_TRUE(r.offers(QStringLiteral("支付宝")));
    // offers and refusal answer separate questions: a recharge does not offer the card, yet
    // refusal raises no objection, because the rule about a chosen customer does not apply to it.
    EXPECT_EQ(r.refusal(QStringLiteral("会员卡"), false), QString());
    r.reset(-30);
    EXPECT_EQ(r.refusal(QStringLiteral("支付宝"), false), QStringLiteral("退充值只能退现金,请选择现金退充值!"));
    EXPECT_EQ(r.refusal(QStringLiteral("现金"), false), QString());
    // p still holds the 87.50 sale without rows, so removing row 0 must change nothing.
    p.removeRow(0);
    const Payment::Outcome o = p.confirm(QStringLiteral("现金"), QStringLiteral("50"), false);
    EXPECT_EQ(int(o.next), int(Next::Recorded));
    // Taking out the only row gives its 50 back to the outstanding amount, which returns from
    // 37.50 to 87.50.
    p.removeRow(0);
    EXPECT_EQ(p.received(), QStringLiteral("0.00"));
    EXPECT_EQ(p.outstanding(), QStringLiteral("87.50"));
}

} // namespace

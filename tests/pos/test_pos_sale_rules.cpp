// The plain rules of the sale window: hand-over time, price, discount, the
// amount, the button layouts and the payment-type lists.
#include "pos/pos_sale_rules.h"

#include "shell/cur_sz.h"
#include "shell/doc_line_pricer.h"

#include <gtest/gtest.h>

namespace {

using qv::pos::ButtonRow;

// A shift is only given as two clock times, so the date has to be derived: an end later than the
// start stays on the shift's own day, and an end earlier than or equal to it moves to the next
// day. From 1 May, 08:00 to 14:00 ends on 1 May, while 20:00 to 02:00 ends on 2 May.
TEST(PosSaleRules, HandoverTimeFromTheShift)
{
    struct Case {
        const char *start, *end, *expected;
    };
    const Case cases[] = {
        {"20:00:00", "02:00:00", "2024-05-02 02:00:00"}, // past midnight
        {"08:00:00", "08:00:00", "2024-05-02 08:00:00"}, // a whole day
        {"08:00:00", "14:00:00", "2024-05-01 14:00:00"},
        {"14:00:00", "23:59:59", "2024-05-01 23:59:59"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::pos::handoverTime(QDate(2024, 5, 1), QString::fromLatin1(c.start), QString::fromLatin1(c.end)),
                  QString::fromLatin1(c.expected))
            << c.start << "-" << c.end;
}

TEST(PosSaleRules, PriceBySource)
{
    struct Case {
        const char *source;
        double expected;
    };
    // Source "5" takes the second argument, "6" the third, and "7" gives zero. The unlisted "1"
    // and the empty source fall back to the third, so a missing setting still yields a price.
    const Case cases[] = {{"5", 8.5}, {"6", 9.99}, {"7", 0}, {"1", 9.99}, {"", 9.99}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(qv::pos::priceBySource(QString::fromLatin1(c.source), 8.5, 9.99), c.expected) << c.source;
}

TEST(PosSaleRules, DiscountByRule)
{
    struct Case {
        const char *rule, *goods, *member, *whole;
        bool never;
        double expected;
    };
    // The rows pin an order of precedence: the never-discounted flag beats the whole-order
    // discount, which beats the rule. With 0.7 for the whole order, rule "3" gives 0.7, but rule
    // "2" with the flag set gives 1. An empty text means that discount is not set, which is
    // different from a discount of zero.
    const Case cases[] = {
        {"1", "0.8", "0.9", "", false, 1},
        {"2", "0.8", "0.9", "", false, 0.85},   // the fixed discount
        {"3", "0.8", "0.9", "", false, 0.8},    // goods first
        {"3", "", "0.9", "", false, 0.9},       // then the member
        {"3", "", "", "", false, 1},
        {"4", "0.8", "0.9", "", false, 0.9},    // member first
        {"4", "0.8", "", "", false, 0.8},       // then the goods
        {"4", "", "", "", false, 1},
        {"9", "0.8", "0.9", "", false, 1},      // an unknown rule
        {"3", "0.8", "0.9", "0.7", false, 0.7}, // the whole-order discount wins
        {"2", "0.8", "0.9", "0.7", true, 1},    // never-discounted goods keep full price
        {"3", "0.8", "", "", true, 1},
    };
    for (const Case &c : cases) {
        qv::pos::DiscountInputs in;
        in.rule = QString::fromLatin1(c.rule);
        // The same in every case, so 0.85 can appear as a result only where the rule itself picks
        // the fixed discount.
        in.fixed = QStringLiteral("0.85");
        in.goodsDiscount = QString::fromLatin1(c.goods);
        in.memberDiscount = QString::fromLatin1(c.member);
        in.wholeOrder = QString::fromLatin1(c.whole);
        in.neverDiscounted = c.never;
        EXPECT_DOUBLE_EQ(qv::pos::discountByRule(in), c.expected)
            << c.rule << " goods " << c.goods << " member " << c.member << " whole " << c.whole;
    }
}

TEST(PosSaleRules, AmountOfANewLine)
{
    // These formats are shared global settings, so they are set here before any amount is
    // computed. The two decimals of the amount format decide the rounding expected below.
    cur_sz.sl = QStringLiteral("0.##");
    cur_sz.dj = QStringLiteral("0.##");
    cur_sz.je = QStringLiteral("0.00");
    EXPECT_DOUBLE_EQ(qv::docs::lineAmount(qv::currentLogin(), 1, 9.99, 0.95), 9.49); // 9.4905
    EXPECT_DOUBLE_EQ(qv::docs::lineAmount(qv::currentLogin(), 3, 0, 1), 0.0);        // price source "7"
}

TEST(PosSaleRules, FunctionButtonsFillRowsOfUpToFourColumns)
{
    // seven buttons of 100 in 350 pixels: three columns, three rows
    const QList<QPoint> seven = qv::pos::functionButtonPlaces(350, 100, 60, 7);
    // Places start at 1, not 0, and step by the button's width across and its height down. The
    // seventh button has index 6, so column 0 of row 2: x = 1, y = 1 + 2 × 60 = 121.
    const QList<QPoint> expected = {{1, 1}, {101, 1}, {201, 1}, {1, 61}, {101, 61}, {201, 61}, {1, 121}};
    EXPECT_EQ(seven, expected);
    // 1000 / 100 would allow ten columns, which the upper limit cuts to four; 50 / 100 gives none,
    // which the lower limit raises to one.
    EXPECT_EQ(qv::pos::functionButtonColumns(1000, 100), 4); // at most four
    EXPECT_EQ(qv::pos::functionButtonColumns(50, 100), 1);   // at least one
}

TEST(PosSaleRules, PaymentTypeButtons)
{
    auto rows = [](const QStringList &names) {
        QList<ButtonRow> out;
        for (const QString &n : names)
            out << ButtonRow{n, {}, {}};
        return out;
    };
    struct Case {
        QStringList types; // the window's list (all but 减免)
        bool jm;
        int panel;
        QStringList shown;
    };
    // With buttons 100 wide, a panel of 301 has three slots and one of 150 has a single slot. When
    // the types outnumber the slots, 更多收款 keeps the last slot and the types before it give way, as
    // 支票 does in the third case.
    const Case cases[] = {
        // two types without 减免: each but 更多收款
        {{"现金", "更多收款"}, false, 301, {"现金"}},
        // three slots with 减免 enabled: two types, then 更多收款
        {{"现金", "会员卡", "更多收款"}, true, 301, {"现金", "会员卡", "更多收款"}},
        {{"现金", "会员卡", "支票", "更多收款"}, false, 301, {"现金", "会员卡", "更多收款"}},
        // one slot: only 更多收款, or nothing without it
        {{"现金", "会员卡", "更多收款"}, false, 150, {"更多收款"}},
        {{"现金", "会员卡", "支票"}, false, 150, {}},
        // more room than types
        {{"现金", "会员卡", "更多收款"}, false, 1000, {"现金", "会员卡", "更多收款"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::pos::paymentButtonNames(rows(c.types), c.jm, c.panel, 100), c.shown)
            << c.types.join(',').toStdString() << " in " << c.panel;
}

TEST(PosSaleRules, PaymentTypeListsLeavePointsOutWhenTheyCannotPay)
{
    // 退出 is not among the enabled types, yet the payment and recharge lists below must end with
    // it, so building the lists adds it.
    const QList<ButtonRow> enabled = {{"现金", "112", "F1"}, {"减免", "", ""}, {"会员卡", "", ""},
                                      {"积分", "", ""},      {"购物卷", "", ""}, {"支票", "", ""},
                                      {"更多收款", "113", "F2"}};
    auto names = [](const QList<ButtonRow> &list) {
        QStringList out;
        for (const ButtonRow &r : list)
            out << r.name;
        return out;
    };
    const auto with = qv::pos::paymentTypeLists(enabled, false);
    EXPECT_EQ(names(with.payment), (QStringList{"现金", "减免", "会员卡", "积分", "购物卷", "支票", "更多收款", "退出"}));
    // The button list drops 减免 and gets no 退出. The comparison covers order as well as content, so
    // the types must keep the order they were enabled in.
    EXPECT_EQ(names(with.buttons), (QStringList{"现金", "会员卡", "积分", "购物卷", "支票", "更多收款"}));
    EXPECT_EQ(names(with.recharge), (QStringList{"现金", "支票", "更多收款", "退出"}));
    EXPECT_EQ(with.payment.last().kjj, QStringLiteral("27"));
    EXPECT_EQ(with.payment.last().kjjText, QStringLiteral("Esc"));
    const auto without = qv::pos::paymentTypeLists(enabled, true);
    for (const auto *list : {&without.payment, &without.buttons, &without.recharge})
        EXPECT_FALSE(names(*list).contains(QStringLiteral("积分")));
    // The key text goes on a second line in brackets; a type with no key text gets its bare name,
    // without empty brackets.
    EXPECT_EQ(qv::pos::buttonCaption(enabled.first()), QStringLiteral("现金\n[F1]"));
    EXPECT_EQ(qv::pos::buttonCaption(enabled[1]), QStringLiteral("减免"));
}

} // namespace

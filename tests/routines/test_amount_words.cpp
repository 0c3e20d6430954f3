/*
 * Checks two number helpers against tables of expected results: amount_in_words, which spells an
 * amount in capital Chinese numerals, and is_multiple, which tests whole divisibility after
 * rounding to four decimals. Each test walks its table once and streams the inputs into the
 * failure message, so a failing row shows itself.
 */
#include "shell/sp_amount_words.h"
#include "support/harness.h"

#include <cmath>
#include <limits>

namespace {

TEST(AmountInWords, CapitalNumerals)
{
    // One 零 stands for a whole run of skipped digits: 100000001 has seven zeros inside but a
    // single 零, while 101000 has none because its thousands digit follows 万 directly.
    const QList<std::pair<double, QString>> cases = {
        {1234.56, QStringLiteral("壹仟贰佰叁拾肆元伍角陆分")},
        {100, QStringLiteral("壹佰元")},
        {10, QStringLiteral("壹拾元")},
        {100000, QStringLiteral("壹拾万元")},
        {100000000, QStringLiteral("壹亿元")},
        {0.5, QStringLiteral("伍角")},
        {0.05, QStringLiteral("伍分")},
        {0.25, QStringLiteral("贰角伍分")},
        {-12.3, QStringLiteral("负壹拾贰元叁角")},
        {-0.07, QStringLiteral("负柒分")},
        // zeros
        {0, QStringLiteral("零元")},
        {0.004, QStringLiteral("零元")},
        {-0.004, QStringLiteral("零元")},
        {1005, QStringLiteral("壹仟零伍元")},
        {10050, QStringLiteral("壹万零伍拾元")},
        {101000, QStringLiteral("壹拾万壹仟元")},
        {100100, QStringLiteral("壹拾万零壹佰元")},
        {10000001, QStringLiteral("壹仟万零壹元")},
        {100000001, QStringLiteral("壹亿零壹元")},
        {100010000, QStringLiteral("壹亿零壹万元")},
        {100001000, QStringLiteral("壹亿零壹仟元")},
        {200000000000.0, QStringLiteral("贰仟亿元")},
        {1.05, QStringLiteral("壹元零伍分")},
        {1680.32, QStringLiteral("壹仟陆佰捌拾元叁角贰分")},
        {1000.5, QStringLiteral("壹仟元伍角")},
        {999999999999.99, QStringLiteral("玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分")},
        // rounded to the fen as the amount formats show it: halves away from zero
        {0.005, QStringLiteral("壹分")},
        {0.125, QStringLiteral("壹角叁分")},
        {12.345, QStringLiteral("壹拾贰元叁角伍分")},
        {2.675, QStringLiteral("贰元陆角捌分")},
        // out of range: no unit words
        {1e12, QString()},
        {-999999999999.995, QString()}, // rounds to the number limit
        {std::numeric_limits<double>::quiet_NaN(), QString()},
    };
    for (const auto &[amount, words] : cases)
        EXPECT_EQ(amount_in_words(amount), words) << amount;
}

TEST(IsMultiple, WholeMultiplesAtFourDecimals)
{
    struct Case {
        double value, unit;
        bool expected;
    };
    // 1 / 0.00004 is 25000, yet the row expects false: at four decimals the unit becomes 0, and 0
    // has no multiples. 0.3 / 0.1 falls just short of 3 in doubles and must still pass.
    const QList<Case> cases = {
        {6, 2, true},      {7, 2, false},       {6, 0, false},    {0, 2, false},      {0.6, 0.2, true},
        {-6, 2, true},     {6, -2, true},       {0.3, 0.1, true}, {1.0001, 0.0001, true}, {1, 0.00004, false},
        {5, 2.5, true},    {5, 1.5, false},     {2, 6, false},    {1e20, 1, false},   {std::nan(""), 1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(is_multiple(c.value, c.unit), c.expected) << c.value << " / " << c.unit;
}

} // namespace

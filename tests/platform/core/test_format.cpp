/*
 * Checks number formatting by mask, together with the rounding and parsing helpers beside it. Rows
 * of mask, value and expected text go one at a time through a single parameterised body, so a
 * failing row is reported as its own test, and the helpers are called directly in a separate test.
 */
#include "platform/core/format.h"
#include "support/harness.h"

namespace {

struct Case {
    const char *mask;
    double value;
    const char *expected;
};

class FormatFloat : public ::testing::TestWithParam<Case> {};

TEST_P(FormatFloat, MatchesDelphiMasks)
{
    const Case c = GetParam();
    EXPECT_EQ(qv::formatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected))
        << c.mask << " " << c.value;
}

// Halves round away from zero on the decimal as written, not on its binary form: 1.005 is stored
// slightly below that value and must still give 1.01. A result that rounds to zero loses its sign,
// so -0.001 gives 0.00. Semicolons split a mask into positive, negative and zero sections, so -5
// gives (5.00).
INSTANTIATE_TEST_SUITE_P(Masks, FormatFloat,
    ::testing::Values(
        Case{"0.00", 2.345, "2.35"}, Case{"0.00", 1.005, "1.01"}, Case{"0.00", 12.345, "12.35"},
        Case{"0.00", -2.345, "-2.35"}, Case{"0.00", 0, "0.00"}, Case{"0.00", -0.001, "0.00"},
        Case{"0", 2.5, "3"}, Case{"0", -2.5, "-3"}, Case{"0", 1234567, "1234567"},
        Case{"0.##", 2.5, "2.5"}, Case{"0.##", 2, "2"}, Case{"0.##", 2.004, "2"}, Case{"0.##", 0.125, "0.13"},
        Case{"#,##0.00", 1234567.891, "1,234,567.89"}, Case{"#,##0.00", 12.3, "12.30"},
        Case{"#,##0.00", -1234.5, "-1,234.50"}, Case{"#,##0.00", 999.995, "1,000.00"},
        Case{"###,##0.##", 1234.5, "1,234.5"}, Case{"###,##0.##", 0, "0"},
        Case{"0.0000", 3.33333333, "3.3333"}, Case{"0.00", 3 * 1.236 * 0.9, "3.34"},
        Case{"0.00", 2.004 * 3.333, "6.68"}, Case{"#.##", 0.5, ".5"},
        Case{"0.00;(0.00);'零'", -5, "(5.00)"}, Case{"0.00;(0.00);'零'", 0, "零"},
        Case{"'¥'#,##0.00", 1000, "¥1,000.00"}, Case{"0.00", 1e15, "1000000000000000.00"},
        Case{"0.00", 0.1 + 0.2, "0.30"}));

TEST(FormatHelpers, RoundingAndParsing)
{
    EXPECT_DOUBLE_EQ(qv::roundTo(2.345, 2), 2.35);
    EXPECT_DOUBLE_EQ(qv::roundTo(-2.345, 2), -2.35);
    EXPECT_DOUBLE_EQ(qv::roundTo(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(qv::roundByMask(12.345, QStringLiteral("#,##0.00")), 12.35);
    EXPECT_EQ(qv::maskDecimals(QStringLiteral("0.####")), 4);
    EXPECT_EQ(qv::maskDecimals(QStringLiteral("0")), 0);
    EXPECT_EQ(qv::decimalText(2.345, QStringLiteral("#,##0.00")), QStringLiteral("2.35"));
    // The mask sets only the number of decimals here; its thousands separator is not applied, so
    // 12345.5 comes back without a comma.
    EXPECT_EQ(qv::decimalText(12345.5, QStringLiteral("#,##0.##")), QStringLiteral("12345.5"));
    bool ok = false;
    EXPECT_DOUBLE_EQ(qv::parseNumber(QStringLiteral(" 1,234.50 "), &ok), 1234.5);
    EXPECT_TRUE(ok);
    // ok is still true from the parse before, so this also shows that a failed parse clears it.
    qv::parseNumber(QStringLiteral("12a"), &ok);
    EXPECT_FALSE(ok);
    qv::parseNumber(QString(), &ok);
    EXPECT_FALSE(ok);
}

} // namespace

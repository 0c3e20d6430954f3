// The points settings rows as one encode/decode pair: each mc decodes into
// the fields the login loads, and the fields encode back to the mc the
// settings window writes, whole numbers and the money normalised.
#include "login/points_settings.h"
#include "shell/cur_sz.h"

#include <gtest/gtest.h>

namespace {

struct RuleCase {
    const char *mc;      ///< as read
    const char *fields;  ///< k lb je jf xschb posb
    const char *encoded; ///< as written back
};

QString ruleFields(const Tsp_sz &s)
{
    return QStringList{s.jf_kqjfgn_k, s.jf_kqjfgn_lb, s.jf_kqjfgn_je, s.jf_kqjfgn_jf, s.jf_kqjfgn_xschb,
                       s.jf_kqjfgn_posb}
        .join(QLatin1Char(' '));
}
QString paymentFields(const Tsp_sz &s)
{
    return QStringList{s.jf_kyyzf_k, s.jf_kyyzf_jf, s.jf_kyyzf_je, s.jf_kyyzf_xschb, s.jf_kyyzf_posb}.join(
        QLatin1Char(' '));
}

TEST(PointsRows, EarningRule)
{
    const RuleCase cases[] = {
        {"11110;1", "Y 1 10 1 N N", "11110;1"},
        {"3111;5", "Y 3 1 5 N N", "3111;5"},
        {"2011000;30", "Y 2 1000 30 Y N", "2011000;30"},
        {"1100010;2", "Y 1 0010 2 N Y", "11010;2"}, // a step typed 0010 is stored as 10
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.mc);
        Tsp_sz s;
        qv::login::decodePointsRule(s, 1, QString::fromLatin1(c.mc));
        EXPECT_EQ(ruleFields(s), QString::fromLatin1(c.fields));
        EXPECT_EQ(qv::login::encodePointsRule(s), QString::fromLatin1(c.encoded));
    }
    // a row whose sz is not 1 counts as absent: the defaults, every kind excluded
    Tsp_sz s;
    qv::login::decodePointsRule(s, 1, QStringLiteral("11110;1"));
    qv::login::decodePointsRule(s, 0, QStringLiteral("11110;1"));
    EXPECT_EQ(ruleFields(s), "N 0 1 1 Y Y");
}

TEST(PointsRows, PointsPayment)
{
    const RuleCase cases[] = {
        {"111100;1.5", "Y 100 1.5 N N", "111100;1.5"},
        {"1011;1.456", "Y 1 1.456 Y N", "1011;1.46"}, // the money with "0.##"
        {"1100100;2", "Y 0100 2 N Y", "110100;2"},
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.mc);
        Tsp_sz s;
        qv::login::decodePointsPayment(s, 1, QString::fromLatin1(c.mc));
        EXPECT_EQ(paymentFields(s), QString::fromLatin1(c.fields));
        EXPECT_EQ(qv::login::encodePointsPayment(s), QString::fromLatin1(c.encoded));
    }
    Tsp_sz s;
    qv::login::decodePointsPayment(s, 1, QStringLiteral("111100;1.5"));
    qv::login::decodePointsPayment(s, 2, QStringLiteral("111100;1.5"));
    EXPECT_EQ(paymentFields(s), "N 1 1 Y Y");
}

} // namespace

/*
 * Checks how has_right reads a rights string and how password hashing and checking treat ordinary,
 * empty and clear-text input. The rights cases are a table run through one parameterised test; a
 * rights string is a run of entries, each a code, an underscore, a digit and a slash.
 */
#include "platform/core/password.h"
#include "shell/sp_rights.h"
#include "support/harness.h"

namespace {

struct RightCase {
    const char *rights;
    const char *code;
    bool granted;
};

class HasRight : public ::testing::TestWithParam<RightCase> {};

TEST_P(HasRight, Decides)
{
    const RightCase c = GetParam();
    EXPECT_EQ(has_right(QString::fromLatin1(c.rights), QString::fromLatin1(c.code)), c.granted) << c.rights << " / " << c.code;
}

// Digits 2 and 3 grant and 1 does not, so the partly ticked 04a3z_3 counts as held. An absent
// code, an empty code and an entry without its digit are refused.
INSTANTIATE_TEST_SUITE_P(Cases, HasRight,
    ::testing::Values(RightCase{"04a3f1z_2/04a3f1k5z_1/", "04a3f1z", true},
                      RightCase{"04a3f1z_2/04a3f1k5z_1/", "04a3f1k5z", false},
                      RightCase{"04a3f1z_2/04a3f1k5z_1/", "04a3f1k6z", false},
                      RightCase{"04a3z_3/04a3f1z_1/", "04a3z", true},
                      RightCase{"", "04a3f1z", false},
                      RightCase{"04a3f1z_", "04a3f1z", false},
                      RightCase{"04a3f1z_2/", "", false},
                      RightCase{"04a3f1k5z_2/", "04a3f1z", false}));

TEST(Passwords, HashedVerifiedAndEmptyMeansNone)
{
    const QString h = qv::hashPassword(QStringLiteral("密码123"));
    EXPECT_TRUE(h.startsWith(QLatin1String("$argon2id$")));
    EXPECT_NE(h, qv::hashPassword(QStringLiteral("密码123"))); // salted
    EXPECT_TRUE(qv::verifyPassword(h, QStringLiteral("密码123")));
    EXPECT_FALSE(qv::verifyPassword(h, QStringLiteral("密码124")));
    EXPECT_FALSE(qv::verifyPassword(h, QString()));
    // An empty password gives an empty hash, which then accepts only an empty password.
    EXPECT_TRUE(qv::hashPassword(QString()).isEmpty());
    EXPECT_TRUE(qv::verifyPassword(QString(), QString()));
    EXPECT_FALSE(qv::verifyPassword(QString(), QStringLiteral("x")));
    EXPECT_FALSE(qv::verifyPassword(QStringLiteral("plain"), QStringLiteral("plain"))); // never a clear-text match
}

} // namespace

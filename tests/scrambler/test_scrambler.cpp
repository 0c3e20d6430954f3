/*
 * Checks that encrypt and decrypt undo each other for text GBK can hold, and pins the scrambled
 * form. Each GBK byte is XORed with a nine-byte key used cyclically and written as three
 * characters: a '0' and two hex digits. Further tests cover empty text, leftover characters, bad
 * hex and unmappable characters.
 */
#include "scrambler/sp_public_cndj.h"
#include "support/harness.h"

namespace {

// the methods keep no state: any instance serves, as the callers' temporaries do
const Tsp_public_cndj_frm &S()
{
    static const Tsp_public_cndj_frm scrambler;
    return scrambler;
}

TEST(Scrambler, EmptyTextStaysEmpty)
{
    EXPECT_EQ(S().encrypt(QString()), QString());
    EXPECT_EQ(S().decrypt(QString()), QString());
}

TEST(Scrambler, TenAsciiCharactersUseTheKeyCyclically)
{
    const QString plain = QStringLiteral("AAAAAAAAAA");
    const QString s = S().encrypt(plain);
    ASSERT_EQ(s.size(), 30);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(s.at(3 * k), QLatin1Char('0'));
        const int b = s.mid(3 * k + 1, 2).toInt(nullptr, 16);
        EXPECT_EQ(b, 'A' ^ sp_public_cndj_key[k % 9]) << "group " << k;
        // toInt reads either letter case, so upper-case digits need their own check.
        EXPECT_EQ(s.mid(3 * k + 1, 2), s.mid(3 * k + 1, 2).toUpper());
    }
    EXPECT_EQ(s.mid(27, 3), s.mid(0, 3)); // the tenth restarts at key byte 1
    EXPECT_EQ(S().decrypt(s), plain);
}

TEST(Scrambler, ChineseCharacterIsTwoGbkBytes)
{
    const QString s = S().encrypt(QStringLiteral("中"));
    // Two bytes at three characters each give 6.
    EXPECT_EQ(s.size(), 6);
    EXPECT_EQ(S().decrypt(s), QStringLiteral("中"));
    EXPECT_EQ(S().decrypt(S().encrypt(QStringLiteral("密码abc123管理员"))), QStringLiteral("密码abc123管理员"));
}

TEST(Scrambler, TrailingExtraCharactersAreIgnoredAndOutputIsDeterministic)
{
    const QString s = S().encrypt(QStringLiteral("secret"));
    EXPECT_EQ(S().encrypt(QStringLiteral("secret")), s);
    // Six letters give 18 characters; one or two more never complete a group of three.
    EXPECT_EQ(S().decrypt(s + QStringLiteral("0")), QStringLiteral("secret"));
    EXPECT_EQ(S().decrypt(s + QStringLiteral("0F")), QStringLiteral("secret"));
}

TEST(Scrambler, NonHexInputFails)
{
    EXPECT_THROW(S().decrypt(QStringLiteral("0ZZ")), ScrambleError);
    // the first character of a group is not looked at
    EXPECT_NO_THROW(S().decrypt(QStringLiteral("X41")));
}

TEST(Scrambler, UnmappableCharacterBecomesQuestionMarkButStaysDeterministic)
{
    // The four UTF-8 bytes form one code point, a surrogate pair in QString, yet a single question
    // mark comes back.
    const QString emoji = QString::fromUtf8("a\xF0\x9F\x98\x80");
    EXPECT_EQ(S().decrypt(S().encrypt(emoji)), QStringLiteral("a?"));
    EXPECT_EQ(S().encrypt(emoji), S().encrypt(emoji));
}

} // namespace

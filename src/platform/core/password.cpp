#include "platform/core/password.h"

#include <sodium.h>

#include <stdexcept>

namespace qv {

namespace {
void initSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium cannot be initialised");
}
} // namespace

QString hashPassword(const QString &plain)
{
    if (plain.isEmpty())
        return {};
    initSodium();
    const QByteArray utf8 = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // interactive limits: a login should answer at once
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE / 4) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &stored, const QString &plain)
{
    if (stored.isEmpty())
        return plain.isEmpty();
    if (!stored.startsWith(QLatin1String("$argon2")))
        return false;
    initSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray p = plain.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), p.constData(), static_cast<unsigned long long>(p.size())) == 0;
}

} // namespace qv

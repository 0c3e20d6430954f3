/*
 * Converts text between Qt strings and GBK bytes by way of UTF-8, both directions sharing one
 * iconv loop that puts '?' for what it cannot convert and carries on.
 */
#include "platform/core/codecs.h"

#include <iconv.h>

#include <cerrno>

namespace qv {

namespace {
QByteArray run(const char *to, const char *from, const QByteArray &in, bool fromUtf8)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    char buf[512];
    char *src = const_cast<char *>(in.constData());
    size_t left = static_cast<size_t>(in.size());
    while (left > 0) {
        char *dst = buf;
        size_t room = sizeof buf;
        const size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<qsizetype>(dst - buf));
        // E2BIG only means buf is full: src and left have already moved on, so the next pass
        // converts the rest.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out.append('?');
            size_t skip = 1;
            const unsigned char c = static_cast<unsigned char>(*src);
            // The lead byte tells how long the bad character is, so a three-byte one leaves a
            // single '?' rather than three.
            if (fromUtf8)
                skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            else if (c >= 0x81 && left >= 2)
                skip = 2;
            skip = std::min(skip, left);
            src += skip;
            left -= skip;
        }
    }
    iconv_close(cd);
    return out;
}
} // namespace

QByteArray toGbk(const QString &text) { return run("GBK", "UTF-8", text.toUtf8(), true); }
QString fromGbk(const QByteArray &bytes) { return QString::fromUtf8(run("UTF-8", "GBK", bytes, false)); }

} // namespace qv

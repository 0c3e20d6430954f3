/*
 * Text becomes GBK bytes, each byte is XORed with a repeating nine-byte key and written as three
 * characters; decrypting parses the digits, applies the same XOR and converts back to UTF-8. Both
 * directions share one converter and one key, and the key position depends only on the byte's
 * index, so a scrambled text can be read back only from its beginning.
 */
#include "scrambler/sp_public_cndj.h"

#include <iconv.h>

#include <cerrno>
#include <string>

const unsigned char sp_public_cndj_key[9] = {0x5A, 0x17, 0xC3, 0x8E, 0x29, 0xF4, 0x61, 0xB0, 0x3D};

Tsp_public_cndj_frm *sp_public_cndj_frm = nullptr;

namespace {

// Converts with iconv; characters the target cannot hold become '?', as the
// ANSI conversion of the original did.
std::string convert(const char *to, const char *from, const std::string &in, const std::string &replacement)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw ScrambleError("GBK conversion is not available");
    std::string out;
    char buf[256];
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char *dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r == static_cast<size_t>(-1)) {
            // A full buffer is no error: the converted part is already appended and iconv has
            // advanced src and srcLeft, so the loop simply goes on with the rest.
            if (errno == E2BIG)
                continue;
            // EILSEQ / EINVAL: skip one unit of input and put a replacement.
            out += replacement;
            size_t skip = 1;
            if (std::string(from) == "UTF-8") {
                unsigned char c = static_cast<unsigned char>(*src);
                // The lead byte tells the length of the sequence, so one character GBK cannot hold
                // gives one replacement: lead byte 0xE4 skips 3 bytes.
                skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            } else if (static_cast<unsigned char>(*src) >= 0x81 && srcLeft >= 2) {
                skip = 2;
            }
            // A sequence cut off at the end announces more bytes than remain; without this cap the
            // unsigned srcLeft would wrap round and the loop would read past the input.
            skip = std::min(skip, srcLeft);
            src += skip;
            srcLeft -= skip;
        }
    }
    char *dst = buf;
    size_t dstLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    iconv_close(cd);
    return out;
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

} // namespace

QString Tsp_public_cndj_frm::encrypt(const QString &str) const
{
    const std::string bytes = convert("GBK", "UTF-8", str.toStdString(), "?");
    QString out;
    out.reserve(static_cast<int>(bytes.size()) * 3);
    static const char digits[] = "0123456789ABCDEF";
    for (size_t k = 0; k < bytes.size(); ++k) {
        const unsigned char b = static_cast<unsigned char>(bytes[k]) ^ sp_public_cndj_key[k % 9];
        // A result byte of 0x1B is written as 01B.
        out += QLatin1Char('0');
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 0xF]);
    }
    return out;
}

QString Tsp_public_cndj_frm::decrypt(const QString &str) const
{
    // Integer division drops an incomplete tail: 7 characters give 2 groups.
    const int groups = static_cast<int>(str.size()) / 3;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(groups));
    for (int j = 0; j < groups; ++j) {
        const int hi = hexValue(str.at(3 * j + 1));
        const int lo = hexValue(str.at(3 * j + 2));
        if (hi < 0 || lo < 0)
            throw ScrambleError("'" + str.mid(3 * j + 1, 2).toStdString() + "' is not a valid hexadecimal value");
        bytes += static_cast<char>((hi * 16 + lo) ^ sp_public_cndj_key[j % 9]);
    }
    return QString::fromStdString(convert("UTF-8", "GBK", bytes, "?"));
}

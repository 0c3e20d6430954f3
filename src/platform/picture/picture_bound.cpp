#include "platform/picture/picture_bound.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <climits>
#include <atomic>
#include <cmath>

namespace qv {

namespace {

std::atomic<qint64> g_decoded{0};

// Bytes over a random-access device, read through a small window (JPEG
// markers and GIF blocks are walked byte by byte) or in direct pieces (an
// ICO's entries at their offsets). The device's position is given back.
class Bytes {
public:
    explicit Bytes(QIODevice *device) : m_device(device), m_start(device->pos())
    {
        m_size = device->isSequential() ? 0 : qMax<qint64>(0, device->size() - m_start);
    }
    ~Bytes() { m_device->seek(m_start); }
    Bytes(const Bytes &) = delete;
    Bytes &operator=(const Bytes &) = delete;

    qint64 size() const { return m_size; }
    /// The byte at `pos`, -1 past the end.
    int at(qint64 pos)
    {
        if (pos < 0 || pos >= m_size)
            return -1;
        if (pos < m_windowAt || pos >= m_windowAt + m_window.size()) {
            m_windowAt = pos;
            m_window = piece(pos, kWindow);
            if (m_window.isEmpty())
                return -1;
        }
        return quint8(m_window.at(pos - m_windowAt));
    }
    /// Up to `n` bytes at `pos`.
    QByteArray piece(qint64 pos, qint64 n)
    {
        if (pos < 0 || pos >= m_size || n <= 0 || !m_device->seek(m_start + pos))
            return {};
        return m_device->read(qMin(n, m_size - pos));
    }
    /// Big- and little-endian numbers at `pos`; -1 when they pass the end.
    qint64 be16(qint64 pos) { return number(pos, 2, true); }
    qint64 be32(qint64 pos) { return number(pos, 4, true); }
    qint64 le16(qint64 pos) { return number(pos, 2, false); }
    qint64 le32(qint64 pos) { return number(pos, 4, false); }

private:
    static constexpr qint64 kWindow = 16 * 1024;
    qint64 number(qint64 pos, int n, bool bigEndian)
    {
        qint64 v = 0;
        for (int i = 0; i < n; ++i) {
            const int b = at(pos + (bigEndian ? i : n - 1 - i));
            if (b < 0)
                return -1;
            v = v << 8 | b;
        }
        return v;
    }
    QIODevice *m_device;
    qint64 m_start;
    qint64 m_size = 0;
    QByteArray m_window;
    qint64 m_windowAt = 0;
};

// Bytes of `pixels` at `perPixel` bytes each, saturating far past any bound.
qint64 charge(double pixels, double perPixel)
{
    const double v = pixels * perPixel;
    return v >= 4e18 ? qint64(4e18) : qint64(std::ceil(v));
}

double area(qint64 w, qint64 h) { return double(w) * double(h); }

PictureHeader picture(const char *format, qint64 w, qint64 h, qint64 bytes)
{
    PictureHeader p;
    if (w <= 0 || h <= 0 || w > INT_MAX || h > INT_MAX)
        return p;
    p.format = format;
    p.size = QSize(int(w), int(h));
    p.decodeBytes = bytes;
    return p;
}

// --- JPEG --------------------------------------------------------------------------------

// The markers as the decompressor walks them: anything between markers
// skipped, fill bytes skipped, up to the first scan's header.
PictureHeader jpegHeader(Bytes &b)
{
    struct Component {
        int h, v;
    };
    QList<Component> components;
    qint64 w = 0, h = 0;
    bool frame = false, wholeImage = false, scan = false;
    qint64 pos = 2;
    while (!scan) {
        while (b.at(pos) >= 0 && b.at(pos) != 0xFF)
            ++pos; // stray bytes: the decompressor warns and skips them
        while (b.at(pos) == 0xFF)
            ++pos;
        const int marker = b.at(pos++);
        if (marker < 0 || marker == 0xD9 || marker == 0xD8)
            return {}; // ended, or a second start: the decompressor decodes nothing
        if (marker == 0 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length of their own
        const qint64 length = b.be16(pos);
        if (length < 2)
            return {};
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (frame)
                return {}; // a second frame is refused by the decompressor
            frame = true;
            h = b.be16(pos + 3);
            w = b.be16(pos + 5);
            const int n = b.at(pos + 7);
            if (w <= 0 || h <= 0 || n <= 0 || n > 10 || length < 8 + 3 * n)
                return {};
            for (int i = 0; i < n; ++i) {
                const int hv = b.at(pos + 8 + 3 * i + 1);
                const Component c{hv >> 4, hv & 15};
                if (hv < 0 || c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4)
                    return {};
                components.append(c);
            }
            // progressive, lossless and hierarchical frames keep the whole image
            const int kind = marker & 0x0F;
            wholeImage = kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 7 || kind == 0x0A ||
                         kind == 0x0B || kind == 0x0D || kind == 0x0E || kind == 0x0F;
        } else if (marker == 0xDA) {
            if (!frame)
                return {};
            const int inScan = b.at(pos + 2);
            if (inScan < 0)
                return {};
            // a first scan without every component: the other scans follow, the whole image is kept
            if (inScan < components.size())
                wholeImage = true;
            scan = true;
        }
        pos += length;
        if (pos >= b.size() && !scan)
            break;
    }
    if (!frame)
        return {};
    if (!scan)
        wholeImage = true; // not seen: charged as the worst
    // the output at 4 bytes a pixel
    qint64 bytes = charge(area(w, h), 4);
    if (wholeImage) {
        int hmax = 1, vmax = 1;
        for (const Component &c : components)
            hmax = std::max(hmax, c.h), vmax = std::max(vmax, c.v);
        for (const Component &c : components) {
            auto blocks = [](qint64 size, int factor, int most) {
                const qint64 n = (size * factor + 8 * most - 1) / (8 * most);
                return (n + factor - 1) / factor * factor; // whole sampling units
            };
            bytes += charge(area(blocks(w, c.h, hmax), blocks(h, c.v, vmax)), 64 * 2);
        }
    }
    PictureHeader p = picture("jpeg", w, h, bytes);
    p.progressive = wholeImage;
    return p;
}

// --- PNG ---------------------------------------------------------------------------------

const QByteArray kPngSignature("\x89PNG\r\n\x1A\n", 8);

PictureHeader pngHeader(Bytes &b, qint64 at)
{
    if (b.piece(at + 12, 4) != "IHDR")
        return {};
    const qint64 w = b.be32(at + 16), h = b.be32(at + 20);
    const int depth = b.at(at + 24);
    if (depth < 0)
        return {};
    // 16-bit samples decode to 64-bit pixels; the scaled read's copy is as wide
    const double perPixel = depth == 16 ? 8 : 4;
    return picture("png", w, h, charge(area(w, h), 2 * perPixel));
}

// --- GIF ---------------------------------------------------------------------------------

PictureHeader gifHeader(Bytes &b)
{
    qint64 w = b.le16(6), h = b.le16(8);
    const int flags = b.at(10);
    if (w < 0 || h < 0 || flags < 0)
        return {};
    qint64 pos = 13 + ((flags & 0x80) ? 3 * (qint64(2) << (flags & 7)) : 0);
    // extensions up to the first image, whose place may widen the screen
    for (;;) {
        const int block = b.at(pos);
        if (block == 0x21) {
            pos += 2;
            for (int n = b.at(pos); n > 0; n = b.at(pos))
                pos += 1 + n;
            if (b.at(pos) < 0)
                break;
            ++pos;
            continue;
        }
        if (block == 0x2C) {
            const qint64 left = b.le16(pos + 1), top = b.le16(pos + 3), iw = b.le16(pos + 5), ih = b.le16(pos + 7);
            if (left >= 0 && top >= 0 && iw >= 0 && ih >= 0) {
                w = std::max(w, left + iw);
                h = std::max(h, top + ih);
            }
        }
        break;
    }
    // the screen as 32-bit pixels, and the copy a scaled read makes
    return picture("gif", w, h, charge(area(w, h), 8));
}

// --- BMP, ICO / CUR ----------------------------------------------------------------------

// Bytes a pixel of a bitmap of `bits` a pixel, with the 32-bit copy of a scaled read.
double bitmapPerPixel(qint64 bits) { return (bits > 0 && bits <= 8 ? 1 : 4) + 4; }

qint64 signedLe32(qint64 v) { return v >= 0x80000000LL ? v - 0x100000000LL : v; }

PictureHeader bmpHeader(Bytes &b)
{
    const qint64 info = b.le32(14);
    qint64 w, h, bits;
    if (info == 12) {
        w = b.le16(18), h = b.le16(20), bits = b.le16(24);
    } else if (info >= 16) {
        w = signedLe32(b.le32(18)), h = std::abs(signedLe32(b.le32(22))), bits = b.le16(28);
    } else {
        return {};
    }
    return picture("bmp", w, h, charge(area(w, h), bitmapPerPixel(bits)));
}

PictureHeader icoHeader(Bytes &b, const char *format)
{
    const qint64 count = b.le16(4);
    if (count <= 0)
        return {};
    qint64 w = 0, h = 0, bytes = 0;
    for (qint64 i = 0; i < count; ++i) {
        const QByteArray entry = b.piece(6 + 16 * i, 16);
        if (entry.size() < 16)
            return {};
        auto le = [&entry](int at, int n) {
            qint64 v = 0;
            for (int k = n - 1; k >= 0; --k)
                v = v << 8 | quint8(entry.at(at + k));
            return v;
        };
        const qint64 offset = le(12, 4);
        qint64 ew = quint8(entry.at(0)) ? quint8(entry.at(0)) : 256;
        qint64 eh = quint8(entry.at(1)) ? quint8(entry.at(1)) : 256;
        qint64 eb;
        if (b.piece(offset, 8) == kPngSignature) {
            const PictureHeader png = pngHeader(b, offset);
            if (!png.isPicture())
                return {};
            ew = std::max<qint64>(ew, png.size.width());
            eh = std::max<qint64>(eh, png.size.height());
            eb = png.decodeBytes;
        } else {
            // the entry's bitmap header: its height counts the mask too
            const qint64 hw = signedLe32(b.le32(offset + 4)), hh = std::abs(signedLe32(b.le32(offset + 8))) / 2;
            ew = std::max(ew, hw);
            eh = std::max(eh, hh);
            eb = charge(area(ew, eh), bitmapPerPixel(32)); // decoded with its alpha
        }
        w = std::max(w, ew);
        h = std::max(h, eh);
        bytes = std::max(bytes, eb);
    }
    return picture(format, w, h, bytes);
}

// --- any other format the image reader reads ---------------------------------------------

bool parsedHere(const QByteArray &format)
{
    return format == "jpeg" || format == "jpg" || format == "png" || format == "gif" || format == "bmp" ||
           format == "dib" || format == "ico" || format == "cur";
}

PictureHeader otherHeader(QIODevice *device)
{
    const qint64 start = device->pos();
    QImageReader reader(device);
    PictureHeader p;
    if (reader.canRead()) {
        const QByteArray format = reader.format().toLower();
        // a format read here by its header and not recognised there is no
        // picture: the reader's own idea of its size is not taken for it
        if (!parsedHere(format)) {
            const QSize size = reader.size();
            const QImage::Format f = reader.imageFormat();
            const double perPixel = f == QImage::Format_Invalid ? 8 : QImage::toPixelFormat(f).bitsPerPixel() / 8.0;
            p = picture(format.constData(), size.width(), size.height(),
                        charge(area(size.width(), size.height()), perPixel + std::max(4.0, perPixel)));
        }
    }
    device->seek(start);
    return p;
}

// The allocation limit of the image reader, raised from its default to the
// bound: what passes the header's check is never refused by the reader.
void allowTheBound()
{
    static const bool once = [] {
        QImageReader::setAllocationLimit(int(kMaxPictureDecodeBytes >> 20));
        return true;
    }();
    (void)once;
}

} // namespace

PictureHeader readPictureHeader(QIODevice *device)
{
    if (!device || !device->isOpen() || device->isSequential())
        return {};
    {
        Bytes b(device);
        const QByteArray head = b.piece(0, 8);
        if (head.startsWith("\xFF\xD8"))
            return jpegHeader(b);
        if (head == kPngSignature)
            return pngHeader(b, 0);
        if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
            return gifHeader(b);
        if (head.startsWith("BM"))
            return bmpHeader(b);
        if (head.size() >= 6 && head.startsWith(QByteArray("\0\0", 2)) && (head.at(2) == 1 || head.at(2) == 2) &&
            head.at(3) == 0)
            return icoHeader(b, head.at(2) == 1 ? "ico" : "cur");
    }
    return otherHeader(device);
}

PictureHeader readPictureHeader(const QByteArray &bytes)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    return readPictureHeader(&buf);
}

QImage decodePictureWithin(QIODevice *device, const QSize &bound, PictureHeader *header)
{
    const PictureHeader h = readPictureHeader(device);
    if (header)
        *header = h;
    if (!h.withinBound())
        return {};
    allowTheBound();
    // the reader of the format charged, and no other
    QImageReader reader(device, h.format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || area(size.width(), size.height()) > area(h.size.width(), h.size.height()))
        return {};
    // the reader scales while it decodes (JPEG: in the decompressor), so a
    // large picture never stands in memory at its own size
    if (bound.isValid() && (size.width() > bound.width() || size.height() > bound.height()))
        reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    ++g_decoded;
    return reader.read();
}

QImage decodePictureWithin(const QByteArray &bytes, const QSize &bound, PictureHeader *header)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    return decodePictureWithin(&buf, bound, header);
}

QImage decodePictureFileWithin(const QString &file, const QSize &bound, PictureHeader *header)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (header)
            *header = {};
        return {};
    }
    return decodePictureWithin(&f, bound, header);
}

qint64 picturesDecodedWithin() { return g_decoded.load(); }

} // namespace qv

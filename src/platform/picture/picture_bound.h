#pragma once
// The bound on what decoding a picture may hold, read from the picture's
// header before anything is decoded, and the one decode that keeps it.
//
// A picture's bytes are small; what its decoder holds is not: a header of a
// few bytes may declare 30 000 × 30 000 pixels, and a progressive JPEG's
// decoder keeps every coefficient of the whole image (2 bytes a sample, at
// the components' sampling) whatever size it is asked to scale to, while the
// image library's allocation limit looks only at the scaled result. So every
// picture the program did not draw itself goes through decodePictureWithin:
// its header is read (JPEG frame and first scan, PNG IHDR, GIF screen and
// first image descriptor, BMP info header, ICO/CUR directory with each
// entry's own header; any other format the image library reads, by its
// reported size and pixel format), the bytes decoding would hold at the
// picture's own size are charged (pictureDecodeBytes) and past
// kMaxPictureDecodeBytes nothing is decoded.
//
// What is charged, at the picture's own size (a scaled decode holds no more):
//  - JPEG: the output, 4 bytes a pixel; and, when the decoder keeps the whole
//    image (progressive, lossless or hierarchical frames, or a sequential
//    frame whose first scan does not hold every component), 2 bytes for each
//    coefficient of every component at its sampling (whole 8 × 8 blocks, the
//    rows and columns rounded up to the component's sampling factor).
//  - PNG: 4 bytes a pixel (8 for 16-bit samples) decoded, and the 32-bit
//    (64-bit) copy a scaled read makes;
//  - GIF: the screen, widened to the first image, as 32-bit pixels, and the
//    copy a scaled read makes;
//  - BMP and ICO/CUR entries: 1 byte a pixel up to 8 bits a pixel, else 4,
//    and the 32-bit copy of a scaled read; an ICO's PNG entry as a PNG;
//  - any other format: its pixel format's bytes and the copy.
#include <QByteArray>
#include <QImage>
#include <QSize>

class QIODevice;

namespace qv {

/// The most a picture's decode may hold (512 MiB): a 108-megapixel baseline
/// JPEG (12 000 × 9 000, 412 MB at 4 bytes a pixel) and a 50-megapixel
/// progressive one (8 192 × 6 144, 336 MB at 4:2:0, 480 MB at 4:4:4) pass
/// (MB here and in the messages: 2^20 bytes).
inline constexpr qint64 kMaxPictureDecodeBytes = qint64(512) << 20;

/// What a picture's header declares.
struct PictureHeader {
    QByteArray format; ///< the image reader's name of its format ("jpeg", "png", …); empty: no picture
    QSize size;        ///< its size in pixels
    qint64 decodeBytes = 0; ///< what decoding it holds at most (see the file's comment)
    bool progressive = false; ///< a JPEG whose decoder keeps the whole image

    bool isPicture() const { return !format.isEmpty() && size.isValid() && !size.isEmpty(); }
    /// A picture whose decode stays within kMaxPictureDecodeBytes.
    bool withinBound() const { return isPicture() && decodeBytes <= kMaxPictureDecodeBytes; }
    /// A picture whose decode would hold more than kMaxPictureDecodeBytes.
    bool pastBound() const { return isPicture() && decodeBytes > kMaxPictureDecodeBytes; }
};

/// Reads the header of the picture at `device`'s position (a random-access
/// device: a buffer or a file; its position is kept). Costs reading the
/// header's bytes only (a GIF's extensions before its first image are
/// skipped block by block; an ICO's entries each read at their offset).
PictureHeader readPictureHeader(QIODevice *device);
PictureHeader readPictureHeader(const QByteArray &bytes);

/// Decodes the picture no larger than `bound` (a larger one in proportion;
/// its own size when `bound` is invalid) when its header is within the
/// bound; a null image when it is no picture or past the bound (`header`,
/// when given, receives the header read, to tell which).
QImage decodePictureWithin(QIODevice *device, const QSize &bound = {}, PictureHeader *header = nullptr);
QImage decodePictureWithin(const QByteArray &bytes, const QSize &bound = {}, PictureHeader *header = nullptr);
QImage decodePictureFileWithin(const QString &file, const QSize &bound = {}, PictureHeader *header = nullptr);

/// Pictures decoded so far in this process (the refused ones are not).
qint64 picturesDecodedWithin();

} // namespace qv

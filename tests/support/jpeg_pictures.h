#pragma once
// Pictures made in a test or benchmark: a QImage encoded as JPEG in memory.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace qvtest {

/// `img` as a JPEG, progressive or baseline, at `quality` (-1: the encoder's
/// default); empty when the encoder failed.
inline QByteArray encodeJpeg(const QImage &img, bool progressive, int quality = -1)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(img))
        return {};
    return out;
}

} // namespace qvtest

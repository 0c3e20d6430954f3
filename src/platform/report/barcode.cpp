/*
 * Turns report text into a barcode image through zxing-cpp. The content is first checked against
 * the chosen symbology, so common mistakes get a message of their own; the writer's module matrix
 * is then copied into an 8-bit grey image. What the writer itself rejects arrives as an exception
 * and ends in the same null image and message.
 */
#include "platform/report/barcode.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>

namespace qv {

QImage encodeBarcode(BarcodeKind kind, const QString &content, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    if (content.isEmpty())
        return fail(QStringLiteral("条码内容为空"));
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::Code128;
    switch (kind) {
    case BarcodeKind::Ean13:
        format = ZXing::BarcodeFormat::EAN13;
        // isDigit() also accepts digits of other scripts, such as U+0663, so the upper limit keeps
        // only 0 to 9.
        for (QChar c : content)
            if (!c.isDigit() || c.unicode() > '9')
                return fail(QStringLiteral("EAN-13条码只能是数字"));
        if (content.size() != 12 && content.size() != 13)
            return fail(QStringLiteral("EAN-13条码应为12或13位数字"));
        break;
    case BarcodeKind::Code128:
        format = ZXing::BarcodeFormat::Code128;
        for (QChar c : content)
            if (c.unicode() > 127)
                return fail(QStringLiteral("Code128条码只能是ASCII字符"));
        break;
    case BarcodeKind::QrCode:
        format = ZXing::BarcodeFormat::QRCode;
        break;
    }
    try {
        ZXing::MultiFormatWriter writer(format);
        writer.setMargin(0);
        if (kind == BarcodeKind::QrCode)
            writer.setEncoding(ZXing::CharacterSet::UTF8);
        const bool linear = kind != BarcodeKind::QrCode;
        // The size asked for is a minimum that the writer raises to the symbol's own, so EAN-13
        // gives 95 modules across.
        const ZXing::BitMatrix bits = writer.encode(content.toStdWString(), linear ? 1 : 0, linear ? 1 : 0);
        const int w = bits.width();
        // Rows of a linear symbol are all alike; one is enough.
        const int h = linear ? 1 : bits.height();
        if (w <= 0 || h <= 0)
            return fail(QStringLiteral("条码不能生成"));
        QImage img(w, h, QImage::Format_Grayscale8);
        for (int y = 0; y < h; ++y) {
            uchar *line = img.scanLine(y);
            for (int x = 0; x < w; ++x)
                line[x] = bits.get(x, y) ? 0 : 255;
        }
        return img;
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

} // namespace qv

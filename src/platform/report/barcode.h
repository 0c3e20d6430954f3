#pragma once
// Barcode symbols for report objects, made with zxing-cpp.
#include "platform/report/report_template.h"

#include <QImage>
#include <QString>

namespace qv {

/// The symbol of `content`: one pixel per module (black = bar), no quiet zone.
/// EAN-13 takes 12 digits (the check digit is added) or 13 with a correct
/// check digit. A null image, with *error set, when the content cannot be
/// encoded in that symbology.
QImage encodeBarcode(BarcodeKind kind, const QString &content, QString *error = nullptr);

/// True for codes drawn with square modules (QR).
inline bool isMatrixCode(BarcodeKind kind) { return kind == BarcodeKind::QrCode; }

} // namespace qv

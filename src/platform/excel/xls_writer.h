#pragma once
// qv::writeXls — one worksheet written as an Excel 97-2003 workbook (.xls:
// BIFF8 records in a compound file), for programs that read only that format
// (a stocktaking scanner's loader). Text and number cells only, no styles:
// every other export writes .xlsx through XlsxWriter.
//
//   QList<QVariantList> rows{{"商品编号", "库存数量"}, {"G1", 12.0}};
//   QString error;
//   if (!qv::writeXls(path, rows, &error)) qv::showInfo(error);
#include <QList>
#include <QString>
#include <QVariant>

namespace qv {

/// Writes `rows` (row 0 is the sheet's row 1) into one worksheet named
/// `sheetName`: a number (double, int, …) as a number cell, a null or
/// invalid value as no cell, anything else as its text (cut to the 255
/// characters a BIFF8 text cell holds). An existing file is replaced. False
/// with *error set when the rows pass the format's 65536 rows or 256
/// columns or the file cannot be written.
bool writeXls(const QString &path, const QList<QVariantList> &rows, QString *error,
              const QString &sheetName = QStringLiteral("Sheet1"));

} // namespace qv

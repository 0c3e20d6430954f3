#pragma once
// Excel 95–2003 workbooks (.xls: BIFF5/BIFF8 records in a compound file).
// Read by our own code rather than FreeXL: FreeXL 1.0 crashes on damaged
// files and leaves out formula results, booleans and error values. Every
// offset, length and index is checked against the data it points into.
#include "platform/excel/workbook_reader.h"

namespace qv::xlread {

/// Opens a compound file: an .xls workbook, or refuses an encrypted Office
/// package. Null with *reason on failure; `stop` is asked as it reads.
std::unique_ptr<WorkbookSource> openXls(const QString &path, QString *reason, ReadStop stop = {});

} // namespace qv::xlread

#pragma once
// Office Open XML workbooks (.xlsx): a zip of XML parts, unpacked with zlib
// and read with QXmlStreamReader.
#include "platform/excel/workbook_reader.h"

namespace qv::xlread {

/// Opens the package and reads its workbook, relationships, shared strings and
/// styles; worksheets are read on demand. Null with *reason on failure;
/// `stop` is asked as it reads.
std::unique_ptr<WorkbookSource> openXlsx(const QString &path, QString *reason, ReadStop stop = {});

} // namespace qv::xlread

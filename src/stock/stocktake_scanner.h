#pragma once
// The files of a stocktaking scanner (盘点枪): the counted goods it delivers
// (a delimited text file or a workbook) read into a stocktake's lines, and
// the goods list with book quantities written for loading into it. Both
// files are described by settings rows of sp_kdszb, one set per account set:
// the file's name, format, folder, delimiter, header flag and a numbered row
// per column ("…wgl0001" …). The settings windows and the edit window's
// scanner menu (sp_sppdgladd_cpdqdrsz, sp_sppdgladd_dcdpdq) use these.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv {
class Dataset;
}

namespace qv::stock {

inline const QString kScannerExcel = QStringLiteral("Microsoft Excel(*.xls)");
inline const QString kScannerText = QStringLiteral("文本文件(*.txt)");
/// The delimiter box's items: comma, semicolon, TAB.
QStringList scannerDelimiterItems();

enum class ScannerFile {
    Import, ///< the scanner's counts, read into the lines ("sppdgladd_cpdqdrsz_")
    Export, ///< the goods list written for the scanner ("sppdgladd_")
};

/// One row of a file's column grid.
struct ScannerColumn {
    QString lbh;           ///< field code: spbh, sptxm, dj, pdsl, … or an attribute's zdbh
    QString lmc;           ///< the field's title
    int column = 0;        ///< import: the file's column (from 1); 0 none, the import derives the value
    QString lbm;           ///< export: the alias written as the column's header
    int width = 0;         ///< export: width in characters; 0 as long as the value
    bool exported = false; ///< export: the column is written
};

struct ScannerSettings {
    QString wjmc;         ///< file name without extension
    QString wjgs;         ///< format: kScannerExcel or kScannerText
    QString wjlj;         ///< folder
    QString lfgf;         ///< the delimiter box's text
    bool header = true;   ///< import: the first line is a header; export: write a header of aliases
    bool trailing = true; ///< export: every line ends with the delimiter
    QList<ScannerColumn> columns;
};

/// The key prefix of a file's settings.
QString scannerPrefix(ScannerFile file);
/// The columns a file knows, unmapped (import) or unticked with width 0 and
/// the title as alias (export), in the grid's default order: the fixed
/// fields, then the attributes of the login's definitions the file offers.
QList<ScannerColumn> scannerDefaultColumns(ScannerFile file);
/// The settings as saved: the fixed rows, the numbered column rows in key
/// order (an attribute no longer defined left out), then the known columns
/// still missing. Throws qv::DbError.
ScannerSettings loadScannerSettings(QSqlDatabase db, ScannerFile file);
/// Writes the fixed keys of `s` in their order inside the caller's
/// transaction (a row back at its default deleted). Throws qv::DbError.
void saveScannerOptions(QSqlDatabase db, ScannerFile file, const ScannerSettings &s);
/// Replaces the column rows of `s` inside the caller's transaction,
/// numbered from 0001 in grid order. Throws qv::DbError.
void saveScannerColumns(QSqlDatabase db, ScannerFile file, const ScannerSettings &s);
/// 恢复初始: deletes the file's own rows; the export's reset keeps the
/// import's rows, whose keys continue its prefix. Throws qv::DbError.
void resetScannerSettings(QSqlDatabase db, ScannerFile file);

/// The folder without trailing "/" and "\".
QString trimFolder(const QString &folder);
/// The delimiter a box text stands for: "逗号(,)" a comma, "分号(;)" a
/// semicolon, the 制表符 item a TAB, any other text itself.
QString scannerDelimiter(const QString &box);
/// The fields of one line: split at every occurrence of the delimiter, no
/// quoting; adjacent delimiters give an empty field, a trailing one adds no
/// field, an empty line has none.
QStringList splitScannerLine(const QString &line, const QString &delimiter);
/// The file of the settings: the folder, the name and ".xls" or ".txt".
QString scannerFilePath(const ScannerSettings &s);

/// The longest line of a scanner's text file, in characters: a record is a
/// code, a count and a few attributes. A longer line refuses the file with
/// scannerLineTooLong before anything is read into the lines; the file is
/// read a line at a time, so no file costs more memory than such a line.
inline constexpr int kScannerLineMaxChars = 1000;
/// "文本的第N行:超过1000个字符,不能导入!"
QString scannerLineTooLong(int line);
/// The most lines a scanner's text file may hold (as many as a worksheet
/// has rows): a file of more is refused with scannerTooManyLines while its
/// lines are counted, before anything is read into the lines.
inline constexpr int kScannerMaxLines = 1048576;
/// The steps of the bar while the lines are counted (it follows the file's
/// position); the reading that follows has one a line.
inline constexpr int kScannerCountSteps = 1000;
/// "文本文件超过1048576行,不能导入,请把数据分成几个较小的文件再导入!"
QString scannerTooManyLines();

/// The outcome of a run: the message to show (empty: none) and the records
/// the import took (the export: rows written).
struct ScannerRun {
    QString message;
    int count = 0;
    /// pd_dr only: the file was read to its end, so the lines it added stay;
    /// false when the run was refused, failed or stopped.
    bool completed = false;
};

/// Progress of a run: `start` with the number of steps once known, `step`
/// after each; a step answering false stops the run.
struct ScannerProgress {
    std::function<void(int maximum)> start;
    std::function<bool()> step;
};

/// Reads the scanner's file of the import settings `s` into `lines` (a
/// stocktake's lines dataset). Each record whose goods number is found
/// appends one line after those the lines hold, which stay as they were:
/// two records of one goods give two lines (the save refuses the second).
/// A line has the record's barcode and warehouse-kept attribute values
/// (those of its extra barcode where not in the record), the price from the
/// file or by `priceSource` ("1" … "8", "8" by cur_sz.spcbjsfs and the
/// stock row), the book figures of warehouse `ckbh`'s stock row matching
/// them and the figures computed from them. A failure or a stop after
/// reading began puts the lines back as they were (docs::LinesRun). The text format's
/// message counts the lines appended; a line longer than
/// kScannerLineMaxChars refuses the file before any line is added. Database errors before reading
/// propagate.
ScannerRun pd_dr(QSqlDatabase db, const ScannerSettings &s, qv::Dataset *lines, const QString &ckbh,
                 const QString &priceSource, const ScannerProgress &progress = {});

/// Writes the goods list of the export settings `s`: one record per goods
/// and extra barcode (the goods' own barcode when it has none) with the
/// book quantity of warehouse `ckbh`'s stock row matching the barcode's
/// attribute values, the ticked columns in grid order, distinct records.
/// The query's errors propagate before the file is touched.
ScannerRun pd_dc(QSqlDatabase db, const ScannerSettings &s, const QString &ckbh, const QString &priceSource,
                 const ScannerProgress &progress = {});

} // namespace qv::stock

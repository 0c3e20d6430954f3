#pragma once
// Reading Excel workbooks (.xls and .xlsx) for the imports.
//
//   QString error;
//   const qv::Workbook book = qv::Workbook::open(path, &error);
//   const qv::Sheet sheet = book.sheet(0, &error);
//   if (sheet.isNull()) { qv::showInfo(error); return; }
//   for (int row = 1; row < sheet.rowCount(); ++row) ... sheet.cellText(row, col)
//
// Rows and columns count from 0: row 0 is the sheet's row 1 (the title row of
// an import), so the row number an operator sees is row + 1. Counts run to the
// last row and column that hold a value.
#include <QDate>
#include <QFile>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qv {

namespace xlread {
struct SheetData;
class WorkbookSource;
} // namespace xlread

/// Asked on the reading thread between rows (and every few thousand items of
/// the other long loops: shared strings, sectors, the unpacking of a part):
/// true ends the read at once, and open() or sheet() fail with
/// xlread::reasonStopped(), everything read so far let go. Set from another
/// thread, it reads an atomic flag (the progress window's 中断).
using ReadStop = std::function<bool()>;

/// One worksheet, read completely into memory. Cheap to copy.
class Sheet {
public:
    Sheet() = default;
    bool isNull() const { return !m_d; }
    QString name() const;
    int rowCount() const;
    int columnCount() const;
    /// The value as text, as the operator sees it: numbers in general format
    /// with up to 15 significant digits and no trailing ".0" (12 -> "12",
    /// 2.5 -> "2.5"), dates "yyyy-MM-dd", times "HH:mm:ss", date and time
    /// "yyyy-MM-dd HH:mm:ss", booleans "TRUE"/"FALSE", error values as shown
    /// ("#DIV/0!"), formulas by their last calculated value. Empty or outside
    /// the sheet: "".
    QString cellText(int row, int col) const;
    /// The value: double, QString, bool, QDate, QTime or QDateTime (the time
    /// as entered, in Qt::UTC so no time zone shifts it); an invalid QVariant
    /// for an empty cell.
    QVariant cellValue(int row, int col) const;
    /// The first row at or after `row` that holds a value; rowCount() when
    /// none does. With usedColumns() a walk over the cells that hold values
    /// costs what they are, however far apart they sit on the sheet.
    int nextUsedRow(int row) const;
    /// The columns of a row that hold a value, left to right.
    std::vector<int> usedColumns(int row) const;
    /// The extent of the cells that hold a value, as a spreadsheet's used
    /// range counts it: rows from the first such row to the last, columns
    /// from the leftmost such column to the rightmost (0 × 0 when none). A
    /// sheet whose one value sits far from A1 is one row by one column.
    int usedRowCount() const;
    int usedColumnCount() const;

private:
    friend class Workbook;
    explicit Sheet(std::shared_ptr<const xlread::SheetData> d) : m_d(std::move(d)) {}
    std::shared_ptr<const xlread::SheetData> m_d;
};

/// An open workbook. Worksheets are read on first use and kept; copies share
/// them. For one thread at a time.
class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook &) = default;
    Workbook &operator=(const Workbook &) = default;
    Workbook(Workbook &&) noexcept = default;
    Workbook &operator=(Workbook &&) noexcept = default;

    /// Opens a ".xls" (BIFF) or ".xlsx" (Office Open XML) file; the extension
    /// must be one of these, and a workbook saved under the other one still
    /// opens. On failure returns a closed workbook and sets *error to an
    /// operator message beginning "无法打开Excel文件:". `stop` is asked
    /// while the workbook is read, here and in sheet().
    static Workbook open(const QString &path, QString *error, ReadStop stop = {});

    bool isOpen() const { return bool(m_d); }
    /// Names of the worksheets in tab order (chart sheets are not counted).
    QStringList sheetNames() const;
    int sheetCount() const { return int(sheetNames().size()); }
    /// The worksheet at an index (0 = the first); null with *error set when it
    /// is missing or cannot be read.
    Sheet sheet(int index, QString *error = nullptr) const;

private:
    struct Data;
    std::shared_ptr<Data> m_d;
};

// ---------------------------------------------------------------------------
// Shared by the two file-format back ends (xls_reader.cpp, xlsx_reader.cpp).
namespace xlread {

/// Reasons shown after "无法打开Excel文件:".
inline constexpr char16_t kErrorPrefix[] = u"无法打开Excel文件:";
QString errorText(const QString &reason);
QString reasonDamaged();   // "文件已损坏或不是Excel文件"
QString reasonPassword();  // the file is encrypted with a password
QString reasonTooLarge();    // past kMaxHeldBytes
QString reasonUnpacksTooFar(); // a part past kMaxUnpackRatio times the file
QString reasonTooManyRows(); // past kMaxRows
QString reasonTextTooLong(); // a text past kMaxCellChars
QString reasonNoSheet();
QString reasonStopped();   // the ReadStop asked for the read to end

/// What the reader of one workbook may hold at once: the file's bytes, the
/// part unpacked from an .xlsx package or the workbook stream copied out of
/// an .xls, and every value and text kept from them (counted by what they
/// take in memory). What passes through and is let go (a part once read)
/// counts no more. A goods sheet of 200 000 rows and 22 columns reads within
/// it; past it the workbook is refused.
inline constexpr qint64 kMaxHeldBytes = qint64(512) << 20;
/// How far a part of an .xlsx package may unpack beyond the file itself: a
/// real workbook's sheet unpacks to a few dozen times the file, a crafted one
/// to a thousand. A part up to kFreeUnpackBytes unpacks whatever the file's
/// size, so a small sheet of repeated values still reads.
inline constexpr qint64 kMaxUnpackRatio = 200;
inline constexpr qint64 kFreeUnpackBytes = qint64(16) << 20;
/// The format's own limits: rows of a sheet, characters of a cell's text.
inline constexpr qint64 kMaxRows = 1048576;
inline constexpr qsizetype kMaxCellChars = 32767;
/// What the XML scanner keeps of one place in a part: elements open at once
/// and attributes of one tag. Real parts stay far below both (a dozen levels,
/// a few dozen namespace declarations on a root); past them the part is
/// damaged.
inline constexpr qsizetype kMaxXmlDepth = 256;
inline constexpr qsizetype kMaxXmlAttributes = 1024;

/// Thrown by a reader past a limit; Workbook::open() and sheet() turn it into
/// their error ("无法打开Excel文件:" and the reason).
struct LimitExceeded {
    QString reason;
};
[[noreturn]] void refuse(const QString &reason);

/// What one workbook's reader holds (kMaxHeldBytes), taken as it is read and
/// given back as it lets go. Everything the reader holds is spent before it
/// is allocated (a vector's growth: the new block while the old one still
/// lives), so the budget is never passed, not even for a moment. It also
/// carries the read's ReadStop.
class ReadBudget {
public:
    /// Counts bytes taken; past the bound refuses the workbook.
    void spend(qint64 bytes);
    /// Gives back bytes counted before.
    void release(qint64 bytes) { m_spent -= std::min(bytes, m_spent); }
    /// What a text kept in a list takes: the list's entry (and its spare
    /// room), the text's header and characters.
    static qint64 textCost(qsizetype chars) { return qint64(2 * sizeof(QString)) + 32 + 2 * qint64(chars); }
    /// A text kept (a cell's, a shared string): past kMaxCellChars refuses the
    /// workbook; otherwise spends textCost().
    void keepText(qsizetype chars);
    qint64 spent() const { return m_spent; }

    void setStop(ReadStop stop) { m_stop = std::move(stop); }
    /// Between rows: ends the read (reasonStopped()) once the stop is asked for.
    void checkStop()
    {
        if (m_stop && m_stop())
            refuse(reasonStopped());
    }
    /// In a loop over many small items: asks the stop every few thousand calls.
    void tick()
    {
        if (++m_ticks % 4096 == 0)
            checkStop();
    }

private:
    qint64 m_spent = 0;
    quint32 m_ticks = 0;
    ReadStop m_stop;
};

/// Bytes counted against a budget for as long as this lives (a part read,
/// the file's bytes).
class HeldBytes {
public:
    HeldBytes() = default;
    HeldBytes(ReadBudget *budget, qint64 bytes)
    {
        budget->spend(bytes); // refuses before anything is counted here
        m_budget = budget;
        m_bytes = bytes;
    }
    ~HeldBytes() { reset(); }
    HeldBytes(const HeldBytes &) = delete;
    HeldBytes &operator=(const HeldBytes &) = delete;
    HeldBytes(HeldBytes &&other) noexcept { swap(other); }
    HeldBytes &operator=(HeldBytes &&other) noexcept
    {
        reset();
        swap(other);
        return *this;
    }
    /// Leaves the bytes spent when this goes: what they count is handed on
    /// to a holder that lives as long as the budget (a stream copied out).
    void keep()
    {
        m_budget = nullptr;
        m_bytes = 0;
    }
    void reset()
    {
        if (m_budget)
            m_budget->release(m_bytes);
        m_budget = nullptr;
        m_bytes = 0;
    }

private:
    void swap(HeldBytes &other) noexcept
    {
        std::swap(m_budget, other.m_budget);
        std::swap(m_bytes, other.m_bytes);
    }
    ReadBudget *m_budget = nullptr;
    qint64 m_bytes = 0;
};

/// Reads the whole of an open file into *out, a few megabytes at a time,
/// asking the budget's stop between them. The caller has spent the file's
/// size (HeldBytes). False when the file cannot be read.
bool readWholeFile(QFile *file, QByteArray *out, ReadBudget *budget);

/// One value, kept small: large sheets hold hundreds of thousands of them.
struct Cell {
    enum Kind : quint8 { Number, Text, Boolean, Date, Time, DateTime };
    quint32 row = 0;
    quint16 col = 0;
    Kind kind = Number;
    union {
        double number = 0; // Number; Boolean as 0/1
        qint64 whole;      // Text: index into SheetData::strings; Date: Julian day;
                           // Time: ms since midnight; DateTime: ms since the epoch, UTC
    };
};

/// The cells of one sheet, sorted by row then column, with a row index.
/// Every block it holds is spent from `budget` before it is allocated.
struct SheetData {
    QString name;
    QStringList strings;
    std::vector<Cell> cells;
    std::vector<quint32> rowBegin; // cells of row r: [rowBegin[r], rowBegin[r + 1])
    int rows = 0;
    int cols = 0;
    /// Spent by every value added while the sheet is read; null after.
    ReadBudget *budget = nullptr;

    /// Adds a value (ignored when empty); a later value for the same cell wins.
    void add(quint32 row, quint32 col, const QVariant &value);
    void addNumber(quint32 row, quint32 col, double value);
    /// A text already in strings, by its index.
    void addText(quint32 row, quint32 col, qsizetype index);
    /// Room for `count` cells, spent before it is taken.
    void reserveCells(size_t count);
    /// Sorts and indexes the cells (the sort's buffer and the row index spent
    /// first); call once after the last add(), before budget is let go.
    void finish();
    const Cell *find(int row, int col) const;
    QVariant value(const Cell &cell) const;

private:
    void keep(const Cell &cell);
};

/// A file format's reader behind a Workbook.
class WorkbookSource {
public:
    virtual ~WorkbookSource() = default;
    virtual QStringList sheetNames() const = 0;
    /// Reads a worksheet; on failure returns null and sets *reason.
    virtual std::shared_ptr<SheetData> loadSheet(int index, QString *reason) = 0;
};

/// How a number format shows its value.
enum class NumberKind { Plain, Date, Time, DateTime };
/// Kind of a built-in number format id (14–22, 45–47 and the Chinese and
/// Japanese date and time ids 27–36, 50–58).
NumberKind builtinFormatKind(int id);
/// Kind of a format code: dates when it shows years, months or days (y, m, d
/// outside quotes, brackets and escapes), times when it shows h or s.
NumberKind formatCodeKind(const QString &code);
/// Converts a serial date of the kind to QDate/QTime/QDateTime; a serial
/// outside Excel's range stays a double. A date-and-time at midnight gives
/// the date alone.
QVariant numberValue(double serial, NumberKind kind, bool date1904);
/// General number text: 15 significant digits, no trailing zeros.
QString generalNumberText(double value);

} // namespace xlread
} // namespace qv

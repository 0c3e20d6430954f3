/*
 * Opens Excel workbooks and holds each sheet as a sorted array of small cells with a row index,
 * which the lookups search. Workbook::open() picks the back end by the file's first bytes.
 * Workbook::sheet() loads a sheet on first use, has SheetData::finish() sort and index it, and
 * hands out shared read-only copies. Memory is counted in a ReadBudget while reading; passing a
 * limit throws LimitExceeded, which open() and sheet() turn into an operator message. The number
 * format functions decide whether a stored number is a plain value, a date or a time.
 */
#include "platform/excel/workbook_reader.h"

#include "platform/excel/xls_reader.h"
#include "platform/excel/xlsx_reader.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <new>

namespace qv {

namespace xlread {

QString errorText(const QString &reason) { return QString::fromUtf16(kErrorPrefix) + reason; }
QString reasonDamaged() { return QStringLiteral("文件已损坏或不是Excel文件"); }
QString reasonPassword() { return QStringLiteral("文件设置了打开密码,请在Excel中取消密码后再试"); }
QString reasonTooLarge()
{
    return QStringLiteral("文件内容太多,读入时要占用超过%1 MB的内存,请把数据分成几个较小的文件再导入")
        .arg(kMaxHeldBytes >> 20);
}
QString reasonUnpacksTooFar()
{
    return QStringLiteral("文件中的内容解开后超过了文件本身的%1倍,不是正常的Excel文件").arg(kMaxUnpackRatio);
}
QString reasonTooManyRows() { return QStringLiteral("工作表超过了%1行").arg(kMaxRows); }
QString reasonTextTooLong() { return QStringLiteral("单元格中的文字超过了%1个字符").arg(kMaxCellChars); }
QString reasonNoSheet() { return QStringLiteral("工作簿中没有工作表"); }
QString reasonStopped() { return QStringLiteral("读取已中断"); }

// The exception unwinds through the back end, so each HeldBytes on the way gives its bytes back.
void refuse(const QString &reason) { throw LimitExceeded{reason}; }

void ReadBudget::spend(qint64 bytes)
{
    // Compared with what is left rather than by adding first, so a huge size cannot overflow the
    // sum. With 500 MB spent, 12 MB more still fits and one further byte is refused. A refused
    // amount is not counted.
    if (bytes < 0 || bytes > kMaxHeldBytes - m_spent)
        refuse(reasonTooLarge());
    m_spent += bytes;
}

void ReadBudget::keepText(qsizetype chars)
{
    // The length is checked before the cost, so an overlong text is reported as such and not as a
    // workbook that is too large.
    if (chars > kMaxCellChars)
        refuse(reasonTextTooLong());
    spend(textCost(chars));
}

bool readWholeFile(QFile *file, QByteArray *out, ReadBudget *budget)
{
    constexpr qint64 kChunk = qint64(8) << 20;
    const qint64 size = file->size();
    out->clear();
    out->resize(qsizetype(size));
    for (qint64 at = 0; at < size;) {
        budget->checkStop();
        const qint64 n = file->read(out->data() + at, std::min(kChunk, size - at));
        // Zero counts as failure too: a file that became shorter since size() was asked would
        // otherwise loop here forever. An empty file skips the loop and succeeds.
        if (n <= 0)
            return false;
        at += n;
    }
    return true;
}

void SheetData::add(quint32 row, quint32 col, const QVariant &value)
{
    Cell c;
    c.row = row;
    // Cells keep the column in 16 bits, so callers must pass a column below 65536.
    c.col = quint16(col);
    switch (value.typeId()) {
    // An invalid QVariant is an empty cell and leaves nothing behind, so empty cells do not widen
    // the row and column counts.
    case QMetaType::UnknownType:
        return;
    case QMetaType::Double:
        c.kind = Cell::Number;
        c.number = value.toDouble();
        break;
    case QMetaType::Bool:
        c.kind = Cell::Boolean;
        c.number = value.toBool() ? 1 : 0;
        break;
    case QMetaType::QDate:
        c.kind = Cell::Date;
        c.whole = value.toDate().toJulianDay();
        break;
    case QMetaType::QTime:
        c.kind = Cell::Time;
        c.whole = value.toTime().msecsSinceStartOfDay();
        break;
    case QMetaType::QDateTime:
        c.kind = Cell::DateTime;
        // value() reads this back as UTC, so the date-time must come in as UTC to show the same
        // clock time; numberValue() builds it that way.
        c.whole = value.toDateTime().toMSecsSinceEpoch();
        break;
    // Any other type is stored by its text. The cost is spent before the text joins the list, and
    // the cell holds the index of the entry just added.
    default: {
        const QString text = value.toString();
        if (text.isEmpty())
            return;
        if (budget)
            budget->keepText(text.size());
        strings << text;
        c.kind = Cell::Text;
        c.whole = strings.size() - 1;
        break;
    }
    }
    keep(c);
}

void SheetData::addNumber(quint32 row, quint32 col, double value)
{
    Cell c;
    c.row = row;
    c.col = quint16(col);
    c.number = value;
    keep(c);
}

// Growing from 1024 to 2048 cells of 16 bytes spends 32768 bytes, then releases the old 16384. In
// between both blocks are counted, so a sheet can be refused on the peak of its growth. Asking for
// no more than the present capacity costs nothing.
void SheetData::reserveCells(size_t count)
{
    if (count <= cells.capacity())
        return;
    // the new block is spent while the old one still lives; the old one is
    // given back once the cells moved
    const qint64 before = qint64(cells.capacity() * sizeof(Cell));
    if (budget)
        budget->spend(qint64(count * sizeof(Cell)));
    cells.reserve(count);
    if (budget)
        budget->release(before);
}

void SheetData::keep(const Cell &cell)
{
    // Growth happens here and not inside push_back(), which would allocate without asking the
    // budget. Doubling keeps the number of moves small.
    if (cells.size() == cells.capacity())
        reserveCells(std::max<size_t>(1024, cells.capacity() * 2));
    cells.push_back(cell);
}

// Several cells may share one entry of strings, so no text cost is spent here; only the cell
// itself can need room. The index must lie within strings.
void SheetData::addText(quint32 row, quint32 col, qsizetype index)
{
    if (strings.at(index).isEmpty())
        return;
    Cell c;
    c.row = row;
    c.col = quint16(col);
    c.kind = Cell::Text;
    c.whole = index;
    keep(c);
}

QVariant SheetData::value(const Cell &cell) const
{
    switch (cell.kind) {
    case Cell::Number:
        return cell.number;
    case Cell::Text:
        return strings.at(qsizetype(cell.whole));
    case Cell::Boolean:
        return cell.number != 0;
    case Cell::Date:
        return QDate::fromJulianDay(cell.whole);
    case Cell::Time:
        return QTime::fromMSecsSinceStartOfDay(int(cell.whole));
    case Cell::DateTime:
        return QDateTime::fromMSecsSinceEpoch(cell.whole, Qt::UTC);
    }
    return {};
}

void SheetData::finish()
{
    const auto before = [](const Cell &a, const Cell &b) { return a.row != b.row ? a.row < b.row : a.col < b.col; };
    // Files list cells in order, each once; anything else is sorted (stable,
    // so of two values for one cell the later one stays last) and merged.
    bool ordered = true;
    // The comparison is strict, so two neighbours for the same cell count as unordered and go
    // through the merge below.
    for (size_t i = 1; i < cells.size() && ordered; ++i)
        ordered = before(cells[i - 1], cells[i]);
    if (!ordered) {
        // the sort's buffer: up to a copy of the cells, for the sort's time
        const HeldBytes sortBuffer = budget ? HeldBytes(budget, qint64(cells.size() * sizeof(Cell))) : HeldBytes();
        std::stable_sort(cells.begin(), cells.end(), before);
        size_t out = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            // After the stable sort, duplicates sit side by side in the order they were added.
            // Values 1 and then 2 for the same cell leave one entry holding 2.
            if (out > 0 && cells[out - 1].row == cells[i].row && cells[out - 1].col == cells[i].col)
                cells[out - 1] = cells[i];
            else
                cells[out++] = cells[i];
        }
        cells.resize(out);
    }
    // The last cell has the greatest row, but the widest row can be anywhere, so the column count
    // needs a pass over the cells.
    rows = cells.empty() ? 0 : int(cells.back().row) + 1;
    cols = 0;
    for (const auto &c : cells)
        cols = std::max(cols, int(c.col) + 1);
    if (budget)
        budget->spend(qint64((size_t(rows) + 1) * sizeof(quint32)));
    // One entry more than there are rows, so the last row has an end as well. Cells in rows 0, 0
    // and 2 give 0, 2, 2, 3: row 0 is cells 0 to 1, row 1 is empty, and row 2 is cell 2.
    rowBegin.assign(size_t(rows) + 1, 0);
    size_t i = 0;
    for (int r = 0; r <= rows; ++r) {
        while (i < cells.size() && int(cells[i].row) < r)
            ++i;
        rowBegin[size_t(r)] = quint32(i);
    }
}

// Works only after finish(), since it relies on the order of the cells and on rowBegin. The range
// check comes first because rowBegin is read at row + 1. The pointer stays good as long as the
// SheetData does.
const Cell *SheetData::find(int row, int col) const
{
    if (row < 0 || col < 0 || row >= rows || col >= cols)
        return nullptr;
    const auto first = cells.begin() + rowBegin[size_t(row)];
    const auto last = cells.begin() + rowBegin[size_t(row) + 1];
    const auto it = std::lower_bound(first, last, quint32(col), [](const Cell &c, quint32 v) { return c.col < v; });
    return (it != last && it->col == quint32(col)) ? &*it : nullptr;
}

// Judges by the id alone: 14 gives a date, 20 a time, 22 both. Ids outside the ranges are Plain,
// so a format that has its own code needs formatCodeKind().
NumberKind builtinFormatKind(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) || id == 57 || id == 58)
        return NumberKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56)
        return NumberKind::Time;
    if (id == 22)
        return NumberKind::DateTime;
    return NumberKind::Plain;
}

// Collects the letters of the first section and decides at the end, because m means month or
// minute depending on the rest. "yyyy-mm-dd" is a date, "mm:ss" a time through its s, "yyyy-mm-dd
// hh:mm" both, and "General" has none of the letters and stays Plain.
NumberKind formatCodeKind(const QString &code)
{
    bool date = false, time = false, month = false;
    const qsizetype n = code.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = code.at(i);
        if (ch == u';')
            break; // the first section decides how a positive value shows
        if (ch == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            // A quote that is not closed ends the scan; what was found before it still counts.
            if (end < 0)
                break;
            i = end;
            continue;
        }
        if (ch == u'\\' || ch == u'_' || ch == u'*') {
            ++i; // escaped or padding character
            continue;
        }
        if (ch == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                break;
            // [h], [mm], [ss] are elapsed times; [Red], [$-804], [DBNum1] are not.
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            if (!inner.isEmpty() && (inner.count(inner.at(0)) == inner.size())
                && (inner.at(0) == u'h' || inner.at(0) == u'm' || inner.at(0) == u's'))
                time = true;
            i = end;
            continue;
        }
        const QChar c = ch.toLower();
        if (c == u'a') {
            const QString rest = code.mid(i, 5).toLower();
            if (rest == u"am/pm") {
                time = true;
                // Together with the loop's own step this passes the whole marker, so that its m is
                // not taken for a month.
                i += 4;
            } else if (rest.startsWith(u"a/p")) {
                time = true;
                i += 2;
            }
            continue;
        }
        if (c == u'y' || c == u'd')
            date = true;
        else if (c == u'h' || c == u's')
            time = true;
        else if (c == u'm')
            month = true;
    }
    // An m with no sign of a time is a month, so "mmm" alone is a date. Beside a time it is read
    // as minutes and adds no date.
    if (month && !time)
        date = true;
    if (date && time)
        return NumberKind::DateTime;
    if (date)
        return NumberKind::Date;
    if (time)
        return NumberKind::Time;
    return NumberKind::Plain;
}

// The whole part of the serial counts days and the fraction is the time of day. As DateTime in the
// 1900 system, 45000.5 gives day 45000, 2023-03-15, and 43200000 ms, 12:00. Negative, infinite or
// too large serials come back as the plain number.
QVariant numberValue(double serial, NumberKind kind, bool date1904)
{
    // 2958466 is 10000-01-01 in the 1900 system: Excel shows no date from there.
    if (kind == NumberKind::Plain || !std::isfinite(serial) || serial < 0 || serial >= 2958466.0)
        return serial;
    qint64 days = qint64(std::floor(serial));
    qint64 ms = std::llround((serial - double(days)) * 86400000.0);
    // Rounding can reach a full day: 1.9999999999 rounds to 86400000 ms, which is no valid QTime,
    // so it becomes midnight of day 2.
    if (ms >= 86400000) {
        ++days;
        ms = 0;
    }
    QDate date;
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else // Excel counts a 29 February 1900 that never was: serial 60.
        date = days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms));
    switch (kind) {
    case NumberKind::Date:
        return date;
    case NumberKind::Time:
        // A time format on a serial of a day or more keeps the date, so nothing is lost: 0.75
        // gives 18:00, but 1.5 in the 1900 system gives 1900-01-01 12:00.
        if (days == 0)
            return time;
        return QDateTime(date, time, Qt::UTC);
    case NumberKind::DateTime:
        if (ms == 0)
            return date;
        return QDateTime(date, time, Qt::UTC);
    case NumberKind::Plain:
        break;
    }
    return serial;
}

QString generalNumberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (value == 0)
        return QStringLiteral("0"); // also -0
    // Fifteen digits hide binary remainders: 0.1 + 0.2 shows as 0.3. A whole number of 15 digits
    // prints in full, while 1234567890123456 becomes 1.23456789012346E+15; toUpper() makes the E a
    // capital.
    return QString::number(value, 'g', 15).toUpper();
}

} // namespace xlread

// ---------------------------------------------------------------------------

QString Sheet::name() const { return m_d ? m_d->name : QString(); }
int Sheet::rowCount() const { return m_d ? m_d->rows : 0; }
int Sheet::columnCount() const { return m_d ? m_d->cols : 0; }

QVariant Sheet::cellValue(int row, int col) const
{
    if (!m_d)
        return {};
    const xlread::Cell *c = m_d->find(row, col);
    return c ? m_d->value(*c) : QVariant();
}

// To walk the sheet, pass the last result + 1 until it returns rowCount(). With values in rows 0
// and 5, asking from 1 gives 5 and asking from 6 gives 6, the row count. A negative row is raised
// to 0, as it would turn into a huge unsigned number.
int Sheet::nextUsedRow(int row) const
{
    if (!m_d)
        return 0;
    const auto &cells = m_d->cells;
    const auto it = std::lower_bound(cells.begin(), cells.end(), quint32(std::max(row, 0)),
                                     [](const xlread::Cell &c, quint32 r) { return c.row < r; });
    return it == cells.end() ? m_d->rows : int(it->row);
}

std::vector<int> Sheet::usedColumns(int row) const
{
    std::vector<int> cols;
    if (!m_d || row < 0 || row >= m_d->rows)
        return cols;
    for (quint32 i = m_d->rowBegin[size_t(row)]; i < m_d->rowBegin[size_t(row) + 1]; ++i)
        cols.push_back(int(m_d->cells[i].col));
    return cols;
}

int Sheet::usedRowCount() const
{
    if (!m_d || m_d->cells.empty())
        return 0;
    return int(m_d->cells.back().row - m_d->cells.front().row) + 1; // the cells run in row order
}

int Sheet::usedColumnCount() const
{
    if (!m_d || m_d->cells.empty())
        return 0;
    // Cells are ordered by row first, so the outermost columns can be in any row and each call
    // passes over the whole sheet. Values in columns 2 and 5 give 4.
    quint32 left = m_d->cells.front().col, right = left;
    for (const xlread::Cell &c : m_d->cells) {
        left = std::min<quint32>(left, c.col);
        right = std::max<quint32>(right, c.col);
    }
    return int(right - left) + 1;
}

// Must handle the same kinds as SheetData::value(), since it reads the same union. Milliseconds
// kept in a time are not shown here, though cellValue() still returns them.
QString Sheet::cellText(int row, int col) const
{
    const xlread::Cell *c = m_d ? m_d->find(row, col) : nullptr;
    if (!c)
        return {};
    switch (c->kind) {
    case xlread::Cell::Number:
        return xlread::generalNumberText(c->number);
    case xlread::Cell::Text:
        return m_d->strings.at(qsizetype(c->whole));
    case xlread::Cell::Boolean:
        return c->number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case xlread::Cell::Date:
        return QDate::fromJulianDay(c->whole).toString(QStringLiteral("yyyy-MM-dd"));
    case xlread::Cell::Time:
        return QTime::fromMSecsSinceStartOfDay(int(c->whole)).toString(QStringLiteral("HH:mm:ss"));
    case xlread::Cell::DateTime:
        return QDateTime::fromMSecsSinceEpoch(c->whole, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return {};
}

// Shared by the copies of a Workbook. names and loaded have the same length and index; an empty
// slot in loaded means the sheet has not been read yet. source stays alive because later sheets
// are read from it.
struct Workbook::Data {
    std::unique_ptr<xlread::WorkbookSource> source;
    QStringList names;
    std::vector<std::shared_ptr<const xlread::SheetData>> loaded;
};

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

namespace {

enum class Container { Zip, Compound, Unknown };

// A file too short for either signature is Unknown. This tells the container and not whether a
// workbook is inside, which is left to the back end.
Container sniff(const QByteArray &head)
{
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")) || head.startsWith(QByteArrayLiteral("PK\x05\x06")))
        return Container::Zip;
    if (head.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        return Container::Compound;
    return Container::Unknown;
}

} // namespace

Workbook Workbook::open(const QString &path, QString *error, ReadStop stop)
{
    QString local;
    QString &err = error ? *error : local;
    err.clear();
    const QFileInfo info(path);
    const QString ext = info.suffix().toLower();
    if (ext != u"xls" && ext != u"xlsx") {
        err = xlread::errorText(QStringLiteral("只能打开.xls或.xlsx格式的文件"));
        return {};
    }
    if (!info.exists() || !info.isFile()) {
        err = xlread::errorText(QStringLiteral("文件不存在"));
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err = xlread::errorText(QStringLiteral("没有读取这个文件的权限"));
        return {};
    }
    // Eight bytes cover the longer of the two signatures. The file is closed again because the
    // back ends take the path, not this handle.
    const QByteArray head = file.read(8);
    file.close();

    QString reason;
    std::unique_ptr<xlread::WorkbookSource> source;
    try {
        // The content decides the reader: a workbook saved under the other
        // extension still opens, as it does in Excel.
        switch (sniff(head)) {
        case Container::Zip:
            source = xlread::openXlsx(path, &reason, std::move(stop));
            break;
        case Container::Compound:
            source = xlread::openXls(path, &reason, std::move(stop));
            break;
        case Container::Unknown:
            reason = xlread::reasonDamaged();
            break;
        }
    } catch (const xlread::LimitExceeded &limit) {
        source.reset();
        reason = limit.reason;
    } catch (const std::bad_alloc &) {
        // Memory running out is reported like a passed budget, since a smaller file is the remedy
        // for both.
        source.reset();
        reason = xlread::reasonTooLarge();
    } catch (...) {
        source.reset();
        reason = xlread::reasonDamaged();
    }
    if (!source) {
        err = xlread::errorText(reason.isEmpty() ? xlread::reasonDamaged() : reason);
        return {};
    }
    Workbook book;
    book.m_d = std::make_shared<Data>();
    book.m_d->names = source->sheetNames();
    // Leaving here drops the half-built book, so the caller gets a closed one and isOpen() is
    // false.
    if (book.m_d->names.isEmpty()) {
        err = xlread::errorText(xlread::reasonNoSheet());
        return {};
    }
    book.m_d->source = std::move(source);
    book.m_d->loaded.resize(size_t(book.m_d->names.size()));
    return book;
}

QStringList Workbook::sheetNames() const { return m_d ? m_d->names : QStringList(); }

Sheet Workbook::sheet(int index, QString *error) const
{
    QString local;
    QString &err = error ? *error : local;
    err.clear();
    if (!m_d) {
        err = xlread::errorText(xlread::reasonDamaged());
        return {};
    }
    if (index < 0 || index >= m_d->names.size()) {
        err = xlread::errorText(QStringLiteral("找不到第%1个工作表").arg(index + 1));
        return {};
    }
    // A reference into the shared data, so a sheet read through one copy of the Workbook is there
    // for the others. On failure it stays empty and the next call tries again. No lock guards it.
    auto &slot = m_d->loaded[size_t(index)];
    if (!slot) {
        QString reason;
        std::shared_ptr<xlread::SheetData> data;
        try {
            data = m_d->source->loadSheet(index, &reason);
            if (data) {
                data->name = m_d->names.at(index);
                // Inside the try because finish() spends budget and can refuse the sheet. The
                // budget pointer is cleared only afterwards: a Sheet can outlive its Workbook and
                // must not keep it.
                data->finish();
                data->budget = nullptr;
            }
        } catch (const xlread::LimitExceeded &limit) {
            data.reset();
            reason = limit.reason;
        } catch (const std::bad_alloc &) {
            data.reset();
            reason = xlread::reasonTooLarge();
        } catch (...) {
            data.reset();
            reason = xlread::reasonDamaged();
        }
        if (!data) {
            err = xlread::errorText(reason.isEmpty() ? xlread::reasonDamaged() : reason);
            return {};
        }
        slot = std::move(data);
    }
    return Sheet(slot);
}

} // namespace qv

#include "platform/excel/xls_reader.h"

#include "platform/core/codecs.h"

#include <QFile>
#include <QHash>
#include <QtEndian>

#include <cstring>

namespace qv::xlread {

namespace {

quint16 u16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char *p) { return qFromLittleEndian<quint32>(p); }

// ---------------------------------------------------------------------------
// Compound file (the container of .xls workbooks and of encrypted Office
// packages): just enough to read a stream by name. Every sector number is
// checked, so a damaged file is refused instead of read out of bounds. What
// it holds beside the file's bytes (the FAT, the streams the directory
// lists, a stream copied out, the mini stream and its FAT while a small
// stream is read) is spent from the budget before it is taken; chains are
// walked in place, never copied, and a walk is no longer than the file has
// sectors.
class CompoundFile {
public:
    explicit CompoundFile(ReadBudget *budget) : m_budget(budget) {}
    bool parse(const QByteArray &data);
    bool hasStream(const QString &name) const { return findStream(name) >= 0; }
    /// The stream's bytes, spent from the budget (and kept spent while the
    /// caller holds them); false when it is missing or its chain is broken.
    bool stream(const QString &name, QByteArray *out) const;

private:
    static constexpr quint32 kEnd = 0xFFFFFFFE;
    struct Entry {
        QString name;
        quint32 start = 0;
        quint64 size = 0;
    };
    int findStream(const QString &name) const;
    /// Appends the sectors of the chain from `start` in `table` (sectors of
    /// `sectorSize` bytes at `base`) until `size` bytes are out; false when
    /// the chain breaks, loops or ends short.
    bool readChain(const quint32 *table, quint32 tableSize, quint32 start, const char *base, qint64 baseSize,
                   quint32 sectorSize, qint64 firstOffset, quint64 size, QByteArray *out) const;
    bool readSectors(quint32 start, quint64 size, QByteArray *out) const
    {
        return readChain(m_fat.data(), quint32(m_fat.size()), start, m_data.constData(), m_data.size(), m_sectorSize,
                         m_sectorSize, size, out);
    }

    ReadBudget *m_budget;
    QByteArray m_data;
    quint32 m_sectorSize = 512;
    quint32 m_sectorCount = 0;
    quint32 m_miniCutoff = 4096;
    quint32 m_firstMiniFat = kEnd;
    std::vector<quint32> m_fat;
    HeldBytes m_fatHeld;
    Entry m_root;
    std::vector<Entry> m_streams; ///< the directory's streams; its storages and free entries are not kept
    HeldBytes m_streamsHeld;
};

bool CompoundFile::readChain(const quint32 *table, quint32 tableSize, quint32 start, const char *base, qint64 baseSize,
                             quint32 sectorSize, qint64 firstOffset, quint64 size, QByteArray *out) const
{
    out->clear();
    if (size > quint64(m_data.size()))
        return false; // no stream is longer than the file
    out->reserve(qsizetype(size));
    quint32 s = start;
    for (quint32 steps = 0; quint64(out->size()) < size; ++steps) {
        if (s == kEnd || s >= tableSize || steps >= tableSize)
            return false; // ended short, out of range, a free sector or a loop
        const qint64 offset = firstOffset + qint64(s) * sectorSize;
        if (offset < 0 || offset >= baseSize)
            return false;
        const qint64 n = std::min<qint64>({qint64(sectorSize), baseSize - offset, qint64(size) - out->size()});
        out->append(base + offset, qsizetype(n));
        s = table[s];
        m_budget->tick();
    }
    return true;
}

bool CompoundFile::parse(const QByteArray &data)
{
    m_data = data;
    if (data.size() < 512 || !data.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        return false;
    const char *h = data.constData();
    const quint16 shift = u16(h + 0x1E);
    if ((shift != 9 && shift != 12) || u16(h + 0x20) != 6)
        return false;
    m_sectorSize = 1u << shift;
    if (data.size() <= qsizetype(m_sectorSize))
        return false;
    m_sectorCount = quint32((data.size() - m_sectorSize + m_sectorSize - 1) / m_sectorSize);
    const quint32 fatCount = u32(h + 0x2C);
    const quint32 firstDir = u32(h + 0x30);
    m_miniCutoff = u32(h + 0x38);
    m_firstMiniFat = u32(h + 0x3C);
    quint32 difat = u32(h + 0x44);
    const quint32 difatCount = u32(h + 0x48);
    if (fatCount > m_sectorCount || difatCount > m_sectorCount)
        return false;

    // The FAT needs no entry past the file's last sector: sectors of it
    // beyond those are never read.
    const quint32 perSector = m_sectorSize / 4;
    const quint32 fatUsed = std::min(fatCount, (m_sectorCount + perSector - 1) / perSector);
    const HeldBytes fatSectorsHeld(m_budget, qint64(fatUsed) * 4);
    std::vector<quint32> fatSectors;
    fatSectors.reserve(fatUsed);
    for (quint32 i = 0; i < std::min<quint32>(fatUsed, 109); ++i)
        fatSectors.push_back(u32(h + 0x4C + 4 * i));
    for (quint32 n = 0; n < difatCount && fatSectors.size() < fatUsed; ++n) {
        if (difat >= m_sectorCount)
            return false;
        const char *p = h + qint64(difat + 1) * m_sectorSize;
        if (p + m_sectorSize > h + data.size())
            return false;
        for (quint32 i = 0; i + 1 < perSector && fatSectors.size() < fatUsed; ++i)
            fatSectors.push_back(u32(p + 4 * i));
        difat = u32(p + 4 * (perSector - 1));
        m_budget->tick();
    }
    if (fatSectors.size() < fatUsed)
        return false;
    m_fatHeld = HeldBytes(m_budget, qint64(fatUsed) * perSector * 4);
    m_fat.clear();
    m_fat.reserve(size_t(fatUsed) * perSector);
    for (const quint32 s : fatSectors) {
        if (s >= m_sectorCount)
            return false;
        const qint64 offset = qint64(s + 1) * m_sectorSize;
        if (offset + m_sectorSize > data.size())
            return false;
        for (quint32 i = 0; i < perSector; ++i)
            m_fat.push_back(u32(h + offset + 4 * i));
        m_budget->tick();
    }

    // The directory, read where it lies. Only its streams are kept, each
    // spent as it is taken: a directory as long as the file, of free
    // entries, costs a walk and nothing more.
    const bool version3 = u16(h + 0x1A) == 3;
    bool first = true;
    quint32 s = firstDir;
    for (quint32 steps = 0; s != kEnd; ++steps, s = m_fat[s]) {
        if (s >= m_fat.size() || steps >= m_sectorCount)
            return false; // out of range, a free sector or a loop
        const qint64 offset = qint64(s + 1) * m_sectorSize;
        if (s >= m_sectorCount || offset + m_sectorSize > data.size())
            return false;
        for (quint32 off = 0; off + 128 <= m_sectorSize; off += 128) {
            const char *e = h + offset + off;
            const quint8 type = quint8(e[66]);
            if (first) {
                if (type != 5)
                    return false; // the first entry is the root
                first = false;
            } else if (type != 2) {
                continue; // storages and free entries
            }
            Entry entry;
            const quint16 nameBytes = std::min<quint16>(u16(e + 64), 64);
            if (nameBytes >= 2) {
                m_budget->keepText(nameBytes / 2 - 1);
                entry.name = QString::fromUtf16(reinterpret_cast<const char16_t *>(e), nameBytes / 2 - 1);
            }
            entry.start = u32(e + 116);
            entry.size = version3 ? u32(e + 120) : qFromLittleEndian<quint64>(e + 120);
            if (type == 5) {
                m_root = entry;
                continue;
            }
            if (m_streams.size() == m_streams.capacity()) {
                // the larger block while the smaller one lives
                const size_t grown = std::max<size_t>(8, m_streams.capacity() * 2);
                m_streamsHeld = HeldBytes(m_budget, qint64((grown + m_streams.capacity()) * sizeof(Entry)));
                m_streams.reserve(grown);
            }
            m_streams.push_back(std::move(entry));
        }
        m_budget->tick();
    }
    return !first;
}

int CompoundFile::findStream(const QString &name) const
{
    for (size_t i = 0; i < m_streams.size(); ++i)
        if (m_streams[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool CompoundFile::stream(const QString &name, QByteArray *out) const
{
    const int i = findStream(name);
    if (i < 0)
        return false;
    const Entry &e = m_streams[size_t(i)];
    if (e.size > quint64(m_data.size()))
        return false;
    HeldBytes held(m_budget, qint64(e.size));
    if (e.size >= m_miniCutoff) {
        if (!readSectors(e.start, e.size, out))
            return false;
        held.keep();
        return true;
    }

    // Small streams live in 64-byte sectors inside the root entry's stream,
    // chained by the mini FAT.
    if (m_root.size > quint64(m_data.size()))
        return false;
    const HeldBytes miniHeld(m_budget, qint64(m_root.size));
    QByteArray mini;
    if (!readSectors(m_root.start, m_root.size, &mini))
        return false;
    quint64 miniFatBytes = 0;
    quint32 s = m_firstMiniFat;
    for (quint32 steps = 0; s != kEnd; ++steps, s = m_fat[s]) {
        if (s >= m_fat.size() || steps >= m_sectorCount)
            return false;
        miniFatBytes += m_sectorSize;
    }
    const HeldBytes miniFatHeld(m_budget, 2 * qint64(miniFatBytes));
    QByteArray miniFatSectors;
    if (!readSectors(m_firstMiniFat, miniFatBytes, &miniFatSectors))
        return false;
    std::vector<quint32> miniFat(size_t(miniFatSectors.size() / 4));
    for (size_t k = 0; k < miniFat.size(); ++k)
        miniFat[k] = u32(miniFatSectors.constData() + 4 * k);
    miniFatSectors.clear(); // the two forms at once: spent as twice the sectors, below
    const quint32 miniFatSize = quint32(std::min<quint64>(miniFat.size(), quint64(mini.size()) / 64 + 1));
    if (!readChain(miniFat.data(), miniFatSize, e.start, mini.constData(), mini.size(), 64, 0, e.size, out))
        return false;
    held.keep();
    return true;
}

// ---------------------------------------------------------------------------
// The BIFF5/BIFF8 record stream of the workbook.

struct BiffSheet {
    QString name;
    quint32 offset = 0;
    quint8 type = 0; // 0 worksheet, 1 macro sheet, 2 chart, 6 VB module
};

QString errorValueText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
    }
}

// An RK number: a 30-bit integer or the high 30 bits of a double, maybe / 100.
double rkValue(quint32 rk)
{
    double v;
    if (rk & 0x02) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100 : v;
}

// Reads a string that may run on from a record into the CONTINUE records
// after it; each continuation of characters starts with a new flags byte.
class SplitReader {
public:
    explicit SplitReader(std::vector<QByteArrayView> parts) : m_parts(std::move(parts)) {}

    bool u8(quint8 *v)
    {
        if (!ensure())
            return false;
        *v = quint8(m_parts[m_i].at(m_pos++));
        return true;
    }
    bool u16(quint16 *v)
    {
        quint8 a = 0, b = 0;
        if (!u8(&a) || !u8(&b))
            return false;
        *v = quint16(a | (b << 8));
        return true;
    }
    bool u32(quint32 *v)
    {
        quint16 a = 0, b = 0;
        if (!u16(&a) || !u16(&b))
            return false;
        *v = quint32(a) | (quint32(b) << 16);
        return true;
    }
    bool skip(quint64 n)
    {
        while (n > 0) {
            if (!ensure())
                return false;
            const quint64 step = std::min<quint64>(n, quint64(m_parts[m_i].size() - m_pos));
            m_pos += qsizetype(step);
            n -= step;
        }
        return true;
    }
    bool atEnd()
    {
        return !ensure();
    }
    // An XLUnicodeRichExtendedString (the shared string table's items).
    bool richString(QString *out)
    {
        quint16 chars = 0;
        quint8 flags = 0;
        quint16 runs = 0;
        quint32 ext = 0;
        if (!u16(&chars) || !u8(&flags))
            return false;
        if (chars > kMaxCellChars)
            refuse(reasonTextTooLong());
        if ((flags & 0x08) && !u16(&runs))
            return false;
        if ((flags & 0x04) && !u32(&ext))
            return false;
        out->clear();
        out->reserve(chars);
        bool wide = flags & 0x01;
        while (out->size() < chars) {
            if (m_pos >= m_parts[m_i].size()) {
                if (++m_i >= m_parts.size())
                    return false;
                m_pos = 0;
                if (m_parts[m_i].isEmpty())
                    return false;
                wide = quint8(m_parts[m_i].at(m_pos++)) & 0x01;
            }
            const QByteArrayView part = m_parts[m_i];
            const qsizetype width = wide ? 2 : 1;
            const qsizetype n = std::min<qsizetype>(chars - out->size(), (part.size() - m_pos) / width);
            if (n <= 0)
                return false;
            if (wide)
                out->append(QStringView(reinterpret_cast<const char16_t *>(part.data() + m_pos), n));
            else
                out->append(QString::fromLatin1(part.data() + m_pos, n));
            m_pos += n * width;
        }
        return skip(quint64(runs) * 4 + ext);
    }

private:
    bool ensure()
    {
        while (m_i < m_parts.size() && m_pos >= m_parts[m_i].size()) {
            ++m_i;
            m_pos = 0;
        }
        return m_i < m_parts.size();
    }
    std::vector<QByteArrayView> m_parts;
    size_t m_i = 0;
    qsizetype m_pos = 0;
};

class BiffReader {
public:
    BiffReader(QByteArray stream, ReadBudget *budget) : m_s(std::move(stream)), m_budget(budget) {}

    enum class Globals { Ok, Damaged, Encrypted };

    // The workbook globals: sheets, formats, date system, shared strings.
    Globals readGlobals()
    {
        qsizetype pos = 0;
        quint16 type = 0;
        QByteArrayView rec;
        if (!next(&pos, &type, &rec) || type != 0x0809 || rec.size() < 2)
            return Globals::Damaged; // Excel 95 (BIFF5) to 2003 (BIFF8) only
        const quint16 version = le16(rec.data());
        if (version != 0x0600 && version != 0x0500)
            return Globals::Damaged;
        m_biff8 = version == 0x0600;
        bool ended = false;
        while (next(&pos, &type, &rec)) {
            m_budget->tick();
            if (type == 0x000A) {
                ended = true;
                break;
            }
            if (type == 0x002F) // FILEPASS: the rest is encrypted
                return Globals::Encrypted;
            if (type == 0x00FC) { // SST, continued in the CONTINUE records after it
                std::vector<QByteArrayView> parts{rec};
                qsizetype after = pos;
                quint16 t = 0;
                QByteArrayView more;
                while (next(&after, &t, &more) && t == 0x003C) {
                    m_budget->spend(qint64(sizeof(QByteArrayView)));
                    parts.push_back(more);
                    pos = after;
                }
                if (!readSharedStrings(std::move(parts)))
                    return Globals::Damaged;
                continue;
            }
            if (!global(type, rec))
                return Globals::Damaged;
        }
        return ended ? Globals::Ok : Globals::Damaged;
    }

    const std::vector<BiffSheet> &sheets() const { return m_sheets; }

    // The cells of one worksheet; false when its records are damaged.
    bool readSheet(const BiffSheet &sheet, SheetData *data) const
    {
        qsizetype pos = sheet.offset;
        quint16 type = 0;
        QByteArrayView rec;
        if (!next(&pos, &type, &rec) || type != 0x0809)
            return false;
        data->budget = m_budget;
        data->strings = m_shared; // the sheet's own texts make the list its own copy
        m_budget->spend(qint64(m_shared.size()) * qint64(sizeof(QString)));
        int depth = 1; // charts embedded in the sheet nest their own BOF..EOF
        qint32 row = -1;
        bool pendingString = false;
        quint16 pendingRow = 0, pendingCol = 0;
        while (depth > 0) {
            if (!next(&pos, &type, &rec))
                return false;
            if (type == 0x0809) {
                ++depth;
                continue;
            }
            if (type == 0x000A) {
                --depth;
                continue;
            }
            if (depth != 1)
                continue;
            const char *p = rec.data();
            const qsizetype n = rec.size();
            // between rows, and every few thousand records of one row: a
            // stop asked for ends the read here
            if (isCellRecord(type) && n >= 2 && le16(p) != row) {
                row = le16(p);
                m_budget->checkStop();
            } else {
                m_budget->tick();
            }
            switch (type) {
            case 0x0203: // NUMBER
                if (n < 14)
                    return false;
                addNumber(data, le16(p), le16(p + 2), le16(p + 4), qFromLittleEndian<double>(p + 6));
                break;
            case 0x027E: // RK
                if (n < 10)
                    return false;
                addNumber(data, le16(p), le16(p + 2), le16(p + 4), rkValue(le32(p + 6)));
                break;
            case 0x00BD: { // MULRK: row, first column, (xf, rk) per column, last column
                if (n < 6 || (n - 6) % 6 != 0)
                    return false;
                const quint16 row = le16(p);
                const quint16 first = le16(p + 2);
                const qsizetype count = (n - 6) / 6;
                if (le16(p + n - 2) != first + count - 1)
                    return false;
                for (qsizetype i = 0; i < count; ++i)
                    addNumber(data, row, quint16(first + i), le16(p + 4 + 6 * i), rkValue(le32(p + 6 + 6 * i)));
                break;
            }
            case 0x00FD: { // LABELSST
                if (n < 10)
                    return false;
                const quint32 index = le32(p + 6);
                if (index >= quint32(m_shared.size()))
                    return false;
                if (!checkCell(le16(p), le16(p + 2)))
                    return false;
                data->addText(le16(p), le16(p + 2), qsizetype(index));
                break;
            }
            case 0x0204: // LABEL
            case 0x00D6: { // RSTRING
                if (n < 8 || !checkCell(le16(p), le16(p + 2)))
                    return false;
                QString text;
                if (!recordString(rec, 6, &text))
                    return false;
                data->add(le16(p), le16(p + 2), text);
                break;
            }
            case 0x0205: // BOOLERR
                if (n < 8 || !checkCell(le16(p), le16(p + 2)))
                    return false;
                if (p[7])
                    data->add(le16(p), le16(p + 2), errorValueText(quint8(p[6])));
                else
                    data->add(le16(p), le16(p + 2), p[6] != 0);
                break;
            case 0x0006: { // FORMULA, with its last result
                if (n < 20 || !checkCell(le16(p), le16(p + 2)))
                    return false;
                const quint16 row = le16(p), col = le16(p + 2);
                pendingString = false;
                if (le16(p + 12) != 0xFFFF) {
                    addNumber(data, row, col, le16(p + 4), qFromLittleEndian<double>(p + 6));
                    break;
                }
                switch (quint8(p[6])) {
                case 0: // text, in the STRING record that follows
                    pendingString = true;
                    pendingRow = row;
                    pendingCol = col;
                    break;
                case 1:
                    data->add(row, col, p[8] != 0);
                    break;
                case 2:
                    data->add(row, col, errorValueText(quint8(p[8])));
                    break;
                default: // empty text
                    break;
                }
                break;
            }
            case 0x0207: { // STRING: a formula's text result
                if (!pendingString)
                    break;
                pendingString = false;
                QString text;
                if (!recordString(rec, 0, &text))
                    return false;
                data->add(pendingRow, pendingCol, text);
                break;
            }
            default:
                break;
            }
        }
        return true;
    }

private:
    static quint16 le16(const char *p) { return qFromLittleEndian<quint16>(p); }
    static quint32 le32(const char *p) { return qFromLittleEndian<quint32>(p); }
    // The records of a cell's value, each starting with its row.
    static bool isCellRecord(quint16 type)
    {
        switch (type) {
        case 0x0203: case 0x027E: case 0x00BD: case 0x00FD: case 0x0204: case 0x00D6: case 0x0205: case 0x0006:
            return true;
        default:
            return false;
        }
    }

    bool next(qsizetype *pos, quint16 *type, QByteArrayView *rec) const
    {
        if (*pos < 0 || *pos + 4 > m_s.size())
            return false;
        *type = le16(m_s.constData() + *pos);
        const quint16 len = le16(m_s.constData() + *pos + 2);
        if (*pos + 4 + len > m_s.size())
            return false;
        *rec = QByteArrayView(m_s.constData() + *pos + 4, len);
        *pos += 4 + len;
        return true;
    }

    // BIFF sheets have 65536 rows (any 16-bit row number) and 256 columns.
    static bool checkCell(quint16 /*row*/, quint16 col) { return col < 256; }

    void addNumber(SheetData *data, quint16 row, quint16 col, quint16 xf, double value) const
    {
        if (!checkCell(row, col))
            return;
        const NumberKind kind = xfKind(xf);
        if (kind == NumberKind::Plain)
            data->addNumber(row, col, value);
        else
            data->add(row, col, numberValue(value, kind, m_date1904));
    }

    QString bytesText(const char *p, qsizetype n) const
    {
        const QByteArray b(p, n);
        if (m_codepage == 936)
            return fromGbk(b);
        if (m_codepage == 65001)
            return QString::fromUtf8(b);
        return QString::fromLatin1(b);
    }

    // A string inside one record at pos: BIFF8 a character count, flags and
    // Latin-1 or UTF-16 characters; BIFF5 a count and code-page bytes.
    bool recordString(QByteArrayView rec, qsizetype pos, QString *out) const
    {
        if (pos + 2 > rec.size())
            return false;
        const quint16 chars = le16(rec.data() + pos);
        pos += 2;
        if (chars > kMaxCellChars)
            refuse(reasonTextTooLong());
        if (!m_biff8) {
            if (pos + chars > rec.size())
                return false;
            *out = bytesText(rec.data() + pos, chars);
            return true;
        }
        if (pos >= rec.size())
            return false;
        const quint8 flags = quint8(rec.at(pos++));
        if (flags & 0x08)
            pos += 2;
        if (flags & 0x04)
            pos += 4;
        const qsizetype width = (flags & 0x01) ? 2 : 1;
        if (pos + qsizetype(chars) * width > rec.size())
            return false;
        *out = width == 2 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(rec.data() + pos), chars)
                          : QString::fromLatin1(rec.data() + pos, chars);
        return true;
    }

    // A short string (sheet names): an 8-bit count, then as above.
    bool shortString(QByteArrayView rec, qsizetype pos, QString *out) const
    {
        if (pos + 1 > rec.size())
            return false;
        const quint8 chars = quint8(rec.at(pos++));
        if (!m_biff8) {
            if (pos + chars > rec.size())
                return false;
            *out = bytesText(rec.data() + pos, chars);
            return true;
        }
        if (pos >= rec.size())
            return false;
        const bool wide = quint8(rec.at(pos++)) & 0x01;
        if (pos + qsizetype(chars) * (wide ? 2 : 1) > rec.size())
            return false;
        *out = wide ? QString::fromUtf16(reinterpret_cast<const char16_t *>(rec.data() + pos), chars)
                    : QString::fromLatin1(rec.data() + pos, chars);
        return true;
    }

    bool readSharedStrings(std::vector<QByteArrayView> parts)
    {
        if (parts.front().size() < 8)
            return false;
        const quint32 unique = le32(parts.front().data() + 4);
        // What the declared strings will hold at the least is spent before
        // any is read: a table declaring millions of empty strings is refused
        // at once. Each string takes three bytes of the records at the least,
        // so a count past what they can carry (some writers count more
        // strings than they write) spends no more than the records allow.
        qint64 bytes = -8;
        for (const QByteArrayView part : parts)
            bytes += part.size();
        const qint64 declared = std::min<qint64>(unique, std::max<qint64>(bytes, 0) / 3);
        const qint64 least = ReadBudget::textCost(0);
        m_budget->spend(declared * least);
        m_shared.clear();
        m_shared.reserve(qsizetype(declared));
        SplitReader reader(std::move(parts));
        if (!reader.skip(8))
            return false;
        // a string cut short is damage
        for (qint64 i = 0; i < declared && !reader.atEnd(); ++i) {
            QString text;
            if (!reader.richString(&text))
                return false;
            m_budget->spend(ReadBudget::textCost(text.size()) - least);
            m_shared << text;
            m_budget->tick();
        }
        m_budget->release((declared - m_shared.size()) * least);
        return true;
    }

    bool global(quint16 type, QByteArrayView rec)
    {
        const char *p = rec.data();
        switch (type) {
        case 0x0022: // DATEMODE
            if (rec.size() >= 2)
                m_date1904 = le16(p) == 1;
            break;
        case 0x0042: // CODEPAGE
            if (rec.size() >= 2)
                m_codepage = le16(p);
            break;
        case 0x041E: { // FORMAT
            if (rec.size() < 3)
                return false;
            QString code;
            if (m_biff8 ? !recordString(rec, 2, &code) : !shortString(rec, 2, &code))
                return false;
            m_budget->keepText(code.size());
            m_formats.insert(le16(p), code);
            break;
        }
        case 0x00E0: // XF
            if (rec.size() < 4)
                return false;
            m_budget->spend(2 * qint64(sizeof(int)));
            m_xfFormats.push_back(le16(p + 2));
            break;
        case 0x0085: { // BOUNDSHEET
            if (rec.size() < 7)
                return false;
            BiffSheet s;
            s.offset = le32(p);
            s.type = quint8(p[5]);
            if (!shortString(rec, 6, &s.name) || s.offset >= quint32(m_s.size()))
                return false;
            m_budget->spend(2 * qint64(sizeof(BiffSheet)));
            m_budget->keepText(s.name.size());
            m_sheets.push_back(std::move(s));
            break;
        }
        default:
            break;
        }
        return true;
    }

    NumberKind xfKind(quint16 xf) const
    {
        if (xf >= m_xfFormats.size())
            return NumberKind::Plain;
        const int id = m_xfFormats[xf];
        const auto it = m_formats.constFind(id);
        return it != m_formats.constEnd() ? formatCodeKind(*it) : builtinFormatKind(id);
    }

    QByteArray m_s;
    ReadBudget *m_budget;
    bool m_biff8 = true;
    bool m_date1904 = false;
    int m_codepage = 1252;
    QHash<int, QString> m_formats;
    std::vector<int> m_xfFormats;
    std::vector<BiffSheet> m_sheets;
    QStringList m_shared;
};

// ---------------------------------------------------------------------------

class XlsSource final : public WorkbookSource {
public:
    bool open(const QString &path, QString *reason, ReadStop stop)
    {
        m_budget.setStop(std::move(stop));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *reason = reasonDamaged();
            return false;
        }
        // The file's bytes are held while the workbook stream is copied out
        // of them, and let go before its records are read; a file past what
        // may be held is refused unread.
        QByteArray stream;
        {
            HeldBytes fileBytes(&m_budget, file.size());
            QByteArray bytes;
            CompoundFile cf(&m_budget);
            if (!readWholeFile(&file, &bytes, &m_budget) || !cf.parse(bytes)) {
                qWarning("xls: %s is no readable compound file", qPrintable(path));
                *reason = reasonDamaged();
                return false;
            }
            // Office 2007 and later keep a workbook with an open password (of
            // either extension) as an encrypted package in a compound file.
            if (cf.hasStream(QStringLiteral("EncryptedPackage"))) {
                *reason = reasonPassword();
                return false;
            }
            if (!cf.stream(QStringLiteral("Workbook"), &stream) && !cf.stream(QStringLiteral("Book"), &stream)) {
                qWarning("xls: %s holds no workbook stream", qPrintable(path));
                *reason = reasonDamaged();
                return false;
            }
        }
        file.close();
        m_reader = std::make_unique<BiffReader>(std::move(stream), &m_budget);
        switch (m_reader->readGlobals()) {
        case BiffReader::Globals::Ok:
            break;
        case BiffReader::Globals::Encrypted:
            *reason = reasonPassword();
            return false;
        case BiffReader::Globals::Damaged:
            qWarning("xls: %s: the workbook records are damaged or older than Excel 95", qPrintable(path));
            *reason = reasonDamaged();
            return false;
        }
        for (const BiffSheet &s : m_reader->sheets())
            if (s.type == 0) // chart, macro and module sheets are no worksheets
                m_sheets.push_back(&s);
        return true;
    }

    QStringList sheetNames() const override
    {
        QStringList names;
        for (const BiffSheet *s : m_sheets)
            names << s->name;
        return names;
    }

    std::shared_ptr<SheetData> loadSheet(int index, QString *reason) override
    {
        auto data = std::make_shared<SheetData>();
        if (!m_reader->readSheet(*m_sheets.at(size_t(index)), data.get())) {
            qWarning("xls: the records of sheet %d are damaged", index);
            *reason = reasonDamaged();
            return nullptr;
        }
        return data;
    }

private:
    ReadBudget m_budget;
    std::unique_ptr<BiffReader> m_reader;
    std::vector<const BiffSheet *> m_sheets;
};

} // namespace

std::unique_ptr<WorkbookSource> openXls(const QString &path, QString *reason, ReadStop stop)
{
    auto source = std::make_unique<XlsSource>();
    if (!source->open(path, reason, std::move(stop)))
        return nullptr;
    return source;
}

} // namespace qv::xlread

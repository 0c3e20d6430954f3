/*
 * Corrects what text a PDF yields when it is searched or copied, without touching how it looks.
 * The cross-reference table leads to each ToUnicode map, which is parsed, renamed through the
 * fonts' glyphs and written out again. Changes are gathered as edits against the original bytes
 * and spliced in one pass; then the table's offsets and the startxref number are moved by what the
 * edits added or removed. A layout the parser does not expect ends the work with false, and the
 * caller's bytes are replaced only at the very end.
 */
#include "platform/report/pdf_text.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QMap>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace qv {

namespace {

/// A CMap's character names by code (CID).
using CMapEntries = QMap<quint32, QString>;

// Reads big-endian 16-bit units: "0041" gives one QChar, "D840DC0B" a surrogate pair of two. A
// last byte without a partner is dropped.
QString utf16FromHex(QByteArrayView hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex.toByteArray());
    QString out;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out += QChar(char16_t((uchar(bytes.at(i)) << 8) | uchar(bytes.at(i + 1))));
    return out;
}

// The inverse of utf16FromHex: four upper-case digits for each UTF-16 unit, so a character past
// U+FFFF becomes eight.
QByteArray hexOfUtf16(const QString &s)
{
    QByteArray out;
    for (QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

/// Reads the bfchar and bfrange entries of a ToUnicode CMap; false when it
/// holds something else in their place.
bool parseCMap(const QByteArray &cmap, CMapEntries *entries, QByteArray *codespace)
{
    // Which block the scan is in; hex strings count as entries only between a begin and its
    // matching end word.
    enum class Mode { None, Char, Range };
    Mode mode = Mode::None;
    QList<QByteArray> pending; // hex strings of the entry being read
    bool inArray = false;
    QList<QByteArray> array;
    const int n = int(cmap.size());
    for (int i = 0; i < n;) {
        const char c = cmap.at(i);
        if (c == '<') {
            const int end = cmap.indexOf('>', i);
            if (end < 0)
                return false;
            const QByteArray hex = cmap.mid(i + 1, end - i - 1).trimmed();
            i = end + 1;
            // Outside a block a hex string means nothing here. This also passes over the "<<" of
            // the CIDSystemInfo dictionary, whose text up to the first '>' is taken as one string.
            if (mode == Mode::None)
                continue;
            if (inArray) {
                array << hex;
                continue;
            }
            pending << hex;
            if (mode == Mode::Char && pending.size() == 2) {
                entries->insert(pending.at(0).toUInt(nullptr, 16), utf16FromHex(pending.at(1)));
                pending.clear();
            } else if (mode == Mode::Range && pending.size() == 3) {
                // <lo> <hi> <first>: the last UTF-16 unit counts up
                const quint32 lo = pending.at(0).toUInt(nullptr, 16);
                const quint32 hi = pending.at(1).toUInt(nullptr, 16);
                QString name = utf16FromHex(pending.at(2));
                if (name.isEmpty() || hi < lo || hi - lo > 0xFFFF)
                    return false;
                // For example <0041> <0043> <0061> names 0x41 "a", 0x42 "b" and 0x43 "c". Only the
                // last unit counts up, so a name of several units keeps its beginning.
                for (quint32 code = lo; code <= hi; ++code) {
                    entries->insert(code, name);
                    name.back() = QChar(char16_t(name.back().unicode() + 1));
                }
                pending.clear();
            }
            continue;
        }
        if (c == '[' || c == ']') {
            // An array may open only in a range block, after its lo and hi and not inside another
            // array, and may close only when one is open.
            if (mode != Mode::Range || (c == '[') == inArray || (c == '[' && pending.size() != 2))
                return false;
            inArray = c == '[';
            ++i;
            if (!inArray) {
                const quint32 lo = pending.at(0).toUInt(nullptr, 16);
                const quint32 hi = pending.at(1).toUInt(nullptr, 16);
                // The array form lists one name for each code, so <0005> <0007> needs exactly
                // three; another count would shift or lose names.
                if (hi < lo || hi - lo + 1 != quint32(array.size()))
                    return false;
                for (quint32 k = 0; k < quint32(array.size()); ++k)
                    entries->insert(lo + k, utf16FromHex(array.at(k)));
                array.clear();
                pending.clear();
            }
            continue;
        }
        if (QChar::isLetter(uchar(c))) {
            int end = i;
            while (end < n && QChar::isLetter(uchar(cmap.at(end))))
                ++end;
            const QByteArray word = cmap.mid(i, end - i);
            if (word == "beginbfchar" || word == "beginbfrange") {
                if (mode != Mode::None)
                    return false;
                mode = word == "beginbfchar" ? Mode::Char : Mode::Range;
            } else if (word == "endbfchar" || word == "endbfrange") {
                // An entry cut short by the end of its block makes the whole map unreadable,
                // rather than being dropped silently.
                if (!pending.isEmpty() || inArray)
                    return false;
                mode = Mode::None;
            } else if (word == "begincodespacerange") {
                const int close = cmap.indexOf("endcodespacerange", end);
                if (close < 0)
                    return false;
                *codespace = cmap.mid(end, close - end).trimmed();
                // The codespace text is kept as it stands for writeCMap, and the scan resumes at
                // the closing word, which has no effect of its own.
                end = close;
            }
            i = end;
            continue;
        }
        // Spaces, digits, slashes and other punctuation carry nothing needed here.
        ++i;
    }
    // A block begun but never ended is refused.
    return mode == Mode::None;
}

// Writes every entry as a single bfchar, even those read from a range, because renaming may have
// broken the run of names. The result can therefore be much longer than the map it replaces.
QByteArray writeCMap(const CMapEntries &entries, const QByteArray &codespace)
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n";
    out += codespace.isEmpty() ? QByteArray("<0000> <FFFF>") : codespace;
    out += "\nendcodespacerange\n";
    const QList<quint32> codes = entries.keys();
    // a CMap block holds at most 100 entries
    for (qsizetype from = 0; from < codes.size(); from += 100) {
        // 250 entries make blocks of 100, 100 and 50.
        const qsizetype count = qMin<qsizetype>(100, codes.size() - from);
        out += QByteArray::number(count) + " beginbfchar\n";
        for (qsizetype k = from; k < from + count; ++k) {
            const quint32 code = codes.at(k);
            out += '<' + QByteArray::number(code, 16).rightJustified(4, '0').toUpper() + "> <"
                   + hexOfUtf16(entries.value(code)) + ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

/// The glyph of a character in a font; 0 when it has none.
quint32 glyphOf(const QRawFont &font, char32_t c)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&c, 1));
    // Glyph 0 is the font's "missing" glyph, so callers can treat 0 as no glyph. A character
    // shaped into more than one glyph counts as having none.
    return glyphs.size() == 1 ? glyphs.first() : 0;
}

/// Names each glyph by the character the page prints with it.
class Namer {
public:
    Namer(const QList<QFont> &fonts, const QSet<char32_t> &printed) : m_printed(printed)
    {
        QList<char32_t> sorted(printed.begin(), printed.end());
        // A QSet has no fixed order, and a later insert for the same glyph replaces the earlier
        // one. Sorting makes the highest code point win on every run, so the output does not vary.
        std::sort(sorted.begin(), sorted.end());
        for (const QFont &f : fonts) {
            const QRawFont raw = QRawFont::fromFont(f);
            if (!raw.isValid())
                continue;
            QHash<quint32, char32_t> byGlyph;
            for (char32_t c : sorted)
                if (const quint32 g = glyphOf(raw, c))
                    byGlyph.insert(g, c); // a glyph two printed characters share keeps either
            m_fonts.append({raw, byGlyph});
        }
    }

    /// The printed character sharing the glyph of `name`; `name` itself when
    /// it is printed or shares no glyph with a printed one.
    QString rename(const QString &name) const
    {
        const QList<uint> ucs = name.toUcs4();
        // toUcs4() joins surrogate pairs, so a rare ideograph still counts as one character. Names
        // of several characters, such as a ligature's, and empty names stay as they are.
        if (ucs.size() != 1 || m_printed.contains(char32_t(ucs.first())))
            return name;
        // A name is tried in every font, since the map does not say here which font it belongs to;
        // the first font with a match decides.
        for (const auto &[raw, byGlyph] : m_fonts) {
            const quint32 g = glyphOf(raw, char32_t(ucs.first()));
            // Without the test for 0, characters the font lacks would all seem to share a glyph.
            const auto it = g ? byGlyph.constFind(g) : byGlyph.constEnd();
            if (it != byGlyph.constEnd()) {
                const char32_t c = it.value();
                return QString::fromUcs4(&c, 1);
            }
        }
        return name;
    }

private:
    QSet<char32_t> m_printed;
    // Each usable font with its glyphs, mapped to the printed character that has them.
    QList<std::pair<QRawFont, QHash<quint32, char32_t>>> m_fonts;
};

// Replaces `length` bytes at `at` by `with`. Positions refer to the original bytes, and edits must
// not overlap, or the splice and the offset shifts in repairPdfText would go wrong.
struct Edit {
    qsizetype at;
    qsizetype length;
    QByteArray with;
};

} // namespace

bool repairPdfText(QByteArray &pdf, const QList<QFont> &fonts, const QSet<char32_t> &printed)
{
    // the cross-reference table: one section, fixed 20-byte entries
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return false;
    bool ok = false;
    // The 9 skips the word "startxref"; the number is the first line that follows it.
    const qsizetype xref = pdf.mid(startxref + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= startxref || !pdf.mid(xref).startsWith("xref"))
        return false;
    // When no line break follows, indexOf gives -1 and pos becomes 0, which the loop's first
    // condition catches.
    qsizetype pos = pdf.indexOf('\n', xref) + 1;
    QHash<int, qsizetype> offsets;                  // object number -> offset
    QList<std::pair<qsizetype, qsizetype>> entries; // entry position, offset (objects in use)
    while (pos > 0 && pos < startxref && !pdf.mid(pos, 7).startsWith("trailer")) {
        const qsizetype eol = pdf.indexOf('\n', pos);
        const QList<QByteArray> head = pdf.mid(pos, eol - pos).trimmed().split(' ');
        bool okFirst = false, okCount = false;
        const int first = head.value(0).toInt(&okFirst);
        const int count = head.value(1).toInt(&okCount);
        if (head.size() != 2 || !okFirst || !okCount || count < 0)
            return false;
        pos = eol + 1;
        for (int k = 0; k < count; ++k, pos += 20) {
            // An entry is a 10-digit offset, a space, a 5-digit generation, a space, the letter at
            // index 17 and a two-byte line end.
            const QByteArray entry = pdf.mid(pos, 20);
            if (entry.size() != 20 || (entry.at(17) != 'n' && entry.at(17) != 'f'))
                return false;
            if (entry.at(17) == 'n') {
                const qsizetype offset = entry.left(10).toLongLong(&ok);
                // Objects must lie before the table, because the search for maps below covers only
                // that part.
                if (!ok || offset >= xref)
                    return false;
                offsets.insert(first + k, offset);
                entries.append({pos, offset});
            }
        }
    }

    const Namer namer(fonts, printed);
    QList<Edit> edits;
    static const QRegularExpression reference(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(?!\\s+\\d+\\s+R)"));
    QSet<int> done;
    // Latin-1 turns each byte into one QChar, so positions in this string are also byte positions
    // in `pdf`, even across binary data.
    const QString text = QString::fromLatin1(pdf.left(xref));
    for (auto m = reference.globalMatch(text); m.hasNext();) {
        const int object = m.next().captured(1).toInt();
        // Fonts may refer to the same map; editing it twice would give overlapping edits.
        if (done.contains(object))
            continue;
        done.insert(object);
        const qsizetype at = offsets.value(object, -1);
        // The table must really lead to this object, or the edits would land in unrelated bytes.
        if (at < 0 || !pdf.mid(at).startsWith(QByteArray::number(object) + " 0 obj"))
            return false;
        const qsizetype stream = pdf.indexOf("stream", at);
        if (stream < 0 || stream >= xref)
            return false;
        const QString dict = text.mid(at, stream - at);
        const QRegularExpressionMatch len = length.match(dict);
        if (!len.hasMatch() || dict.contains(QLatin1String("/Filter")))
            return false; // a compressed or indirectly measured map: not as Qt writes it
        // Skips the word "stream" and its line end, which may be LF or CR LF; the data begins
        // right after.
        qsizetype data = stream + 6;
        if (pdf.at(data) == '\r')
            ++data;
        if (pdf.at(data) != '\n')
            return false;
        ++data;
        const qsizetype size = len.captured(1).toLongLong();
        if (data + size > xref)
            return false;
        CMapEntries names;
        QByteArray codespace;
        if (!parseCMap(pdf.mid(data, size), &names, &codespace))
            return false;
        bool renamed = false;
        for (auto it = names.begin(); it != names.end(); ++it) {
            const QString name = namer.rename(it.value());
            renamed = renamed || name != it.value();
            it.value() = name;
        }
        if (!renamed)
            continue;
        const QByteArray cmap = writeCMap(names, codespace);
        // The stream's /Length has to change with its data. The match position is relative to the
        // dictionary, hence the added `at`.
        edits.append({at + len.capturedStart(1), len.capturedLength(1), QByteArray::number(cmap.size())});
        edits.append({data, size, cmap});
    }
    if (edits.isEmpty())
        return false;

    // The splice copies forward from one edit to the next and needs them in ascending order.
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.at < b.at; });
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype from = 0;
    for (const Edit &e : edits) {
        out += pdf.mid(from, e.at - from);
        out += e.with;
        from = e.at + e.length;
    }
    out += pdf.mid(from);
    // Maps an original position to its place in the output. If /Length goes from 980 to 1012, that
    // edit adds 1 byte and the data 32, so an object at 5000 behind both moves to 5033, while one
    // before them stays.
    auto moved = [&](qsizetype offset) {
        qsizetype shift = 0;
        for (const Edit &e : edits)
            if (e.at < offset)
                shift += e.with.size() - e.length;
        return offset + shift;
    };
    // Ten digits replace ten digits, so the output keeps its size and moved() stays right for the
    // entries that follow.
    for (const auto &[entry, offset] : entries)
        out.replace(moved(entry), 10, QByteArray::number(moved(offset)).rightJustified(10, '0'));
    const qsizetype newStartxref = out.lastIndexOf("startxref");
    const qsizetype numberEnd = out.indexOf("%%EOF", newStartxref);
    if (numberEnd < 0)
        return false;
    // Done last, since the new number may have more digits than the old; no offset in the table
    // points behind it.
    out.replace(newStartxref, numberEnd - newStartxref, "startxref\n" + QByteArray::number(moved(xref)) + '\n');
    pdf = out;
    return true;
}

// False covers both a failure to read or write and a file that needed no change.
bool repairPdfTextFile(const QString &file, const QList<QFont> &fonts, const QSet<char32_t> &printed)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray pdf = in.readAll();
    in.close();
    if (!repairPdfText(pdf, fonts, printed))
        return false;
    // QSaveFile writes to a temporary file and replaces the old one on commit, so a failed write
    // leaves the PDF intact.
    QSaveFile outFile(file);
    return outFile.open(QIODevice::WriteOnly) && outFile.write(pdf) == pdf.size() && outFile.commit();
}

} // namespace qv

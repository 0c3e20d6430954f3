/*
 * Reads the sheets of an .xlsx package into SheetData. ZipArchive loads the file and indexes its
 * directory; XlsxSource unpacks a part, utf8Xml() brings it to UTF-8 and XmlScanner pulls tokens
 * from it. open() has to succeed before loadSheet(): it follows the package's relationships to the
 * workbook and fills the sheet list, the shared strings and the number kinds that cells later
 * refer to by index. One ReadBudget belongs to the source and is charged by these steps for what
 * they hold. Broken input comes back as false or null with a reason, while exceeded limits go
 * through refuse().
 */
#include "platform/excel/xlsx_reader.h"

#include <QFile>
#include <QHash>
#include <QUrl>
#include <QtEndian>

#include <charconv>
#include <cstring>

#include <zlib.h>

namespace qv::xlread {

namespace {

// Strings in the package escape characters XML cannot carry as "_xHHHH_".
QString unescapeXString(QString s)
{
    // A text without the marker goes back untouched, so the character-by-character copy below is
    // made only where an escape may occur.
    if (!s.contains(u"_x"))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // An escape is seven characters long, so its closing underscore sits at i + 6 and must
        // still lie inside the string. "_x000D_" becomes U+000D.
        if (s.at(i) == u'_' && i + 6 < s.size() && s.at(i + 1) == u'x' && s.at(i + 6) == u'_') {
            bool ok = false;
            const ushort code = s.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                // Six here and one from the loop pass the seven characters, and the decoded
                // character is not scanned again: "_x005F_x000D_" gives the literal text
                // "_x000D_". If the four characters are no hex number, the underscore is copied as
                // it stands and the scan goes on behind it.
                i += 6;
                continue;
            }
        }
        out += s.at(i);
    }
    return out;
}

// "AB12" -> row 11, column 27; false when it is no cell reference.
bool parseRef(QByteArrayView ref, quint32 *row, quint32 *col)
{
    // Letters are base-26 digits running from A = 1 to Z = 26, so "AB" is 1 * 26 + 2 = 28 and,
    // less one, column 27. Lower-case letters count the same.
    qsizetype i = 0;
    quint32 c = 0;
    for (; i < ref.size(); ++i) {
        char ch = ref.at(i);
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
        if (ch < 'A' || ch > 'Z')
            break;
        c = c * 26 + quint32(ch - 'A' + 1);
        // Testing inside the loop keeps a long run of letters from overflowing c. The last column,
        // "XFD", gives exactly 16384.
        if (c > 16384)
            return false;
    }
    quint32 r = 0;
    const char *first = ref.data() + i;
    const char *last = ref.data() + ref.size();
    const auto [end, ec] = std::from_chars(first, last, r);
    // Both halves must be present and the digits must reach the end of the text, so "A", "12" and
    // "A1B" are refused. The outputs are written only after this test.
    if (i == 0 || first == last || ec != std::errc() || end != last || r == 0 || r > 1048576)
        return false;
    *row = r - 1;
    *col = c - 1;
    return true;
}

// Accepts one unsigned decimal number with XML white space around it and nothing else. For "12x"
// the result is false although 12 has already been stored, so a caller must not use *value after a
// failure.
bool parseUInt(QByteArrayView text, quint32 *value)
{
    const char *first = text.data();
    const char *last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t' || *first == '\r' || *first == '\n'))
        ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t' || last[-1] == '\r' || last[-1] == '\n'))
        --last;
    const auto [end, ec] = std::from_chars(first, last, *value);
    return first != last && ec == std::errc() && end == last;
}

// std::from_chars ignores the locale, so the decimal separator is a point whatever the user's
// settings are.
bool parseDouble(QByteArrayView text, double *value)
{
    const char *first = text.data();
    const char *last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t' || *first == '\r' || *first == '\n'))
        ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t' || last[-1] == '\r' || last[-1] == '\n'))
        --last;
    // std::from_chars takes a leading minus but no leading plus, so the plus is stepped over here.
    if (first < last && *first == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, last, *value);
    return first != last && ec == std::errc() && end == last;
}

// A pull scanner over UTF-8 XML for every part of the package: its cost is
// linear in the part, and what it keeps is bounded (kMaxXmlDepth elements
// open, kMaxXmlAttributes attributes a tag; past them the part is damaged).
// It checks that tags nest and entities are known, refuses document type
// declarations, and gives local names (namespace prefixes dropped).
class XmlScanner {
public:
    enum Token { Start, End, Text, Eof, Error };

    // The scanner copies nothing: names, attributes and text are views into `data`. The array must
    // outlive the scanner and stay unchanged while it is in use.
    explicit XmlScanner(const QByteArray &data) : m_p(data.constData()), m_end(data.constData() + data.size()) {}

    Token next()
    {
        // A self-closing tag was reported as Start by the previous call and gets its End here, so
        // callers see <c/> just as they see <c></c>.
        if (m_closeNext) {
            m_closeNext = false;
            m_stack.pop_back();
            return End;
        }
        while (m_p < m_end) {
            if (*m_p != '<') {
                const char *lt = static_cast<const char *>(std::memchr(m_p, '<', size_t(m_end - m_p)));
                // The text runs to the next tag or to the end of the input, with its entities
                // still undecoded.
                m_text = QByteArrayView(m_p, (lt ? lt : m_end) - m_p);
                m_p = lt ? lt : m_end;
                m_cdata = false;
                if (!m_stack.empty())
                    return Text;
                // Outside the root element white space is passed over, and other characters make
                // the document malformed.
                if (!blank(m_text))
                    return fail();
                continue;
            }
            // The order of these tests matters: a comment and a CDATA section also begin with
            // "<!", so both have to be recognised before the plain "<!" test refuses the document.
            if (startsWith("<?")) {
                if (!skipPast("?>"))
                    return fail();
            } else if (startsWith("<!--")) {
                if (!skipPast("-->"))
                    return fail();
            } else if (startsWith("<![CDATA[")) {
                const char *s = m_p + 9;
                if (m_stack.empty() || !skipPast("]]>"))
                    return fail();
                // skipPast() has left m_p behind the three characters of "]]>", so the content
                // runs from s to m_p - 3.
                m_text = QByteArrayView(s, m_p - 3 - s);
                m_cdata = true;
                return Text;
            } else if (startsWith("<!")) {
                return fail(); // no document type declarations
            } else if (startsWith("</")) {
                m_p += 2;
                const QByteArrayView name = readName();
                skipSpace();
                // The names are compared with their prefixes, so an element opened as "x:row" has
                // to be closed as "x:row".
                if (m_p >= m_end || *m_p != '>' || m_stack.empty() || m_stack.back() != name)
                    return fail();
                ++m_p;
                // The element leaves the stack before End is returned, so depth() at an End token
                // is already that of the parent. readText(), skipElement() and readStyles()
                // recognise the end of their element by this.
                m_stack.pop_back();
                return End;
            } else {
                return startTag();
            }
        }
        // The end of the input counts as Eof only when a root element was seen and everything has
        // been closed. An empty or cut-off part is therefore an error.
        return m_stack.empty() && m_sawRoot ? Eof : fail();
    }

    /// Local name of the current element (Start and End).
    QByteArrayView name() const { return localName(m_stack.empty() ? m_lastName : m_stack.back()); }
    /// An attribute of the current start tag by local name; raw (entities kept).
    QByteArrayView attribute(QByteArrayView local) const
    {
        // The attributes are those of the latest start tag. If two share a local name, such as
        // "id" and "r:id", the first in the tag is returned.
        for (const auto &[n, v] : m_attrs)
            if (localName(n) == local)
                return v;
        return {};
    }
    /// An attribute's value with its entities resolved; false when one is unknown.
    bool attributeText(QByteArrayView local, QString *out) const
    {
        // A missing attribute gives an empty string and true, so the result does not tell it from
        // an empty one. False means an entity could not be decoded.
        out->clear();
        const QByteArrayView raw = attribute(local);
        if (!raw.contains('&')) {
            *out = QString::fromUtf8(raw);
            return true;
        }
        return appendDecoded(raw, out);
    }
    /// Elements open, the current one included.
    qsizetype depth() const { return qsizetype(m_stack.size()); }
    /// The text token, entities resolved. A text past a cell's characters
    /// refuses the workbook (an entity is at most ten bytes for a character,
    /// so no longer token is converted first).
    bool appendText(QString *out) const
    {
        if (m_text.size() > 10 * kMaxCellChars)
            refuse(reasonTextTooLong());
        bool ok = true;
        if (m_cdata || !m_text.contains('&'))
            out->append(QString::fromUtf8(m_text));
        else
            ok = appendDecoded(m_text, out);
        // The limit is tested on the accumulated string because one cell's text can arrive in
        // several tokens, split by comments, CDATA sections or rich-text runs that append to the
        // same `out`.
        if (out->size() > kMaxCellChars)
            refuse(reasonTextTooLong());
        return ok;
    }
    /// All text inside the current element, after its Start token.
    bool readText(QString *out)
    {
        // The size is taken with the element itself on the stack. For an element at depth 3, the
        // End of a child leaves 3 and its own End leaves 2, which ends the loop. Text inside
        // children is included, and a self-closing element yields no text and true.
        const size_t depth = m_stack.size();
        for (;;) {
            switch (next()) {
            case Text:
                if (!appendText(out))
                    return false;
                break;
            case End:
                if (m_stack.size() < depth)
                    return true;
                break;
            case Start:
                break;
            default:
                return false;
            }
        }
    }
    /// Skips the rest of the current element, after its Start token.
    bool skipElement()
    {
        // Uses the same depth rule as readText(). The skipped content is still tokenised, so a
        // nesting error inside it is found, but its entities are not decoded and an unknown one
        // there goes unnoticed.
        const size_t depth = m_stack.size();
        for (;;) {
            const Token t = next();
            if (t == End && m_stack.size() < depth)
                return true;
            if (t == Eof || t == Error)
                return false;
        }
    }
    // Copies the stretches between entities and replaces the entities themselves: "a&lt;b" appends
    // "a", "<" and "b". The cuts fall at ASCII characters, so no UTF-8 sequence is split by them.
    // On failure `out` may already hold the text before the bad entity.
    static bool appendDecoded(QByteArrayView raw, QString *out)
    {
        qsizetype i = 0;
        while (i < raw.size()) {
            const qsizetype amp = raw.indexOf('&', i);
            if (amp < 0) {
                out->append(QString::fromUtf8(raw.sliced(i)));
                break;
            }
            out->append(QString::fromUtf8(raw.sliced(i, amp - i)));
            const qsizetype semi = raw.indexOf(';', amp);
            if (semi < 0)
                return false;
            const QByteArrayView ent = raw.sliced(amp + 1, semi - amp - 1);
            if (ent == "lt")
                out->append(u'<');
            else if (ent == "gt")
                out->append(u'>');
            else if (ent == "amp")
                out->append(u'&');
            else if (ent == "quot")
                out->append(u'"');
            else if (ent == "apos")
                out->append(u'\'');
            else if (ent.startsWith('#')) {
                bool ok = false;
                // A character reference is hexadecimal after "#x" and decimal otherwise: "&#x41;"
                // and "&#65;" both give "A".
                const uint code = ent.startsWith("#x") || ent.startsWith("#X") ? ent.sliced(2).toByteArray().toUInt(&ok, 16)
                                                                                 : ent.sliced(1).toByteArray().toUInt(&ok, 10);
                if (!ok || code == 0 || code > 0x10FFFF)
                    return false;
                const char32_t c = code;
                out->append(QString::fromUcs4(&c, 1));
            } else {
                return false;
            }
            i = semi + 1;
        }
        return true;
    }

private:
    Token fail()
    {
        m_p = m_end;
        m_stack.clear();
        m_sawRoot = false;
        return Error;
    }
    static bool blank(QByteArrayView t)
    {
        for (const char c : t)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                return false;
        return true;
    }
    static QByteArrayView localName(QByteArrayView n)
    {
        const qsizetype colon = n.indexOf(':');
        return colon < 0 ? n : n.sliced(colon + 1);
    }
    bool startsWith(const char *s) const
    {
        const size_t n = std::strlen(s);
        // The length is compared first so that memcmp does not read past the end of the part when
        // fewer bytes remain than the marker has.
        return size_t(m_end - m_p) >= n && std::memcmp(m_p, s, n) == 0;
    }
    bool skipPast(const char *s)
    {
        // On success the position is just behind the marker. When the marker is missing the
        // position stays where it was, and the callers treat that as malformed XML.
        const QByteArrayView rest(m_p, m_end - m_p);
        const qsizetype at = rest.indexOf(QByteArrayView(s));
        if (at < 0)
            return false;
        m_p += at + qsizetype(std::strlen(s));
        return true;
    }
    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n'))
            ++m_p;
    }
    // The name may come back empty. startTag() refuses that itself, and for an end tag the
    // comparison with the open element does, since names on the stack are not empty.
    QByteArrayView readName()
    {
        const char *s = m_p;
        while (m_p < m_end && *m_p != ' ' && *m_p != '\t' && *m_p != '\r' && *m_p != '\n' && *m_p != '/' && *m_p != '>'
               && *m_p != '=')
            ++m_p;
        return QByteArrayView(s, m_p - s);
    }
    Token startTag()
    {
        ++m_p;
        const QByteArrayView name = readName();
        // A second root element is refused here: the stack is empty again although a root has been
        // seen.
        if (name.isEmpty() || (m_stack.empty() && m_sawRoot))
            return fail();
        m_attrs.clear();
        for (;;) {
            skipSpace();
            if (m_p >= m_end)
                return fail();
            if (*m_p == '>') {
                ++m_p;
                break;
            }
            if (*m_p == '/') {
                if (m_p + 1 >= m_end || m_p[1] != '>')
                    return fail();
                m_p += 2;
                // The element is still pushed and reported as Start below; this flag makes the
                // following next() close it.
                m_closeNext = true;
                break;
            }
            const QByteArrayView attr = readName();
            skipSpace();
            if (attr.isEmpty() || m_p >= m_end || *m_p != '=')
                return fail();
            ++m_p;
            skipSpace();
            if (m_p >= m_end || (*m_p != '"' && *m_p != '\''))
                return fail();
            const char quote = *m_p++;
            const char *v = m_p;
            const char *close = static_cast<const char *>(std::memchr(m_p, quote, size_t(m_end - m_p)));
            // XML allows no "<" inside an attribute value, so finding one usually means that the
            // closing quote was missing and a later one was matched.
            if (!close || std::memchr(v, '<', size_t(close - v)))
                return fail();
            if (qsizetype(m_attrs.size()) >= kMaxXmlAttributes)
                return fail();
            m_attrs.emplace_back(attr, QByteArrayView(v, close - v));
            m_p = close + 1;
        }
        // The limit is tested before the push, so the stack holds at most kMaxXmlDepth names.
        if (qsizetype(m_stack.size()) >= kMaxXmlDepth)
            return fail();
        m_stack.push_back(name);
        m_lastName = name;
        m_sawRoot = true;
        return Start;
    }

    const char *m_p;
    const char *m_end;
    // The open elements from the root inwards, as qualified names pointing into the scanned bytes.
    std::vector<QByteArrayView> m_stack;
    // Qualified name and raw value of the attributes in the latest start tag. startTag() clears
    // the list, so values must be fetched before the next element is read.
    std::vector<std::pair<QByteArrayView, QByteArrayView>> m_attrs;
    QByteArrayView m_text;
    // Stands in for the stack in name() once the root has been closed and the stack is empty.
    QByteArrayView m_lastName;
    bool m_cdata = false;
    bool m_closeNext = false;
    bool m_sawRoot = false;
};

// Parts may be UTF-16 or start with a byte order mark; the scanner reads UTF-8.
// A converted part is held as `held` in place of the original.
QByteArray utf8Xml(QByteArray bytes, ReadBudget *budget, HeldBytes *held)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3); // in place: no second copy
        return bytes;
    }
    const bool le = bytes.startsWith("\xFF\xFE"), be = bytes.startsWith("\xFE\xFF");
    // Without a byte order mark the bytes are taken as UTF-8 and `held` keeps its claim. The
    // scanner skips the XML declaration, so an encoding named there has no influence.
    if (!le && !be)
        return bytes;
    // Three forms at once, for a moment: the part (held already), its text
    // (as many bytes) and the UTF-8 the text converts to (up to three bytes
    // a character, 1.5 times the part), which is then held in its place.
    const qint64 chars = (bytes.size() - 2) / 2;
    // Both claims are made before the text is allocated. For a part of 1002 bytes, mark included,
    // there are 500 characters, so 1000 bytes are claimed for the text and 1500 for the UTF-8.
    HeldBytes textHeld(budget, 2 * chars);
    HeldBytes utf8Held(budget, 3 * chars);
    QString text;
    text.resize(chars);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The two mark bytes are skipped and each pair is joined by its byte order: 41 00 in a
        // little-endian part and 00 41 in a big-endian one are both "A".
        const uchar a = uchar(bytes.at(2 + 2 * i)), b = uchar(bytes.at(3 + 2 * i));
        text[i] = QChar(le ? char16_t(a | (b << 8)) : char16_t((a << 8) | b));
    }
    QByteArray utf8 = text.toUtf8();
    *held = std::move(utf8Held);
    return utf8;
}

// Text of the <t> elements below the current element (a shared string item or
// an inline string), leaving out phonetic runs.
bool readRichText(XmlScanner &xml, QString *out)
{
    // `depth` counts the elements whose End this loop still has to see, beginning with the item
    // itself. readText() and skipElement() consume the End of their own element, so "t" and "rPh"
    // do not raise it, while a run "r" does. Two runs holding "a" and "b" take it through 1, 2, 1,
    // 2, 1, 0 and give "ab".
    QString text;
    for (int depth = 1; depth > 0;) {
        switch (xml.next()) {
        case XmlScanner::Start:
            if (xml.name() == "t") {
                if (!xml.readText(&text))
                    return false;
            } else if (xml.name() == "rPh") {
                if (!xml.skipElement())
                    return false;
            } else {
                ++depth;
            }
            break;
        case XmlScanner::End:
            --depth;
            break;
        // Characters outside a "t" element, such as indentation between runs, are not part of the
        // string.
        case XmlScanner::Text:
            break;
        default:
            return false;
        }
    }
    *out = unescapeXString(std::move(text));
    return true;
}

// ---------------------------------------------------------------------------
// The zip container. Read here over zlib rather than through a zip library:
// libxlsxwriter resolves its zip functions by their plain minizip names, and a
// zip library exporting the same names in this process takes those calls.
class ZipArchive {
public:
    // Missing means the directory has no such part, which callers may tolerate; Failed means it is
    // listed but cannot be unpacked, which ends the read.
    enum class Read { Ok, Missing, Failed };

    /// Takes the file, its bytes held against `budget` while the archive lives.
    bool open(const QString &path, QString *reason, ReadBudget *budget);
    qint64 fileSize() const { return m_data.size(); }
    /// The unpacked size the directory gives for a part; -1 when it is missing.
    qint64 partSize(const QString &name) const
    {
        const auto it = m_entries.constFind(name.toLower());
        // The size comes from the file as an unsigned 64-bit number. Capping it at 2^62 keeps the
        // conversion from turning negative, which would look like the -1 of a missing part.
        return name.isEmpty() || it == m_entries.constEnd() ? -1 : qint64(std::min<quint64>(it->size, quint64(1) << 62));
    }
    /// Reads a part by name (compared without letter case, as parts are).
    /// The inflater writes no more than the size the directory gives, which
    /// the caller has allowed for (partSize()).
    Read read(const QString &name, QByteArray *out, QString *reason) const;

private:
    // What the central directory says about a part. read() takes sizes, method and checksum from
    // here and not from the local header, where a zip written as a stream may leave the sizes at
    // zero.
    struct Entry {
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        quint64 packed = 0;
        quint64 size = 0;
        quint64 offset = 0;
    };
    // Offsets and lengths read from the file go through this check before they are used.
    // Subtracting on the right avoids the overflow that offset + length could have: in a 100-byte
    // file, offset 90 with length 20 compares 20 to 10 and gives null.
    const uchar *at(quint64 offset, quint64 length) const
    {
        return offset <= quint64(m_data.size()) && length <= quint64(m_data.size()) - offset
                   ? reinterpret_cast<const uchar *>(m_data.constData()) + offset
                   : nullptr;
    }
    QByteArray m_data;
    HeldBytes m_held;
    // Not owned. It has to outlive the archive, because m_held has been charged against it.
    ReadBudget *m_budget = nullptr;
    // Keyed by the lower-case part name, so lookups must lower their name too.
    QHash<QString, Entry> m_entries;
};

template <typename T>
T le(const uchar *p)
{
    return qFromLittleEndian<T>(p);
}

bool ZipArchive::open(const QString &path, QString *reason, ReadBudget *budget)
{
    // The reason is preset to "damaged", so the early returns for malformed structures below need
    // no text of their own.
    QFile file(path);
    *reason = reasonDamaged();
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_held = HeldBytes(budget, file.size()); // a file past what may be held is refused unread
    m_budget = budget;
    if (!readWholeFile(&file, &m_data, budget))
        return false;
    const qint64 size = m_data.size();
    // 22 bytes is the length of the end record without a comment, hence the smallest possible zip.
    if (size < 22)
        return false;
    // The end-of-central-directory record, behind at most a 64 KiB comment.
    qint64 eocd = -1;
    // The search goes backwards from the last place the record can start, so the signature nearest
    // to the end of the file is taken.
    for (qint64 pos = size - 22; pos >= std::max<qint64>(0, size - 22 - 0xFFFF); --pos) {
        if (le<quint32>(at(quint64(pos), 4)) == 0x06054b50) {
            eocd = pos;
            break;
        }
    }
    if (eocd < 0)
        return false;
    const uchar *e = at(quint64(eocd), 22);
    quint64 count = le<quint16>(e + 10);
    quint64 dirSize = le<quint32>(e + 12);
    quint64 dirOffset = le<quint32>(e + 16);
    // A field filled with ones says that its real value is in the Zip64 record. A 20-byte locator
    // directly before the end record gives that record's offset. If no locator signature stands
    // there, the three values are used as read.
    if ((count == 0xFFFF || dirSize == 0xFFFFFFFF || dirOffset == 0xFFFFFFFF) && eocd >= 20) {
        const uchar *loc = at(quint64(eocd - 20), 20);
        if (le<quint32>(loc) == 0x07064b50) {
            const uchar *z = at(le<quint64>(loc + 8), 56);
            if (!z || le<quint32>(z) != 0x06064b50)
                return false;
            count = le<quint64>(z + 32);
            dirSize = le<quint64>(z + 40);
            dirOffset = le<quint64>(z + 48);
        }
    }
    // Refuses a directory that reaches outside the file before any entry is read.
    if (!at(dirOffset, dirSize))
        return false;
    quint64 pos = dirOffset;
    // `count` is not trusted as a bound: an entry takes at least 46 bytes and at() gives null past
    // the end of the file, so an exaggerated count ends in a failure.
    for (quint64 i = 0; i < count; ++i) {
        const uchar *c = at(pos, 46);
        if (!c || le<quint32>(c) != 0x02014b50)
            return false;
        Entry entry;
        entry.flags = le<quint16>(c + 8);
        entry.method = le<quint16>(c + 10);
        entry.crc = le<quint32>(c + 16);
        entry.packed = le<quint32>(c + 20);
        entry.size = le<quint32>(c + 24);
        entry.offset = le<quint32>(c + 42);
        const quint16 nameLength = le<quint16>(c + 28);
        const quint16 extraLength = le<quint16>(c + 30);
        const quint16 commentLength = le<quint16>(c + 32);
        // Name and extra field are checked as one block, which covers the pointer arithmetic on
        // the extra field below.
        const uchar *name = at(pos + 46, quint64(nameLength) + extraLength);
        if (!name)
            return false;
        // Zip64: the sizes and offset that did not fit follow in extra field 1.
        for (quint64 x = 0; x + 4 <= extraLength;) {
            const uchar *f = name + nameLength + x;
            const quint16 id = le<quint16>(f);
            const quint16 len = le<quint16>(f + 2);
            // An extra field that claims more bytes than are left ends the scan of the extras, but
            // the entry itself is kept.
            if (x + 4 + len > extraLength)
                break;
            if (id == 0x0001) {
                quint16 k = 0;
                // The values are stored in this fixed order, and only for fields that overflowed.
                // If size and offset are all ones but the packed size is not, the first eight
                // bytes go to the size and the next eight to the offset.
                for (quint64 *v : {&entry.size, &entry.packed, &entry.offset}) {
                    if (*v == 0xFFFFFFFF && k + 8 <= len) {
                        *v = le<quint64>(f + 4 + k);
                        k += 8;
                    }
                }
            }
            x += 4 + quint64(len);
        }
        // the entry, its node and bucket in the hash (twice, for the hash's
        // spare room) and its name
        budget->spend(2 * qint64(sizeof(Entry) + 3 * sizeof(void *)));
        budget->keepText(nameLength);
        budget->tick();
        // Insert replaces an existing key, so of two entries whose names differ at most in letter
        // case the later one counts.
        m_entries.insert(QString::fromUtf8(reinterpret_cast<const char *>(name), nameLength).toLower(), entry);
        pos += 46 + quint64(nameLength) + extraLength + commentLength;
    }
    return true;
}

ZipArchive::Read ZipArchive::read(const QString &name, QByteArray *out, QString *reason) const
{
    const auto it = m_entries.constFind(name.toLower());
    if (name.isEmpty() || it == m_entries.constEnd())
        return Read::Missing;
    const Entry &e = *it;
    *reason = reasonDamaged();
    const uchar *local = at(e.offset, 30);
    if (!local || le<quint32>(local) != 0x04034b50 || (e.flags & 0x0001)) // missing or encrypted entry
        return Read::Failed;
    // The lengths of name and extra field are read from the local header because its extra field
    // may differ in length from the directory's. The offset was checked just above, so this sum
    // cannot overflow.
    const quint64 dataOffset = e.offset + 30 + le<quint16>(local + 26) + le<quint16>(local + 28);
    const uchar *data = at(dataOffset, e.packed);
    if (!data)
        return Read::Failed;
    if (e.method == 0) {
        // A stored part is copied byte for byte, so its two sizes have to agree.
        if (e.packed != e.size)
            return Read::Failed;
        *out = QByteArray(reinterpret_cast<const char *>(data), qsizetype(e.size));
    } else if (e.method == 8) {
        out->resize(qsizetype(e.size));
        // Gives zlib a valid output address for an empty part. avail_out is then 0, so nothing is
        // written to it.
        char spare = 0;
        z_stream zs{};
        // A negative window size selects raw deflate data, which is how zip stores it, without
        // zlib's header and checksum. The CRC test at the end takes the place of that checksum.
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
            return Read::Failed;
        zs.next_in = const_cast<Bytef *>(data);
        zs.avail_in = uInt(e.packed);
        zs.next_out = reinterpret_cast<Bytef *>(e.size ? out->data() : &spare);
        // a few megabytes at a time, the stop asked between them
        constexpr quint64 kChunk = quint64(4) << 20;
        quint64 left = e.size;
        int rc = Z_OK;
        do {
            // A part of 10 MiB is inflated in steps of 4, 4 and 2 MiB. The step that covers all
            // the remaining output uses Z_FINISH, since the stream is expected to end within it.
            const quint64 step = std::min(left, kChunk);
            zs.avail_out = uInt(step);
            rc = inflate(&zs, step == left ? Z_FINISH : Z_NO_FLUSH);
            left -= step - zs.avail_out;
            if (rc == Z_OK && left > 0 && m_budget) {
                // checkStop() may throw. zlib's state is released before the exception passes on,
                // because nothing else here would free it.
                try {
                    m_budget->checkStop();
                } catch (...) {
                    inflateEnd(&zs);
                    throw;
                }
            }
        } while (rc == Z_OK && left > 0 && zs.avail_out == 0);
        // The stream must end and give exactly the directory's size. A longer one does not reach
        // its end in the space offered, and a shorter one fails the byte count.
        const bool complete = rc == Z_STREAM_END && zs.total_out == e.size;
        inflateEnd(&zs);
        if (!complete)
            return Read::Failed;
    } else {
        return Read::Failed;
    }
    // Applies to stored and inflated parts alike, and catches data that unpacked to the right
    // length with wrong content.
    if (crc32(0, reinterpret_cast<const Bytef *>(out->constData()), uInt(out->size())) != e.crc)
        return Read::Failed;
    reason->clear();
    return Read::Ok;
}

class XlsxSource final : public WorkbookSource {
public:
    bool open(const QString &path, QString *reason, ReadStop stop);
    QStringList sheetNames() const override
    {
        QStringList names;
        for (const auto &s : m_sheets)
            names << s.name;
        return names;
    }
    std::shared_ptr<SheetData> loadSheet(int index, QString *reason) override;

private:
    struct SheetRef {
        QString name;
        QString part; // empty when the workbook names no part for it
    };
    // `target` is already resolved to a full part name, so it can go straight to readPart(). Types
    // are compared by their ending, which lets URIs with different prefixes count as the same
    // type.
    struct Relation {
        QString type;
        QString target;
    };
    using Read = ZipArchive::Read;

    /// Unpacks a part, held against the budget through `held`; a part that
    /// unpacks too far beyond the file, or past what may be held, is refused
    /// before anything is unpacked.
    Read readPart(const QString &name, QByteArray *out, HeldBytes *held, QString *reason);
    QHash<QString, Relation> readRelations(const QString &part, bool *ok, QString *reason);
    bool readWorkbook(const QByteArray &xml, const QHash<QString, Relation> &rels);
    bool readSharedStrings(const QByteArray &xml);
    bool readStyles(const QByteArray &xml);

    ReadBudget m_budget; // first: the archive's bytes are held against it
    ZipArchive m_zip;
    std::vector<SheetRef> m_sheets;
    // A cell of type "s" holds an index into this list, so the order and the empty entries have to
    // be kept.
    QStringList m_shared;
    // Indexed by a cell's "s" attribute, in the order of the "xf" elements in "cellXfs".
    std::vector<NumberKind> m_xfKinds;
    // Selects the 1904 date system for serial numbers; handed to numberValue() in loadSheet().
    bool m_date1904 = false;
};

QString folderOf(const QString &part)
{
    // The slash stays on the folder: "xl/workbook.xml" gives "xl/", and a part at the root gives
    // an empty string.
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship target resolved against the folder of its source part.
QString resolveTarget(const QString &folder, const QString &target)
{
    // From the folder "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml",
    // "../docProps/app.xml" becomes "docProps/app.xml", and "/xl/styles.xml" ignores the folder.
    // The result has no leading slash, as in the zip's directory.
    QString t = QUrl::fromPercentEncoding(target.toUtf8());
    QStringList parts;
    if (!t.startsWith(u'/'))
        parts = folder.split(u'/', Qt::SkipEmptyParts);
    const QStringList steps = t.split(u'/', Qt::SkipEmptyParts);
    for (const QString &s : steps) {
        if (s == u".")
            continue;
        if (s == u"..") {
            // A ".." with nothing left to remove is dropped, so a target cannot climb above the
            // package root.
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << s;
    }
    return parts.join(u'/');
}

XlsxSource::Read XlsxSource::readPart(const QString &name, QByteArray *out, HeldBytes *held, QString *reason)
{
    // The previous part is released before the next is claimed, so a caller that reuses the same
    // buffer and claim is not charged for two parts at once.
    held->reset();
    out->clear();
    const qint64 size = m_zip.partSize(name);
    if (size < 0)
        return Read::Missing;
    // Both conditions must hold: a part up to kFreeUnpackBytes passes at any ratio, and a larger
    // one is measured against the size of the whole file, not its own packed size.
    if (size > kFreeUnpackBytes && size / kMaxUnpackRatio >= std::max<qint64>(m_zip.fileSize(), 1))
        refuse(reasonUnpacksTooFar());
    *held = HeldBytes(&m_budget, size);
    const Read r = m_zip.read(name, out, reason);
    if (r == Read::Failed)
        qWarning("xlsx: part %s cannot be read", qPrintable(name));
    return r;
}

QHash<QString, XlsxSource::Relation> XlsxSource::readRelations(const QString &part, bool *ok, QString *reason)
{
    QHash<QString, Relation> rels;
    *ok = true;
    const QString folder = folderOf(part);
    // For "xl/workbook.xml" this is "xl/_rels/workbook.xml.rels", and for the empty name, which
    // stands for the package itself, "_rels/.rels".
    const QString relsPart = folder + QStringLiteral("_rels/") + part.mid(folder.size()) + QStringLiteral(".rels");
    QByteArray bytes;
    HeldBytes held;
    const Read r = readPart(relsPart, &bytes, &held, reason);
    // A part without a relationships file simply has none: the result is empty and *ok stays true.
    // Only a file that is listed but unreadable sets it to false.
    if (r == Read::Failed)
        *ok = false;
    if (r != Read::Ok)
        return rels;
    bytes = utf8Xml(std::move(bytes), &m_budget, &held);
    XmlScanner xml(bytes);
    QString id, type, target, mode;
    for (;;) {
        const XmlScanner::Token token = xml.next();
        if (token == XmlScanner::Eof)
            return rels;
        if (token == XmlScanner::Error)
            break;
        if (token != XmlScanner::Start || xml.name() != "Relationship")
            continue;
        if (!xml.attributeText("TargetMode", &mode) || !xml.attributeText("Id", &id)
            || !xml.attributeText("Type", &type) || !xml.attributeText("Target", &target))
            break;
        // An external target is an address outside the package, so it must not be resolved to a
        // part name.
        if (mode == u"External")
            continue;
        m_budget.spend(2 * qint64(sizeof(Relation) + 3 * sizeof(void *)));
        m_budget.keepText(id.size());
        m_budget.keepText(type.size());
        m_budget.keepText(target.size());
        m_budget.tick();
        rels.insert(id, Relation{type, resolveTarget(folder, target)});
    }
    *ok = false;
    *reason = reasonDamaged();
    return {};
}

bool XlsxSource::readSharedStrings(const QByteArray &bytes)
{
    XmlScanner xml(bytes);
    for (;;) {
        switch (xml.next()) {
        case XmlScanner::Start:
            if (xml.name() == "si") {
                QString text;
                if (!readRichText(xml, &text))
                    return false;
                m_budget.keepText(text.size());
                // Appended even when the text is empty, because leaving an item out would shift
                // the index of those behind it.
                m_shared << text;
                m_budget.tick();
            }
            break;
        case XmlScanner::Eof:
            return true;
        case XmlScanner::Error:
            return false;
        default:
            break;
        }
    }
}

bool XlsxSource::readStyles(const QByteArray &bytes)
{
    QHash<int, QString> codes;
    std::vector<int> xfFormats;
    XmlScanner xml(bytes);
    qsizetype cellXfsDepth = 0; // while inside <cellXfs>: its depth
    QString code;
    for (bool done = false; !done;) {
        switch (xml.next()) {
        case XmlScanner::Eof:
            done = true;
            break;
        case XmlScanner::Error:
            return false;
        case XmlScanner::End:
            // The End of "cellXfs" leaves the depth one below the noted value: noted at 2, it is 1
            // after the close. From then on "xf" elements are ignored again, as are those of
            // "cellStyleXfs", which cells do not index.
            if (cellXfsDepth > 0 && xml.depth() < cellXfsDepth)
                cellXfsDepth = 0;
            break;
        case XmlScanner::Start:
            if (xml.name() == "numFmt") {
                if (!xml.attributeText("formatCode", &code))
                    return false;
                m_budget.keepText(code.size());
                codes.insert(xml.attribute("numFmtId").toByteArray().trimmed().toInt(), code);
            } else if (xml.name() == "cellXfs") {
                cellXfsDepth = xml.depth();
            } else if (cellXfsDepth > 0 && xml.name() == "xf") {
                m_budget.spend(2 * qint64(sizeof(int) + sizeof(NumberKind)));
                // One entry is added for each "xf", so positions match the cells' style numbers. A
                // missing or unreadable id becomes 0, the General format.
                xfFormats.push_back(xml.attribute("numFmtId").toByteArray().trimmed().toInt());
                if (!xml.skipElement())
                    return false;
            }
            break;
        case XmlScanner::Text:
            break;
        }
    }
    // Ids are turned into kinds after the whole part has been read, so it does not matter whether
    // a format code comes before or after the "xf" that uses it. A code defined in the file takes
    // precedence over the built-in meaning of the same id.
    m_xfKinds.clear();
    for (const int id : xfFormats) {
        const auto it = codes.constFind(id);
        m_xfKinds.push_back(it != codes.constEnd() ? formatCodeKind(*it) : builtinFormatKind(id));
    }
    return true;
}

bool XlsxSource::readWorkbook(const QByteArray &bytes, const QHash<QString, Relation> &rels)
{
    XmlScanner xml(bytes);
    bool isWorkbook = false;
    QString value;
    for (;;) {
        const XmlScanner::Token token = xml.next();
        if (token == XmlScanner::Eof)
            return isWorkbook;
        if (token == XmlScanner::Error)
            return false;
        if (token != XmlScanner::Start)
            continue;
        // The first element has to be the workbook; a different root means that the relationship
        // led to some other kind of part.
        if (!isWorkbook) {
            if (xml.name() != "workbook")
                return false;
            isWorkbook = true;
            continue;
        }
        if (xml.name() == "workbookPr") {
            const QByteArrayView v = xml.attribute("date1904");
            m_date1904 = v == "1" || v == "true";
        } else if (xml.name() == "sheet") {
            // This finds "r:id", since the lookup drops the prefix. The element's "sheetId" has a
            // different local name and is not matched.
            if (!xml.attributeText("id", &value))
                return false;
            // An unknown id gives an empty relation. The sheet is then still listed, with an empty
            // part name, and loadSheet() reports it as not found.
            const Relation rel = rels.value(value);
            // Chart, dialog and macro sheets are no worksheets.
            if (!rel.type.isEmpty() && !rel.type.endsWith(u"/worksheet"))
                continue;
            if (!xml.attributeText("name", &value))
                return false;
            m_budget.keepText(value.size());
            m_sheets.push_back(SheetRef{value, rel.target});
        }
    }
}

bool XlsxSource::open(const QString &path, QString *reason, ReadStop stop)
{
    // Set before the zip is opened, so a stop can already take effect while the file and its
    // directory are read.
    m_budget.setStop(std::move(stop));
    if (!m_zip.open(path, reason, &m_budget)) {
        qWarning("xlsx: %s is no readable zip", qPrintable(path));
        return false;
    }
    bool ok = true;
    // The package's relationships name the workbook part.
    QString bookPart;
    const auto rootRels = readRelations(QString(), &ok, reason);
    if (!ok)
        return false;
    for (const auto &rel : rootRels)
        if (rel.type.endsWith(u"/officeDocument"))
            bookPart = rel.target;
    // Without a usable relationship the customary place of the workbook part is tried.
    if (bookPart.isEmpty())
        bookPart = QStringLiteral("xl/workbook.xml");

    QByteArray bytes;
    HeldBytes held;
    const Read r = readPart(bookPart, &bytes, &held, reason);
    if (r != Read::Ok) {
        if (r == Read::Missing)
            *reason = reasonDamaged();
        return false;
    }
    // Needed before the workbook is parsed, because its sheets name their parts by relationship
    // id. This call uses a buffer of its own, so the workbook's bytes stay in `bytes`.
    const auto rels = readRelations(bookPart, &ok, reason);
    if (!ok)
        return false;
    bytes = utf8Xml(std::move(bytes), &m_budget, &held);
    if (!readWorkbook(bytes, rels)) {
        qWarning("xlsx: %s has no readable workbook part", qPrintable(path));
        *reason = reasonDamaged();
        // A failure halfway may have left some sheets in the list.
        m_sheets.clear();
        return false;
    }

    for (const auto &rel : rels) {
        const bool strings = rel.type.endsWith(u"/sharedStrings");
        const bool styles = rel.type.endsWith(u"/styles");
        if (!strings && !styles)
            continue;
        const Read pr = readPart(rel.target, &bytes, &held, reason);
        if (pr == Read::Failed)
            return false;
        // Both parts are optional. Without styles, numbers stay plain; without shared strings, a
        // cell that refers to one makes its sheet damaged.
        if (pr == Read::Missing)
            continue;
        bytes = utf8Xml(std::move(bytes), &m_budget, &held);
        if (!(strings ? readSharedStrings(bytes) : readStyles(bytes))) {
            qWarning("xlsx: %s: part %s is no well-formed XML", qPrintable(path), qPrintable(rel.target));
            *reason = reasonDamaged();
            return false;
        }
    }
    return true;
}

std::shared_ptr<SheetData> XlsxSource::loadSheet(int index, QString *reason)
{
    // `index` is a position in sheetNames(), which lists m_sheets in the same order.
    const SheetRef &ref = m_sheets.at(size_t(index));
    QByteArray bytes;
    HeldBytes held;
    const Read r = readPart(ref.part, &bytes, &held, reason);
    if (r == Read::Missing)
        *reason = QStringLiteral("找不到工作表“%1”").arg(ref.name);
    if (r != Read::Ok)
        return nullptr;

    auto data = std::make_shared<SheetData>();
    // The sheet data points to this source's budget, so that pointer is valid only as long as the
    // source lives.
    data->budget = &m_budget;
    // Shared strings keep their indexes; the sheet's own texts make the list
    // its own copy.
    data->strings = m_shared;
    // Charges the list's own array of string handles. The characters were charged in
    // readSharedStrings() and are shared between the copies.
    m_budget.spend(qint64(m_shared.size()) * qint64(sizeof(QString)));
    bytes = utf8Xml(std::move(bytes), &m_budget, &held);
    data->reserveCells(size_t(bytes.size() / 40)); // the cells a part of this size usually holds
    XmlScanner xml(bytes);
    // Both positions are those of the last row and cell seen, -1 for none. A row or cell without a
    // reference takes the next position, so a first row without "r" becomes row 0.
    qint64 row = -1;
    qint64 col = -1;
    bool ok = true;
    while (ok) {
        const XmlScanner::Token token = xml.next();
        if (token == XmlScanner::Eof)
            break;
        if (token == XmlScanner::Error) {
            ok = false;
            break;
        }
        if (token != XmlScanner::Start)
            continue;
        m_budget.tick();
        if (xml.name() == "row") {
            m_budget.checkStop(); // between rows: a stop asked for ends the read here
            const QByteArrayView rv = xml.attribute("r");
            quint32 n = 0;
            if (rv.isEmpty())
                ++row;
            else if (parseUInt(rv, &n) && n >= 1)
                row = qint64(n) - 1;
            else
                ok = false;
            if (row >= kMaxRows)
                refuse(reasonTooManyRows());
            col = -1;
            continue;
        }
        if (xml.name() != "c")
            continue;
        quint32 cr = 0, cc = 0;
        const QByteArrayView refText = xml.attribute("r");
        if (refText.isEmpty()) {
            // A cell without a reference needs a row to belong to and a free column behind the
            // previous cell.
            if (row < 0 || col + 1 >= 16384) {
                ok = false;
                break;
            }
            cr = quint32(row);
            cc = quint32(col + 1);
        } else if (!parseRef(refText, &cr, &cc)) {
            ok = false;
            break;
        }
        // The reference decides, even against the enclosing row. After a cell "C5" (row 4, column
        // 2), one without a reference is placed at row 4, column 3, which is D5.
        row = cr;
        col = cc;
        const QByteArrayView type = xml.attribute("t");
        quint32 style = 0;
        // An unreadable style number does not damage the sheet. It is reset because parseUInt()
        // may have stored part of it.
        if (!xml.attribute("s").isEmpty() && !parseUInt(xml.attribute("s"), &style))
            style = 0;

        QString v;
        QString inlineText;
        bool hasValue = false;
        // The calls for child elements consume their End tokens, so an End seen by this loop is
        // that of the cell itself.
        for (bool inCell = true; inCell && ok;) {
            switch (xml.next()) {
            case XmlScanner::Start:
                if (xml.name() == "v") {
                    ok = xml.readText(&v);
                    hasValue = true;
                } else if (xml.name() == "is") {
                    ok = readRichText(xml, &inlineText);
                    hasValue = true;
                } else {
                    ok = xml.skipElement(); // <f>, <extLst>
                }
                break;
            case XmlScanner::End:
                inCell = false;
                break;
            case XmlScanner::Text:
                break;
            default:
                ok = false;
            }
        }
        // A cell that has a style or a formula but no value adds nothing. After an error this
        // leads back to the loop's condition, which ends the read.
        if (!ok || !hasValue)
            continue;

        // The sheet's own texts go behind the shared ones: with 100 shared strings the first gets
        // index 100, and the indexes 0 to 99 stay valid.
        const auto addText = [&](const QString &text) {
            m_budget.keepText(text.size());
            data->strings << text;
            data->addText(cr, cc, data->strings.size() - 1);
        };
        if (type == "s") {
            quint32 i = 0;
            // An index that is no number or lies past the list marks the sheet as damaged.
            // Characters outside Latin-1 turn into "?" in the conversion and so fail the parse.
            ok = parseUInt(v.toLatin1(), &i) && i < quint32(m_shared.size());
            if (ok)
                data->addText(cr, cc, qsizetype(i));
        } else if (type == "inlineStr") {
            addText(inlineText);
        } else if (type == "str") {
            addText(unescapeXString(v));
        } else if (type == "e") {
            addText(v);
        } else if (type == "b") {
            data->add(cr, cc, v.trimmed() == u"1" || v.trimmed() == u"true");
        } else if (type == "d") {
            const QDateTime dt = QDateTime::fromString(v.trimmed(), Qt::ISODateWithMs);
            // Midnight is taken as a date without a time. Otherwise the clock time written in the
            // cell is kept and labelled UTC, so no change to local time moves it.
            if (dt.isValid())
                data->add(cr, cc, dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(QDateTime(dt.date(), dt.time(), Qt::UTC)));
            else if (const QDate d = QDate::fromString(v.trimmed(), Qt::ISODate); d.isValid())
                data->add(cr, cc, d);
            else
                addText(v);
        } else if (!v.isEmpty()) {
            // An empty value gives no cell, whereas one that is no number damages the sheet. A
            // style number beyond the table is treated as a plain number.
            double d = 0;
            ok = parseDouble(v.toLatin1(), &d);
            const NumberKind kind = style < m_xfKinds.size() ? m_xfKinds[style] : NumberKind::Plain;
            if (ok && kind == NumberKind::Plain)
                data->addNumber(cr, cc, d);
            else if (ok)
                data->add(cr, cc, numberValue(d, kind, m_date1904));
        }
    }
    if (!ok) {
        qWarning("xlsx: sheet part %s is damaged", qPrintable(ref.part));
        *reason = reasonDamaged();
        return nullptr;
    }
    return data;
}

} // namespace

// The caller owns the returned source. On failure the result is null and *reason tells why; `stop`
// is handed on to the source's budget and is also asked during later loadSheet() calls.
std::unique_ptr<WorkbookSource> openXlsx(const QString &path, QString *reason, ReadStop stop)
{
    auto source = std::make_unique<XlsxSource>();
    if (!source->open(path, reason, std::move(stop)))
        return nullptr;
    return source;
}

} // namespace qv::xlread

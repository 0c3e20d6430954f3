/*
 * Converts a report template to and from versioned JSON text and answers name lookups on it.
 * Writing and reading go through the same name tables, so one table row serves both directions of
 * an enum value. Writing leaves out many values that equal their defaults and reading puts those
 * defaults back, so both sides have to agree on them. Unknown enum words, non-numbers where num
 * expects a number, and unsupported versions end in ReportError. Smaller oddities, such as an
 * unknown frame letter, fall back quietly.
 */
#include "platform/report/report_template.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace qv {

// The text is kept twice: as UTF-8 in the base class for what(), and as a QString so that callers
// can show it without converting back.
ReportError::ReportError(const QString &m) : std::runtime_error(m.toStdString()), message(m) {}

QString ReportMasks::of(AccountMask kind) const
{
    switch (kind) {
    case AccountMask::Quantity: return sl;
    case AccountMask::Price: return dj;
    case AccountMask::Amount: return je;
    case AccountMask::None: break;
    }
    // Reached for None, so a text without an account mask gets an empty mask string.
    return QString();
}

namespace {

const QString kFormatTag = QStringLiteral("quorvane-report");

struct Names {
    const char *name;
    int value;
};

// These words are stored in saved templates. Renaming one makes valueOf throw on files that still
// hold the old word.
const Names kBandTypes[] = {
    {"reportTitle", int(BandType::ReportTitle)}, {"pageHeader", int(BandType::PageHeader)},
    {"groupHeader", int(BandType::GroupHeader)}, {"data", int(BandType::Data)},
    {"groupFooter", int(BandType::GroupFooter)}, {"summary", int(BandType::Summary)},
    {"pageFooter", int(BandType::PageFooter)},
};
const Names kObjectTypes[] = {
    {"text", int(ObjectType::Text)},       {"line", int(ObjectType::Line)},
    {"rect", int(ObjectType::Rect)},       {"picture", int(ObjectType::Picture)},
    {"barcode", int(ObjectType::Barcode)},
};
const Names kBarcodes[] = {
    {"ean13", int(BarcodeKind::Ean13)}, {"code128", int(BarcodeKind::Code128)}, {"qr", int(BarcodeKind::QrCode)}};
const Names kMasks[] = {{"none", int(AccountMask::None)},
                        {"sl", int(AccountMask::Quantity)},
                        {"dj", int(AccountMask::Price)},
                        {"je", int(AccountMask::Amount)}};
// The alignment fields are compared as whole ints, so each must hold exactly one of these flags. A
// combination such as AlignRight | AlignTop matches no row.
const Names kHAlign[] = {{"left", Qt::AlignLeft}, {"center", Qt::AlignHCenter}, {"right", Qt::AlignRight}};
const Names kVAlign[] = {{"top", Qt::AlignTop}, {"center", Qt::AlignVCenter}, {"bottom", Qt::AlignBottom}};

// Scans the table for the value. A value without a row gets the first row's name, so the order of
// the tables matters.
template <size_t N>
QString nameOf(const Names (&table)[N], int value)
{
    for (const Names &n : table)
        if (n.value == value)
            return QString::fromLatin1(n.name);
    return QString::fromLatin1(table[0].name);
}

// Only a missing key takes the fallback. A key that is present must match a word exactly,
// including case; null or a number becomes an empty string here, matches no row and throws. The
// what argument only names the key in the message.
template <size_t N>
int valueOf(const Names (&table)[N], const QJsonValue &v, int fallback, const char *what)
{
    if (v.isUndefined())
        return fallback;
    const QString s = v.toString();
    for (const Names &n : table)
        if (s == QLatin1String(n.name))
            return n.value;
    throw ReportError(QStringLiteral("报表格式错误: %1 \"%2\"").arg(QLatin1String(what), s));
}

// Writes one letter per side, in the order L, T, R, B: FrameLeft | FrameBottom is 1 + 8 = 9 and
// gives "LB".
QString frameText(int frame)
{
    QString s;
    if (frame & FrameLeft)
        s += QLatin1Char('L');
    if (frame & FrameTop)
        s += QLatin1Char('T');
    if (frame & FrameRight)
        s += QLatin1Char('R');
    if (frame & FrameBottom)
        s += QLatin1Char('B');
    return s;
}

// Reverse of frameText, but more lenient: order, case and repeats do not matter and other letters
// are skipped. "bl" gives 8 | 1 = 9, and an empty string gives 0, which is why a frameless object
// needs no key.
int frameValue(const QString &s)
{
    int f = 0;
    for (QChar c : s) {
        switch (c.toUpper().unicode()) {
        case 'L': f |= FrameLeft; break;
        case 'T': f |= FrameTop; break;
        case 'R': f |= FrameRight; break;
        case 'B': f |= FrameBottom; break;
        default: break;
        }
    }
    return f;
}

// Type, name and rectangle are written even at their defaults; other keys appear only when they
// carry something. The literal flag is not stored, so an object read back has it false.
QJsonObject objectToJson(const ReportObject &o)
{
    const ReportObject d; // defaults are left out to keep templates small
    QJsonObject j;
    j[QStringLiteral("type")] = nameOf(kObjectTypes, int(o.type));
    j[QStringLiteral("name")] = o.name;
    j[QStringLiteral("x")] = o.rect.x();
    j[QStringLiteral("y")] = o.rect.y();
    j[QStringLiteral("w")] = o.rect.width();
    j[QStringLiteral("h")] = o.rect.height();
    if (!o.text.isEmpty())
        j[QStringLiteral("text")] = o.text;
    if (!o.field.isEmpty())
        j[QStringLiteral("field")] = o.field;
    // The font is left out only when it equals the default as a whole. Once one part differs, the
    // size is written too, while the flags appear only when true because a missing flag reads as
    // false.
    if (!(o.font == d.font)) {
        QJsonObject f;
        if (!o.font.family.isEmpty())
            f[QStringLiteral("family")] = o.font.family;
        f[QStringLiteral("size")] = o.font.size;
        if (o.font.bold)
            f[QStringLiteral("bold")] = true;
        if (o.font.italic)
            f[QStringLiteral("italic")] = true;
        if (o.font.underline)
            f[QStringLiteral("underline")] = true;
        j[QStringLiteral("font")] = f;
    }
    if (o.halign != d.halign)
        j[QStringLiteral("halign")] = nameOf(kHAlign, o.halign);
    if (o.valign != d.valign)
        j[QStringLiteral("valign")] = nameOf(kVAlign, o.valign);
    if (o.frame)
        j[QStringLiteral("frame")] = frameText(o.frame);
    if (o.lineWidth != d.lineWidth)
        j[QStringLiteral("lineWidth")] = o.lineWidth;
    if (!o.format.isEmpty())
        j[QStringLiteral("format")] = o.format;
    if (o.mask != AccountMask::None)
        j[QStringLiteral("mask")] = nameOf(kMasks, int(o.mask));
    if (!o.visible)
        j[QStringLiteral("visible")] = false;
    if (!o.wordWrap)
        j[QStringLiteral("wordWrap")] = false;
    // A barcode states its kind and caption setting even at the defaults. For other types both are
    // dropped and come back as the defaults.
    if (o.type == ObjectType::Barcode) {
        j[QStringLiteral("barcode")] = nameOf(kBarcodes, int(o.barcode));
        j[QStringLiteral("showText")] = o.showText;
    }
    // JSON has no binary type, so the picture bytes travel as base64 text.
    if (!o.image.isEmpty())
        j[QStringLiteral("image")] = QString::fromLatin1(o.image.toBase64());
    if (o.type == ObjectType::Picture && !o.keepAspect)
        j[QStringLiteral("keepAspect")] = false;
    return j;
}

// A missing key gives the fallback, but a key of another type throws, so "12" in quotes or null is
// refused rather than read as 0.
double num(const QJsonObject &j, const char *key, double fallback)
{
    const QJsonValue v = j.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isDouble())
        throw ReportError(QStringLiteral("报表格式错误: %1").arg(QLatin1String(key)));
    return v.toDouble();
}

// Starts from a default object and passes its own members as fallbacks, so most defaults live in
// the header alone.
ReportObject objectFromJson(const QJsonObject &j)
{
    ReportObject o;
    o.type = ObjectType(valueOf(kObjectTypes, j.value(QStringLiteral("type")), int(ObjectType::Text), "type"));
    o.name = j.value(QStringLiteral("name")).toString();
    // Without a stored size an object becomes 20 by 5 mm at the band's corner. These fallbacks
    // stand here because a default QRectF is empty.
    o.rect = QRectF(num(j, "x", 0), num(j, "y", 0), num(j, "w", 20), num(j, "h", 5));
    o.text = j.value(QStringLiteral("text")).toString();
    o.field = j.value(QStringLiteral("field")).toString();
    // A missing font gives an empty object, so each lookup below falls to its own default and the
    // size stays 9.
    const QJsonObject f = j.value(QStringLiteral("font")).toObject();
    o.font.family = f.value(QStringLiteral("family")).toString();
    o.font.size = num(f, "size", o.font.size);
    o.font.bold = f.value(QStringLiteral("bold")).toBool();
    o.font.italic = f.value(QStringLiteral("italic")).toBool();
    o.font.underline = f.value(QStringLiteral("underline")).toBool();
    o.halign = valueOf(kHAlign, j.value(QStringLiteral("halign")), o.halign, "halign");
    o.valign = valueOf(kVAlign, j.value(QStringLiteral("valign")), o.valign, "valign");
    o.frame = frameValue(j.value(QStringLiteral("frame")).toString());
    o.lineWidth = num(j, "lineWidth", o.lineWidth);
    o.format = j.value(QStringLiteral("format")).toString();
    o.mask = AccountMask(valueOf(kMasks, j.value(QStringLiteral("mask")), int(o.mask), "mask"));
    // The fallback has to be true, since objectToJson writes this key only when it is false. The
    // same holds for wordWrap and keepAspect.
    o.visible = j.value(QStringLiteral("visible")).toBool(true);
    o.wordWrap = j.value(QStringLiteral("wordWrap")).toBool(true);
    o.barcode = BarcodeKind(valueOf(kBarcodes, j.value(QStringLiteral("barcode")), int(o.barcode), "barcode"));
    o.showText = j.value(QStringLiteral("showText")).toBool(true);
    const QString img = j.value(QStringLiteral("image")).toString();
    if (!img.isEmpty())
        o.image = QByteArray::fromBase64(img.toLatin1());
    o.keepAspect = j.value(QStringLiteral("keepAspect")).toBool(true);
    return o;
}

} // namespace

QByteArray ReportTemplate::toBytes() const
{
    QJsonObject root;
    // fromBytes checks these two keys before it looks at anything else.
    root[QStringLiteral("format")] = kFormatTag;
    root[QStringLiteral("version")] = kVersion;
    QJsonObject p;
    p[QStringLiteral("paper")] = page.paper;
    p[QStringLiteral("width")] = page.width;
    p[QStringLiteral("height")] = page.height;
    // Width and height stay the portrait sizes and only this word tells the orientation: a
    // landscape A4 page is still stored as 210 by 297.
    p[QStringLiteral("orientation")] = page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    // The order left, top, right, bottom is the only thing that identifies the four numbers, and
    // fromBytes relies on it.
    p[QStringLiteral("margins")] = QJsonArray{page.margins.left(), page.margins.top(), page.margins.right(),
                                              page.margins.bottom()};
    if (page.roll)
        p[QStringLiteral("roll")] = true;
    root[QStringLiteral("page")] = p;
    QJsonArray bs;
    for (const ReportBand &b : bands) {
        QJsonObject jb;
        jb[QStringLiteral("type")] = nameOf(kBandTypes, int(b.type));
        jb[QStringLiteral("name")] = b.name;
        jb[QStringLiteral("height")] = b.height;
        if (!b.dataset.isEmpty())
            jb[QStringLiteral("dataset")] = b.dataset;
        if (!b.condition.isEmpty())
            jb[QStringLiteral("condition")] = b.condition;
        if (!b.master.isEmpty())
            jb[QStringLiteral("master")] = b.master;
        if (!b.link.isEmpty())
            jb[QStringLiteral("link")] = b.link;
        if (!b.visible)
            jb[QStringLiteral("visible")] = false;
        QJsonArray objs;
        for (const ReportObject &o : b.objects)
            objs.append(objectToJson(o));
        jb[QStringLiteral("objects")] = objs;
        bs.append(jb);
    }
    root[QStringLiteral("bands")] = bs;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Checks the format tag and version first, then fills a local template, so a throw at any point
// leaves the caller without a half-read one.
ReportTemplate ReportTemplate::fromBytes(const QByteArray &bytes)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw ReportError(QStringLiteral("报表格式错误: 不是报表文件"));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != kFormatTag)
        throw ReportError(QStringLiteral("报表格式错误: 不是报表文件"));
    // A missing or non-numeric version becomes 0 and fails the lower bound.
    const int version = root.value(QStringLiteral("version")).toInt(0);
    if (version < 1 || version > kVersion)
        throw ReportError(QStringLiteral("报表格式错误: 版本%1不能读取").arg(version));

    ReportTemplate t;
    const QJsonObject p = root.value(QStringLiteral("page")).toObject();
    t.page.paper = p.value(QStringLiteral("paper")).toString(t.page.paper);
    t.page.width = num(p, "width", t.page.width);
    t.page.height = num(p, "height", t.page.height);
    // Any word other than "landscape", or none, means portrait.
    t.page.landscape = p.value(QStringLiteral("orientation")).toString() == QLatin1String("landscape");
    t.page.roll = p.value(QStringLiteral("roll")).toBool(false);
    const QJsonArray m = p.value(QStringLiteral("margins")).toArray();
    // Margins count only as a full set of four; otherwise the default of 10 mm on each side stays.
    if (m.size() == 4)
        t.page.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
    // Has to follow the orientation and margins, because printableWidth uses both. Portrait A4
    // with 10 mm margins leaves 210 - 10 - 10 = 190 and passes; side margins of 105 each leave 0
    // and are refused.
    if (t.page.width < 10 || t.page.height < 10 || t.page.printableWidth() <= 0)
        throw ReportError(QStringLiteral("报表格式错误: 纸张大小"));

    const QJsonArray bs = root.value(QStringLiteral("bands")).toArray();
    for (const QJsonValue &v : bs) {
        const QJsonObject jb = v.toObject();
        ReportBand b;
        b.type = BandType(valueOf(kBandTypes, jb.value(QStringLiteral("type")), int(BandType::Data), "band"));
        b.name = jb.value(QStringLiteral("name")).toString();
        // A missing height gives the default of 6 mm, and a negative one such as -3 is raised to
        // 0.
        b.height = qMax(0.0, num(jb, "height", b.height));
        b.dataset = jb.value(QStringLiteral("dataset")).toString();
        b.condition = jb.value(QStringLiteral("condition")).toString();
        b.master = jb.value(QStringLiteral("master")).toString();
        b.link = jb.value(QStringLiteral("link")).toString();
        b.visible = jb.value(QStringLiteral("visible")).toBool(true);
        const QJsonArray objs = jb.value(QStringLiteral("objects")).toArray();
        for (const QJsonValue &ov : objs)
            b.objects.append(objectFromJson(ov.toObject()));
        t.bands.append(b);
    }
    return t;
}

// Returns the first match in band order, ignoring case. The pointer leads into the template's own
// lists, so adding or removing bands or objects can invalidate it.
ReportObject *ReportTemplate::findObject(const QString &name)
{
    // Without this, an empty name would match the first unnamed object.
    if (name.isEmpty())
        return nullptr;
    for (ReportBand &b : bands)
        for (ReportObject &o : b.objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
    return nullptr;
}

const ReportObject *ReportTemplate::findObject(const QString &name) const
{
    return const_cast<ReportTemplate *>(this)->findObject(name);
}

// Follows the same rules as findObject: case is ignored, an empty name finds nothing, and the
// pointer lasts only while the band list is unchanged.
ReportBand *ReportTemplate::findBand(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (ReportBand &b : bands)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

// Counts up from 1 and fills gaps. Bands and objects share one set of names, compared without
// case: with an object Text1 and a band text2 taken, the prefix "Text" gives "Text3".
QString ReportTemplate::uniqueName(const QString &prefix) const
{
    for (int n = 1;; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!findObject(candidate) && !const_cast<ReportTemplate *>(this)->findBand(candidate))
            return candidate;
    }
}

QString bandTypeCaption(BandType type)
{
    switch (type) {
    case BandType::ReportTitle: return QStringLiteral("报表标题");
    case BandType::PageHeader: return QStringLiteral("页头");
    case BandType::GroupHeader: return QStringLiteral("分组头");
    case BandType::Data: return QStringLiteral("主项数据");
    case BandType::GroupFooter: return QStringLiteral("分组尾");
    case BandType::Summary: return QStringLiteral("报表合计");
    case BandType::PageFooter: return QStringLiteral("页脚");
    }
    return QString();
}

// The caption comes from the band's type, and the name only decides what follows it:
// "GroupHeader2" on a group header shows "分组头2", while "PageHeaderLeft" is shown in full after the
// caption.
QString bandDisplayName(const ReportBand &band)
{
    // Anchored at both ends, so a name that merely contains one of these words counts as the
    // band's own. Being static, the pattern is built once.
    static const QRegularExpression given(
        QStringLiteral("^(?:ReportTitle|PageHeader|GroupHeader|MasterData|DetailData|Data|GroupFooter|"
                       "ReportSummary|Summary|PageFooter)(\\d*)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString caption = bandTypeCaption(band.type);
    const QRegularExpressionMatch m = given.match(band.name);
    if (!m.hasMatch())
        return band.name.isEmpty() ? caption : caption + QStringLiteral(": ") + band.name;
    // A name without digits captures an empty string, which converts to 0, so "Data" and "Data1"
    // both show the bare caption.
    const int number = m.captured(1).toInt();
    return number > 1 ? caption + QString::number(number) : caption;
}

// Sizes are width first, then height, as ReportPage stores them. Letter is 8.5 by 11 inches: 8.5 *
// 25.4 = 215.9 and 11 * 25.4 = 279.4.
QList<QPair<QString, QSizeF>> paperSizes()
{
    return {
        {QStringLiteral("A4"), {210, 297}},
        {QStringLiteral("A5"), {148, 210}},
        {QStringLiteral("B5"), {176, 250}},
        {QStringLiteral("Letter"), {215.9, 279.4}},
        {QStringLiteral("241x140"), {241, 140}}, // continuous pin-feed document forms
        {QStringLiteral("80x200"), {80, 200}},   // POS receipt roll
    };
}

} // namespace qv

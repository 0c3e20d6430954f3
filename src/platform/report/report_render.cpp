/*
 * Draws prepared report pages and sends them to a printer, a PDF or JPEG images. Every output goes
 * through paintPage, which works in tenths of a millimetre and scales them to the device, so the
 * outputs differ only in resolution and in how pages are started. The PDF paths run a second pass
 * on the finished file to repair its text layer, which has to come after the painter has ended.
 * fittedFontSize measures with the same font and text area that the drawing uses, so its answer
 * holds for what is painted.
 */
#include "platform/report/report_render.h"

#include "platform/report/pdf_text.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace qv {

namespace {

// Font sizes end up as whole pixels in these units, so this value also sets how finely they round:
// half a unit is 0.05 mm.
constexpr double kUnits = 10; // painting units per mm

QRectF units(const QRectF &mm)
{
    return QRectF(mm.x() * kUnits, mm.y() * kUnits, mm.width() * kUnits, mm.height() * kUnits);
}

QFont itemFont(const ReportFont &f)
{
    QFont font(f.family.isEmpty() ? defaultReportFont() : f.family);
    // Points become painting units, not device pixels: 10 pt gives 10 * 25.4 / 72 * 10 = 35.3, set
    // as 35. The lower bound of 1 is needed because Qt rejects a pixel size of zero.
    font.setPixelSize(qMax(1, qRound(f.size * 25.4 / 72.0 * kUnits)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    // Hinting would fit glyphs to one device's pixel grid, and text measured at one resolution
    // would then come out wider or narrower at another.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Each character drawn with the glyph the font's character map gives it:
    // shaping put other glyphs on digits next to Latin letters, glyphs a PDF's
    // text layer cannot name ("CJ2612140001" read back as "CJ").
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

/// Gives a PDF written from `report` the characters its pages show (see
/// pdf_text.h).
void repairTextLayer(const PreparedReport &report, const QString &file)
{
    QList<QFont> fonts;
    QSet<QString> seen;
    // Characters are pooled over all fonts, as whole code points, so one stored as a surrogate
    // pair counts once.
    QSet<char32_t> printed;
    for (const PreparedPage &page : report.pages)
        for (const PreparedItem &it : page.items) {
            if (!it.printsText())
                continue;
            for (char32_t c : it.text.toUcs4())
                printed.insert(c);
            const QFont font = itemFont(it.font);
            // Size and underline are left out of the key, so a face used at 8 pt and 12 pt is
            // listed once, with the size met first.
            const QString face = QStringLiteral("%1|%2|%3").arg(font.family()).arg(font.weight()).arg(font.italic());
            if (!seen.contains(face)) {
                seen.insert(face);
                fonts << font;
            }
        }
    repairPdfTextFile(file, fonts, printed);
}

void drawFrame(QPainter &p, const QRectF &r, int frame, double widthMm)
{
    if (!frame)
        return;
    // The pen is centred on the box edge. Its square caps reach half a line width past each end,
    // so two sides that meet close their corner without a notch.
    p.setPen(QPen(Qt::black, widthMm * kUnits, Qt::SolidLine, Qt::SquareCap));
    if (frame & FrameLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (frame & FrameTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (frame & FrameRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (frame & FrameBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

/// The area of a text's box its text is drawn in (units).
QRectF textArea(const QRectF &r) { return r.adjusted(0.5 * kUnits, 0.2 * kUnits, -0.5 * kUnits, -0.2 * kUnits); }

/// True when `text` in `font` stands inside `area` (units): every line on one
/// row no wider than the area (a single row may be taller than a low box, its
/// glyphs stay inside), or, when it wraps, its wrapped rows within both sides.
bool textFits(const QFont &font, const QString &text, const QRectF &area, bool wordWrap)
{
    // a little room for the rounding of glyph advances on other devices
    const double width = area.width() * 0.98;
    const QFontMetricsF fm(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    double widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, fm.horizontalAdvance(line));
    // The height is checked only when the text itself holds line breaks; a single row passes on
    // width alone.
    if (widest <= width && (lines.size() == 1 || lines.size() * fm.lineSpacing() <= area.height()))
        return true;
    if (!wordWrap)
        return false;
    // The near-endless height lets the text wrap as far as it needs. The width still has to be
    // checked, since a word longer than the row cannot be broken and sticks out.
    const QRectF used = fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
    return used.width() <= width && used.height() <= area.height();
}

void drawText(QPainter &p, const QRectF &r, const PreparedItem &it, const QString &text)
{
    p.setFont(itemFont(it.font));
    p.setPen(Qt::black);
    const QRectF inner = textArea(r);
    int flags = it.halign | it.valign;
    if (it.wordWrap)
        flags |= Qt::TextWordWrap;
    p.save();
    // The clip is the whole box, not the inner text area, so text slightly too large may use the
    // margins but never reaches a neighbouring item.
    p.setClipRect(r);
    p.drawText(inner, flags, text);
    p.restore();
}

// Draws a code from an image with one pixel per module, read as one byte per pixel: values below
// 128 are dark. A linear code uses only the first row, stretched over the height; a matrix code
// uses all rows and no caption.
void drawBars(QPainter &p, const QRectF &r, const PreparedItem &it)
{
    QRectF area = r;
    if (it.showText && !it.matrix) {
        // The caption takes a strip 1.3 times the font size high at the bottom, and the bars keep
        // the rest. At 10 pt that is about 46 units, or 4.6 mm.
        const double textHeight = it.font.size * 25.4 / 72.0 * kUnits * 1.3;
        area.setHeight(qMax(0.0, r.height() - textHeight));
        PreparedItem label = it;
        label.halign = Qt::AlignHCenter;
        label.valign = Qt::AlignBottom;
        label.wordWrap = false;
        drawText(p, QRectF(r.left(), area.bottom(), r.width(), r.height() - area.height()), label, it.text);
    }
    // Without an image the text stands in for the code, unless the caption above has already
    // printed it.
    if (it.image.isNull()) {
        if (!it.showText || it.matrix)
            drawText(p, r, it, it.text);
        return;
    }
    const QImage &img = it.image;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    if (it.matrix) {
        const double side = qMin(area.width(), area.height());
        // Modules stay square: the shorter side of the area sets their size and the code is
        // centred. Rows use the module size taken from the image width, so the image is expected
        // to be square.
        const double module = side / img.width();
        const QPointF origin(area.center().x() - side / 2, area.center().y() - side / 2);
        for (int y = 0; y < img.height(); ++y) {
            const uchar *line = img.constScanLine(y);
            for (int x = 0; x < img.width();) {
                if (line[x] >= 128) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < img.width() && line[end] < 128)
                    ++end;
                p.drawRect(QRectF(origin.x() + x * module, origin.y() + y * module, (end - x) * module, module));
                x = end;
            }
        }
    } else {
        const double module = area.width() / img.width();
        const uchar *line = img.constScanLine(0);
        for (int x = 0; x < img.width();) {
            if (line[x] >= 128) {
                ++x;
                continue;
            }
            // Neighbouring dark modules become one rectangle, so no seam can show between them.
            // The row dark, dark, light, dark gives one rectangle two modules wide at 0 and one a
            // module wide at 3.
            int end = x;
            while (end < img.width() && line[end] < 128)
                ++end;
            p.drawRect(QRectF(area.left() + x * module, area.top(), (end - x) * module, area.height()));
            x = end;
        }
    }
    p.setBrush(Qt::NoBrush);
}

QPageLayout layoutOf(const PreparedPage &page)
{
    const QSizeF s = page.size;
    const bool landscape = s.width() > s.height();
    // The page size is given upright and the orientation turns it: a 297 x 210 mm page becomes 210
    // x 297 with Landscape. Passing the wide size along with Landscape would turn it twice.
    const QPageSize size(landscape ? s.transposed() : s, QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace

QString defaultReportFont()
{
    // The font list is searched once, on the first call, and the result is kept, even when none of
    // the names is installed.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char *name : {"Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Zen Hei"})
            if (families.contains(QLatin1String(name)))
                return QString::fromLatin1(name);
        return QString();
    }();
    return family;
}

double fittedFontSize(const PreparedItem &it)
{
    if (it.kind != PreparedItem::Text || it.text.trimmed().isEmpty())
        return it.font.size;
    const QRectF area = textArea(units(it.rect));
    if (area.width() <= 0 || area.height() <= 0)
        return it.font.size;
    ReportFont f = it.font;
    // Goes down by 0.5 pt until the text fits, with the last step cut to the minimum: 4.3 goes to
    // 4, not 3.8. At the minimum it stops even if the text still does not fit, and a font already
    // smaller than that keeps its size.
    while (!textFits(itemFont(f), it.text, area, it.wordWrap) && f.size > kMinReportFontSize)
        f.size = qMax(kMinReportFontSize, f.size - 0.5);
    return f.size;
}

void paintPage(QPainter &p, const PreparedPage &page, double pixelsPerMm)
{
    p.save();
    // Adds to the transform already set, so a caller can shift the page first, as
    // exportJpegStacked does. At 600 dpi there are 23.62 pixels per mm, so one unit is 2.362
    // pixels.
    p.scale(pixelsPerMm / kUnits, pixelsPerMm / kUnits);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Items are painted in list order, so a later one covers an earlier one.
    for (const PreparedItem &it : page.items) {
        const QRectF r = units(it.rect);
        switch (it.kind) {
        case PreparedItem::Text:
            drawText(p, r, it, it.text);
            drawFrame(p, r, it.frame, it.lineWidth);
            break;
        case PreparedItem::Line:
            p.setPen(QPen(Qt::black, it.lineWidth * kUnits, Qt::SolidLine, Qt::SquareCap));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PreparedItem::Rect:
            p.setPen(QPen(Qt::black, it.lineWidth * kUnits));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case PreparedItem::Image:
            if (!it.image.isNull()) {
                QRectF target = r;
                if (it.keepAspect) {
                    // A 200 x 100 image in a 300 x 300 box becomes 300 x 150, leaving 75 units
                    // free above and below.
                    const QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    target = QRectF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(),
                                    s.height());
                }
                p.drawImage(target, it.image);
            }
            drawFrame(p, r, it.frame, it.lineWidth);
            break;
        case PreparedItem::Bars:
            // Smoothing would give the bars grey edges; it is switched back on for the items that
            // follow.
            p.setRenderHint(QPainter::Antialiasing, false);
            drawBars(p, r, it);
            p.setRenderHint(QPainter::Antialiasing, true);
            break;
        }
    }
    p.restore();
}

bool printReport(const PreparedReport &report, QPrinter &printer)
{
    // Nothing to print counts as success, and the printer is not started.
    if (report.pages.isEmpty())
        return true;
    // Puts the painter's origin at the paper corner, where paintPage expects it, instead of at the
    // printable area.
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(report.pages.first()));
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const double ppm = printer.resolution() / 25.4;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            // The layout has to be set before newPage, because it applies to the page started
            // next. This lets each page have its own size and orientation.
            printer.setPageLayout(layoutOf(report.pages.at(i)));
            if (!printer.newPage())
                return false;
        }
        paintPage(p, report.pages.at(i), ppm);
    }
    if (!p.end())
        return false;
    // Only a printer writing to a PDF file leaves something to repair, and the file is complete
    // only after end().
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        repairTextLayer(report, printer.outputFileName());
    return true;
}

bool exportPdf(const PreparedReport &report, const QString &file, QString *error)
{
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("quorvane"));
    // The first page exists as soon as the painter begins, so its layout is set before that.
    if (!report.pages.isEmpty())
        writer.setPageLayout(layoutOf(report.pages.first()));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error)
            *error = QStringLiteral("不能写入文件 %1").arg(file);
        return false;
    }
    const double ppm = writer.resolution() / 25.4;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutOf(report.pages.at(i)));
            writer.newPage();
        }
        paintPage(p, report.pages.at(i), ppm);
    }
    if (!p.end()) {
        if (error)
            *error = QStringLiteral("不能写入文件 %1").arg(file);
        return false;
    }
    repairTextLayer(report, file);
    return true;
}

QImage pageImage(const PreparedPage &page, int dpi)
{
    const double ppm = dpi / 25.4;
    // An A4 page at 150 dpi has 5.906 pixels per mm and becomes 1240 x 1754 pixels. The lower
    // bound of 1 keeps a tiny page from giving a null image.
    QImage img(qMax(1, qRound(page.size.width() * ppm)), qMax(1, qRound(page.size.height() * ppm)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(ppm * 1000));
    img.setDotsPerMeterY(qRound(ppm * 1000));
    // A new QImage holds undefined pixels, and paintPage draws no background.
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page, ppm);
    return img;
}

QStringList exportJpeg(const PreparedReport &report, const QString &file, int dpi, QString *error)
{
    QStringList written;
    const QFileInfo fi(file);
    const QString suffix = fi.suffix().isEmpty() ? QStringLiteral("jpg") : fi.suffix();
    for (int i = 0; i < report.pages.size(); ++i) {
        // The first page keeps the name exactly as given; for "a.b.jpg" the second page is
        // "a.b_2.jpg". The data is JPEG whatever the suffix says.
        const QString name = i == 0 ? file
                                    : fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_%1.").arg(i + 1) + suffix);
        if (!pageImage(report.pages.at(i), dpi).save(name, "JPEG", 90)) {
            if (error)
                *error = QStringLiteral("不能写入文件 %1").arg(name);
            return {};
        }
        written << name;
    }
    // A report without pages also gives an empty list, but leaves *error untouched.
    return written;
}

bool exportJpegStacked(const PreparedReport &report, const QString &file, int dpi, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (report.pages.isEmpty())
        return fail(QStringLiteral("报表没有页"));
    // The image is as wide as the widest page and as high as all pages together; narrower pages
    // stand at the left with white beside them.
    double widthMm = 0, heightMm = 0;
    for (const PreparedPage &page : report.pages) {
        widthMm = qMax(widthMm, page.size.width());
        heightMm += page.size.height();
    }
    // JPEG sides stop at 65 535 pixels: a long report is drawn smaller
    constexpr double kMaxSide = 65000;
    const double longest = qMax(widthMm, heightMm) / 25.4;
    // Forty A4 pages are 11880 mm or 467.7 inches high, which at 150 dpi would be over 70000
    // pixels, so the resolution drops to about 139 dpi.
    const double fitted = longest > 0 ? qMin(double(dpi), kMaxSide / longest) : double(dpi);
    const double ppm = fitted / 25.4;
    QImage img(qMax(1, qRound(widthMm * ppm)), qMax(1, qRound(heightMm * ppm)), QImage::Format_RGB32);
    // A very large stack can still fail to get its memory, which shows as a null image.
    if (img.isNull())
        return fail(QStringLiteral("不能生成图片 %1").arg(file));
    img.setDotsPerMeterX(qRound(ppm * 1000));
    img.setDotsPerMeterY(qRound(ppm * 1000));
    img.fill(Qt::white);
    {
        // The inner block ends this painter before the image is saved.
        QPainter p(&img);
        double top = 0;
        for (const PreparedPage &page : report.pages) {
            p.save();
            // The offset is summed in millimetres and converted here, so rounding does not build
            // up from page to page.
            p.translate(0, top * ppm);
            paintPage(p, page, ppm);
            p.restore();
            top += page.size.height();
        }
    }
    if (!img.save(file, "JPEG", 90))
        return fail(QStringLiteral("不能写入文件 %1").arg(file));
    return true;
}

} // namespace qv

#pragma once
// A prepared report: the pages a template makes from its datasets, each a list
// of positioned items in millimetres from the paper's top-left corner. The
// preview, the printer, the PDF, JPEG and spreadsheet exports all draw from it.
#include "platform/report/report_template.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

namespace qv {

struct PreparedItem {
    enum Kind { Text, Line, Rect, Image, Bars };
    Kind kind = Text;
    QString name;      ///< the template object's name
    QRectF rect;       ///< mm on the page
    QString text;      ///< the text as printed (Text; the content under Bars)
    QVariant value;    ///< the one value a text shows (numbers, dates), else invalid
    QString format;    ///< the object's mask
    ReportFont font;
    int halign = Qt::AlignLeft;
    int valign = Qt::AlignVCenter;
    int frame = 0;
    double lineWidth = 0.2;
    bool wordWrap = true;
    QImage image;      ///< Image: the picture; Bars: one pixel per module, dark = bar
    bool keepAspect = true;
    bool matrix = false; ///< Bars: a two-dimensional code (square modules)
    bool showText = false; ///< Bars: print `text` under the bars

    /// True when the item puts its `text` on the page.
    bool printsText() const { return kind == Text || (kind == Bars && showText); }
};

/// An item carrying a template object's name, place (moved by origin) and
/// look; the caller sets its kind and content.
inline PreparedItem preparedLook(const ReportObject &o, const QPointF &origin = QPointF())
{
    PreparedItem it;
    it.name = o.name;
    it.rect = o.rect.translated(origin);
    it.format = o.format;
    it.font = o.font;
    it.halign = o.halign;
    it.valign = o.valign;
    it.frame = o.frame;
    it.lineWidth = o.lineWidth;
    it.wordWrap = o.wordWrap;
    it.keepAspect = o.keepAspect;
    return it;
}

struct PreparedPage {
    QSizeF size; ///< mm
    QList<PreparedItem> items;

    /// The texts of the page, top to bottom and left to right.
    QStringList texts() const;
    /// The first item made from the object `name`, nullptr when none.
    const PreparedItem *find(const QString &name) const;
};

struct PreparedReport {
    QList<PreparedPage> pages;
    int pageCount() const { return int(pages.size()); }
    /// Every text of every page, in page order.
    QStringList texts() const;

    /// The pages as a file keeps them (the preview's 保存 and 打开): the
    /// items as laid out, pictures and bars included, so the report opens
    /// again without its template or data.
    QByteArray toBytes() const;
    /// Pages read back from toBytes(); false when `bytes` are not such a file
    /// (another format, cut short or damaged) and `out` is left as it was.
    static bool fromBytes(const QByteArray &bytes, PreparedReport &out);
};

} // namespace qv

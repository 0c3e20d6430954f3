/*
 * Lays a report template out over its datasets into pages of positioned items, and turns those
 * pages into bytes and back. prepareReport runs one Engine twice: the first run yields the page
 * count, the second the pages it returns. Within a run, body bands pass through place(), which
 * breaks pages, then put(), which moves m_y down, then makeItem(), which evaluates expressions and
 * appends to the last page. Field values come from the rows in m_current rather than from moving
 * the datasets, so a row must be set there before its band is placed. PreparedReport's toBytes and
 * fromBytes must agree field by field.
 */
#include "platform/report/report_engine.h"

#include "platform/core/format.h"
#include "platform/core/typed_number.h"
#include "platform/picture/picture_bound.h"
#include "platform/report/barcode.h"
#include "platform/report/report_render.h"

#include <QBuffer>
#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPixmap>
#include <QRegularExpression>
#include <QTime>

namespace qv {

namespace {

/// Delphi date letters to Qt's: m -> M (month), n -> m (minutes).
QString qtDateMask(const QString &delphi)
{
    // One pass over the letters, so the "m" made from an "n" is not turned into a month again:
    // "yyyy-mm-dd hh:nn" gives "yyyy-MM-dd hh:mm".
    QString out;
    for (QChar c : delphi) {
        if (c == QLatin1Char('m') || c == QLatin1Char('M'))
            out += QLatin1Char('M');
        else if (c == QLatin1Char('n') || c == QLatin1Char('N'))
            out += QLatin1Char('m');
        else
            out += c;
    }
    return out;
}

/// A number a SUM takes from a value: numbers, numeric text; else 0.
double asNumber(const QVariant &v)
{
    if (isNumberType(v))
        return v.toDouble();
    // Text that does not parse adds nothing, so one unreadable cell leaves the rest of a sum
    // intact.
    bool ok = false;
    const double d = parseNumber(v.toString(), &ok);
    return ok ? d : 0.0;
}

// Splits a reference such as 明细."金额" into dataset 明细 and column 金额. The quotes are required: a
// name with a dot but no quotes is looked up as a bare column name.
const QRegularExpression &qualifiedRef()
{
    static const QRegularExpression re(QStringLiteral("^([^.\"]+?)\\s*\\.\\s*\"(.*)\"$"));
    return re;
}

/// Where evaluation stands: the band's dataset for bare names, the rows a SUM
/// runs over (per dataset; all rows when absent), the line number.
struct Scope {
    // Null for bands that belong to no dataset, such as titles, page headers and summaries; bare
    // names are then searched in all datasets.
    ReportDataset *ds = nullptr;
    // First and last row, counted from 0, both included.
    QHash<const ReportDataset *, QPair<int, int>> ranges;
    // Counts from 1 for data rows; stays 0 for bands that are not a data row.
    int line = 0;
};

// Holds the layout state of one run. The template is kept by reference and the datasets by plain
// pointer, so both must outlive the engine. It can run repeatedly because run() and newPage()
// reset what the previous run left.
class Engine {
public:
    Engine(const ReportTemplate &t, const QList<ReportDataset *> &datasets, const ReportMasks &masks)
        : m_t(t), m_datasets(datasets), m_masks(masks)
    {
    }

    // Makes all pages; totalPages is 0 when the count is still unknown. At least one page results,
    // even when no dataset has rows.
    PreparedReport run(int totalPages)
    {
        m_total = totalPages;
        m_out = PreparedReport();
        // Each dataset starts at its own current row. This must precede newPage(), because the
        // title and page header bands already read fields.
        m_current.clear();
        for (ReportDataset *d : m_datasets)
            if (d)
                m_current.insert(d, d->currentRow());
        newPage(true);
        // detail bands print under their master's rows, not on their own
        for (int i = 0; i < m_t.bands.size(); ++i)
            if (m_t.bands.at(i).type == BandType::Data && !isDetail(m_t.bands.at(i)))
                dataBand(i);
        // Summaries follow all data bands, wherever they stand in the template.
        for (const ReportBand &b : m_t.bands)
            if (b.type == BandType::Summary)
                place(b, Scope());
        // On a roll the footer moves up to the end of the body and the last page is cut to length.
        // With the body ending at 60, footers of 8 and a bottom margin of 10, the page becomes 78
        // high.
        if (m_t.page.roll)
            m_footerTop = qMin(m_footerTop, m_y);
        finishPage();
        if (m_t.page.roll)
            m_out.pages.last().size.setHeight(m_y + m_t.page.margins.bottom());
        return m_out;
    }

private:
    const ReportTemplate &m_t;
    QList<ReportDataset *> m_datasets;
    ReportMasks m_masks;
    PreparedReport m_out;
    // 0 marks the counting run, in which fonts are not fitted.
    int m_total = 0;
    // Top of the next band, measured from the top of the page.
    double m_y = 0;
    // Where the body starts on this page; a band placed here is the first one and must not cause
    // another break.
    double m_bodyTop = 0;
    // Where the page footers start, and so the lower limit of the body.
    double m_footerTop = 0;
    QHash<const ReportDataset *, int> m_current; // each dataset's current row
    QHash<const ReportDataset *, QPair<int, int>> m_pageRows; // rows printed on this page

    // Ignores case and outer spaces of the name. Null entries in the list are skipped and the
    // first match wins.
    ReportDataset *datasetNamed(const QString &name) const
    {
        for (ReportDataset *d : m_datasets)
            if (d && d->userName().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return d;
        return nullptr;
    }

    // ---- expressions

    /// The dataset and column a field reference names; {nullptr, -1} when none.
    QPair<ReportDataset *, int> resolve(const QString &ref, const Scope &s) const
    {
        const QString r = ref.trimmed();
        const QRegularExpressionMatch m = qualifiedRef().match(r);
        // A qualified name never falls back to another dataset. A known dataset without that
        // column gives {d, -1}, so callers test both halves.
        if (m.hasMatch()) {
            ReportDataset *d = datasetNamed(m.captured(1));
            return {d, d ? d->columnOf(m.captured(2)) : -1};
        }
        // A bare name belongs first to the dataset being printed, then to the first dataset in
        // list order that has such a column. Two datasets sharing a column name therefore need the
        // qualified form outside their own bands.
        if (s.ds) {
            const int c = s.ds->columnOf(r);
            if (c >= 0)
                return {s.ds, c};
        }
        for (ReportDataset *d : m_datasets) {
            const int c = d ? d->columnOf(r) : -1;
            if (c >= 0)
                return {d, c};
        }
        return {nullptr, -1};
    }

    // Reads the row the engine stands on. An unknown field or a row out of range gives an invalid
    // value, which prints as empty text.
    QVariant fieldValue(const QString &ref, const Scope &s) const
    {
        const auto [d, c] = resolve(ref, s);
        if (!d || c < 0)
            return QVariant();
        const int row = m_current.value(d, 0);
        if (row < 0 || row >= d->rowCount())
            return QVariant();
        return d->value(row, c);
    }

    // Keywords ignore case and are tested before field names, so a column called DATE can be
    // reached only by its qualified form.
    QVariant eval(const QString &expr, const Scope &s) const
    {
        const QString e = expr.trimmed();
        const QString up = e.toUpper();
        // The page being filled is already in the list, so its size is the current page number,
        // counted from 1.
        if (up == QLatin1String("PAGE#"))
            return int(m_out.pages.size());
        // During the counting run this is just the number of pages so far; that run's texts are
        // discarded.
        if (up == QLatin1String("TOTALPAGES#"))
            return m_total > 0 ? m_total : int(m_out.pages.size());
        if (up == QLatin1String("LINE#"))
            return s.line;
        if (up == QLatin1String("DATE"))
            return QDate::currentDate();
        if (up == QLatin1String("TIME"))
            return QTime::currentTime();
        if (up.startsWith(QLatin1String("SUM(")) && up.endsWith(QLatin1Char(')'))) {
            // Cuts off "SUM(" and ")": for SUM(金额), 7 characters long, mid(4, 2) leaves 金额.
            const auto [d, c] = resolve(e.mid(4, e.size() - 5), s);
            if (!d || c < 0)
                return QVariant();
            const int n = d->rowCount();
            // A dataset without a range in the scope is summed over all its rows. The loop clamps
            // the range to existing rows, so an empty dataset sums to 0.
            QPair<int, int> range = s.ranges.value(d, {0, n - 1});
            double sum = 0;
            for (int r = qMax(0, range.first); r <= qMin(n - 1, range.second); ++r)
                sum += asNumber(d->value(r, c));
            return sum;
        }
        return fieldValue(e, s);
    }

    /// Expands the [expressions] of a text. *single receives the value when
    /// the text is one expression and nothing else.
    QString expand(const QString &text, const QString &mask, const Scope &s, QVariant *single) const
    {
        QString out;
        int exprCount = 0;
        bool literal = false;
        QVariant last;
        int i = 0;
        while (i < text.size()) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('[')) {
                // Finds the matching bracket by depth, so a pair of brackets inside an expression
                // stays part of it. The loop leaves j one past the closing bracket: in "ab[X]", i
                // is 2 and j is 5, and mid(3, 1) is "X".
                int depth = 1;
                int j = i + 1;
                for (; j < text.size() && depth > 0; ++j) {
                    if (text.at(j) == QLatin1Char('['))
                        ++depth;
                    else if (text.at(j) == QLatin1Char(']'))
                        --depth;
                }
                // A bracket that is never closed falls through and is printed as an ordinary
                // character.
                if (depth == 0) {
                    last = eval(text.mid(i + 1, j - i - 2), s);
                    out += reportValueText(last, mask);
                    ++exprCount;
                    i = j;
                    continue;
                }
            }
            if (!c.isSpace())
                literal = true;
            out += c;
            ++i;
        }
        // Spaces do not count as other text: " [金额] " still hands back the number, while "[金额]元"
        // or two expressions in a row hand back an invalid value.
        if (single)
            *single = (exprCount == 1 && !literal) ? last : QVariant();
        return out;
    }

    /// A group condition's value: its [expressions], or the whole text as a field.
    QString conditionKey(const QString &condition, const Scope &s) const
    {
        // Groups are compared by this text, without a mask, so two values that print alike belong
        // to the same group.
        if (condition.contains(QLatin1Char('[')))
            return expand(condition, QString(), s, nullptr);
        return reportValueText(fieldValue(condition, s), QString());
    }

    // ---- pages and bands

    void newPage(bool first)
    {
        PreparedPage page;
        page.size = m_t.page.size();
        m_out.pages.append(page);
        // Forgets the rows of the page before, so finishPage() must have printed that page's
        // footers already.
        m_pageRows.clear();
        m_y = m_t.page.margins.top();
        double footers = 0;
        for (const ReportBand &b : m_t.bands)
            if (b.type == BandType::PageFooter && b.visible)
                footers += b.height;
        // Hidden footers reserve no room. A height of 297 with a bottom margin of 10 and footers
        // of 8 lets the body run down to 279.
        m_footerTop = page.size.height() - m_t.page.margins.bottom() - footers;
        // The title stands above the page header, and on the first page only.
        for (const ReportBand &b : m_t.bands)
            if (first && b.type == BandType::ReportTitle)
                put(b, Scope());
        for (const ReportBand &b : m_t.bands)
            if (b.type == BandType::PageHeader)
                put(b, Scope());
        m_bodyTop = m_y;
    }

    // Prints the footers at the page's foot, with sums over the rows recorded in m_pageRows. It
    // writes to the last page, so it must run before newPage() appends the next.
    void finishPage()
    {
        m_y = m_footerTop;
        Scope s;
        s.ranges = m_pageRows;
        for (const ReportBand &b : m_t.bands)
            if (b.type == BandType::PageFooter)
                put(b, s);
    }

    /// Places a body band, starting a new page when it does not fit.
    void place(const ReportBand &b, const Scope &s)
    {
        // Returns before the fit test, so a hidden band cannot cause a page break.
        if (!b.visible)
            return;
        // With the limit at 279, a band of 12 at 270 would end at 282 and goes to a new page. The
        // second test lets a band taller than the whole body print at the top of a page instead of
        // leaving that page empty. The small tolerance absorbs rounding from added heights.
        if (m_y + b.height > m_footerTop + 1e-6 && m_y > m_bodyTop + 1e-6) {
            finishPage();
            newPage(false);
        }
        put(b, s);
    }

    // Places a band at m_y without testing whether it fits; headers, titles and footers come here
    // directly. The full band height is used up even when its objects are hidden or absent.
    void put(const ReportBand &b, const Scope &s)
    {
        if (!b.visible)
            return;
        const QPointF origin(m_t.page.margins.left(), m_y);
        for (const ReportObject &o : b.objects)
            if (o.visible)
                makeItem(o, origin, s);
        m_y += b.height;
    }

    /// A data band printed under another band's rows (its master's dataset exists).
    bool isDetail(const ReportBand &b) const
    {
        // A band naming itself or an unknown dataset as master is no detail, so run() prints it as
        // an ordinary data band instead of losing it.
        return !b.master.trimmed().isEmpty() && b.master.trimmed().compare(b.dataset.trimmed(), Qt::CaseInsensitive) != 0
            && datasetNamed(b.master);
    }

    /// The detail bands of the rows of `master`, each with the rows that share
    /// the master row's link value, right after that row.
    void detailBands(const ReportDataset *master, int masterRow)
    {
        // Looks through the whole template, so a detail band need not stand next to its master.
        for (int j = 0; j < m_t.bands.size(); ++j) {
            const ReportBand &b = m_t.bands.at(j);
            if (b.type != BandType::Data || !b.visible || !isDetail(b) || datasetNamed(b.master) != master)
                continue;
            ReportDataset *ds = datasetNamed(b.dataset);
            if (!ds || !ds->isEnabled())
                continue;
            // Without a link the columns stay -1 and each master row is followed by all the detail
            // rows.
            const int detailColumn = b.link.isEmpty() ? -1 : ds->columnOf(b.link);
            const int masterColumn = b.link.isEmpty() ? -1 : master->columnOf(b.link);
            if (!b.link.isEmpty() && (detailColumn < 0 || masterColumn < 0))
                continue; // a link that names no field of both prints nothing rather than every row
            // Link values are compared as trimmed text without regard to case, so " A01" matches
            // "a01".
            const QString key = b.link.isEmpty() ? QString() : master->value(masterRow, masterColumn).toString().trimmed();
            // Put back after the loop, so bands printed later see the row this dataset stood on
            // before.
            const int keep = m_current.value(ds, 0);
            // Line numbers restart at 1 under each master row and count only the matching rows.
            int line = 0;
            for (int r = 0, n = ds->rowCount(); r < n; ++r) {
                if (detailColumn >= 0 && ds->value(r, detailColumn).toString().trimmed().compare(key, Qt::CaseInsensitive) != 0)
                    continue;
                m_current[ds] = r;
                Scope s;
                s.ds = ds;
                s.line = ++line;
                place(b, s);
                // A detail row can itself be a master, so its own details follow before the next
                // row.
                detailBands(ds, r);
            }
            m_current[ds] = keep;
        }
    }

    // Prints one data band over all rows of its dataset, with the group headers directly above it
    // and the group footers directly below it. A missing, disabled or empty dataset prints
    // nothing, not even headers.
    void dataBand(int index)
    {
        const ReportBand &band = m_t.bands.at(index);
        ReportDataset *ds = datasetNamed(band.dataset);
        if (!ds || !ds->isEnabled() || !band.visible)
            return;
        const int n = ds->rowCount();
        if (n == 0)
            return;
        // Walking upwards meets the innermost header first; prepending puts the outermost at index
        // 0, which is level 0.
        QList<const ReportBand *> headers; // outer first
        for (int j = index - 1; j >= 0 && m_t.bands.at(j).type == BandType::GroupHeader; --j)
            headers.prepend(&m_t.bands.at(j));
        QList<const ReportBand *> footers; // inner first
        for (int j = index + 1; j < m_t.bands.size() && m_t.bands.at(j).type == BandType::GroupFooter; ++j)
            footers.append(&m_t.bands.at(j));
        const int levels = int(headers.size());

        // The group values of one row, outermost first. It moves m_current because conditions read
        // fields from there; the print loop sets the row again before placing anything.
        auto keysAt = [&](int row) {
            m_current[ds] = row;
            Scope s;
            s.ds = ds;
            QStringList keys;
            for (const ReportBand *h : headers)
                keys << conditionKey(h->condition, s);
            return keys;
        };
        // The footer of level k (0 = outermost) is footers[levels - 1 - k].
        auto footerOf = [&](int level) -> const ReportBand * {
            // With two levels, level 0 takes footer 1 and level 1 takes footer 0. Null when a
            // level has no footer.
            const int i = levels - 1 - level;
            return i >= 0 && i < footers.size() ? footers.at(i) : nullptr;
        };
        // Limits sums over this dataset to the given rows, both included.
        auto groupScope = [&](int from, int to) {
            Scope s;
            s.ds = ds;
            s.ranges.insert(ds, {from, to});
            return s;
        };

        QStringList keys;
        QList<int> starts(levels, 0);
        // the rows of each group, found ahead so that headers can show sums too
        QList<QStringList> allKeys;
        allKeys.reserve(n);
        for (int r = 0; r < n && levels > 0; ++r)
            allKeys << keysAt(r);
        // Compares the keys of this level and all outer ones, so an inner group also ends where
        // only an outer key changes. For (A,1), (A,1), (B,1) the inner group starting at row 0
        // ends at row 1.
        auto groupEnd = [&](int level, int from) {
            int r = from;
            while (r + 1 < n && allKeys.at(r + 1).mid(0, level + 1) == allKeys.at(from).mid(0, level + 1))
                ++r;
            return r;
        };

        for (int r = 0; r < n; ++r) {
            const QStringList now = levels > 0 ? allKeys.at(r) : QStringList();
            // On the first row level stays 0, so all headers are opened.
            int level = 0;
            if (r > 0) {
                // The outermost level whose key changed; it and all levels inside it close and
                // reopen. From (A,1) to (A,2) that is level 1; from (A,1) to (B,1) it is level 0.
                // With no change it stays at levels and neither loop runs.
                level = levels;
                for (int k = 0; k < levels; ++k)
                    if (now.at(k) != keys.at(k)) {
                        level = k;
                        break;
                    }
                // Footers belong to the group just ended, so their fields show its last row. They
                // close from the inside out.
                m_current[ds] = r - 1;
                for (int k = levels - 1; k >= level; --k)
                    if (const ReportBand *f = footerOf(k))
                        place(*f, groupScope(starts.at(k), r - 1));
            }
            m_current[ds] = r;
            // Headers open from the outside in, already showing the new row.
            for (int k = level; k < levels; ++k) {
                starts[k] = r;
                place(*headers.at(k), groupScope(r, groupEnd(k, r)));
            }
            keys = now;
            Scope s;
            s.ds = ds;
            // Runs on through the whole dataset and does not restart with a group.
            s.line = r + 1;
            place(band, s);
            detailBands(ds, r);
            m_current[ds] = r;
            // Recorded only after the row is placed: a page break in place() prints the old page's
            // footers first, and recording earlier would add this row to their sums.
            auto it = m_pageRows.find(ds);
            if (it == m_pageRows.end())
                m_pageRows.insert(ds, {r, r});
            else
                it->second = r;
        }
        // No later key change closes the last groups, so their footers are printed here.
        m_current[ds] = n - 1;
        for (int k = levels - 1; k >= 0; --k)
            if (const ReportBand *f = footerOf(k))
                place(*f, groupScope(starts.at(k), n - 1));
        // footers beyond the group headers close the whole band
        for (int i = levels; i < footers.size(); ++i)
            place(*footers.at(i), groupScope(0, n - 1));
        // Bands after this one, such as the summary, see the dataset's own current row again, not
        // the last printed one.
        m_current[ds] = ds->currentRow();
    }

    // Turns one object into an item of the current page; origin is the band's top left corner.
    void makeItem(const ReportObject &o, const QPointF &origin, const Scope &s)
    {
        PreparedItem it = preparedLook(o, origin);
        PreparedPage &page = m_out.pages.last();
        // The object's own format wins over the mask it names.
        const QString mask = o.format.isEmpty() ? m_masks.of(o.mask) : o.format;
        it.format = mask;
        switch (o.type) {
        case ObjectType::Text:
            it.kind = PreparedItem::Text;
            // A field takes precedence over the typed text, and a literal text keeps its brackets
            // unexpanded.
            if (!o.field.isEmpty()) {
                it.value = eval(o.field, s);
                it.text = reportValueText(it.value, mask);
            } else if (o.literal) {
                it.text = o.text;
            } else {
                it.text = expand(o.text, mask, s, &it.value);
            }
            // Only numbers, dates and date-times are kept as values; anything else remains only as
            // the item's text.
            if (!isNumberType(it.value) && it.value.typeId() != QMetaType::QDate &&
                it.value.typeId() != QMetaType::QDateTime)
                it.value = QVariant();
            if (m_total > 0) // fonts do not change the layout: fitted in the final run only
                it.font.size = fittedFontSize(it);
            break;
        case ObjectType::Line:
            it.kind = PreparedItem::Line;
            break;
        case ObjectType::Rect:
            it.kind = PreparedItem::Rect;
            break;
        case ObjectType::Picture: {
            it.kind = PreparedItem::Image;
            // A field replaces the fixed image. Values that are no image or bytes leave the item's
            // image as it was.
            const QVariant v = o.field.isEmpty() ? QVariant(o.image) : eval(o.field, s);
            if (v.typeId() == QMetaType::QImage)
                it.image = v.value<QImage>();
            else if (v.typeId() == QMetaType::QPixmap)
                it.image = v.value<QPixmap>().toImage();
            else if (v.typeId() == QMetaType::QByteArray)
                it.image = decodePictureWithin(v.toByteArray()); // none past the decode's bound
            break;
        }
        case ObjectType::Barcode: {
            it.kind = PreparedItem::Bars;
            // Typed content is expanded without a mask; only a field's value is formatted with it.
            const QString content = o.field.isEmpty() ? expand(o.text, QString(), s, nullptr)
                                                      : reportValueText(eval(o.field, s), mask);
            it.text = content;
            it.showText = o.showText;
            it.matrix = isMatrixCode(o.barcode);
            it.image = encodeBarcode(o.barcode, content);
            break;
        }
        }
        page.items.append(it);
    }
};

} // namespace

// The text of a value, also used for group keys and barcode contents. Null values, pictures and
// bytes give empty text.
QString reportValueText(const QVariant &v, const QString &mask)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (isNumberType(v)) {
        if (!mask.isEmpty())
            return formatFloat(mask, v.toDouble());
        // Without a mask, fractions show at most ten decimals; whole number types print as they
        // are.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return formatFloat(QStringLiteral("0.##########"), v.toDouble());
        return v.toString();
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(mask.isEmpty() ? QStringLiteral("yyyy-MM-dd") : qtDateMask(mask));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!mask.isEmpty())
            return dt.toString(qtDateMask(mask));
        // A time of exactly midnight is taken as a plain date and left out.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(mask.isEmpty() ? QStringLiteral("hh:mm:ss") : qtDateMask(mask));
    case QMetaType::QByteArray:
    case QMetaType::QImage:
    case QMetaType::QPixmap:
        return QString();
    case QMetaType::QString: {
        // numeric columns may arrive as decimal text
        if (!mask.isEmpty()) {
            // Under a mask, text that reads as a number is formatted as one, so "007" counts as 7;
            // other text is returned unchanged.
            bool ok = false;
            const double d = v.toString().toDouble(&ok);
            if (ok)
                return formatFloat(mask, d);
        }
        return v.toString();
    }
    default:
        return v.toString();
    }
}

// Texts in reading order: by line from the top, then from the left. Tops at most 0.01 apart count
// as one line.
QStringList PreparedPage::texts() const
{
    QList<const PreparedItem *> sorted;
    for (const PreparedItem &it : items)
        if (it.printsText())
            sorted << &it;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PreparedItem *a, const PreparedItem *b) {
        if (qAbs(a->rect.top() - b->rect.top()) > 0.01)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PreparedItem *it : sorted)
        out << it->text;
    return out;
}

// The first item of that name, ignoring case, or null. The pointer goes into items and is valid
// only while that list is unchanged.
const PreparedItem *PreparedPage::find(const QString &name) const
{
    for (const PreparedItem &it : items)
        if (it.name.compare(name, Qt::CaseInsensitive) == 0)
            return &it;
    return nullptr;
}

QStringList PreparedReport::texts() const
{
    QStringList out;
    for (const PreparedPage &p : pages)
        out << p.texts();
    return out;
}

namespace {

// The prepared-pages file: a mark, a version, then the pages as a QDataStream
// writes them. A newer version is refused rather than misread.
const QByteArray kPreparedMark = QByteArrayLiteral("QVPREPARED");
// fromBytes accepts exactly this number, so raise it whenever the fields or their order change.
constexpr qint32 kPreparedVersion = 1;

// The order and types here must match operator>> exactly. Enumerations go out as qint32 to have a
// fixed width.
QDataStream &operator<<(QDataStream &out, const PreparedItem &it)
{
    out << qint32(it.kind) << it.name << it.rect << it.text << it.value << it.format << it.font.family
        << it.font.size << it.font.bold << it.font.italic << it.font.underline << qint32(it.halign)
        << qint32(it.valign) << qint32(it.frame) << it.lineWidth << it.wordWrap << it.image << it.keepAspect
        << it.matrix << it.showText;
    return out;
}

QDataStream &operator>>(QDataStream &in, PreparedItem &it)
{
    qint32 kind = 0, halign = 0, valign = 0, frame = 0;
    in >> kind >> it.name >> it.rect >> it.text >> it.value >> it.format >> it.font.family >> it.font.size
        >> it.font.bold >> it.font.italic >> it.font.underline >> halign >> valign >> frame >> it.lineWidth
        >> it.wordWrap >> it.image >> it.keepAspect >> it.matrix >> it.showText;
    // An unknown kind marks the stream as corrupt, which makes fromBytes stop and refuse the whole
    // file.
    if (kind < PreparedItem::Text || kind > PreparedItem::Bars)
        in.setStatus(QDataStream::ReadCorruptData);
    it.kind = PreparedItem::Kind(kind);
    it.halign = halign;
    it.valign = valign;
    it.frame = frame;
    return in;
}

} // namespace

// The mark is written raw, without a length, so that fromBytes can test it with startsWith. The
// stream version is fixed on both sides so that another Qt release reads the same bytes.
QByteArray PreparedReport::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(kPreparedMark.constData(), int(kPreparedMark.size()));
    out << kPreparedVersion << qint32(pages.size());
    for (const PreparedPage &p : pages) {
        out << p.size << qint32(p.items.size());
        for (const PreparedItem &it : p.items)
            out << it;
    }
    return bytes;
}

// Returns false for damaged bytes and leaves result untouched, since pages are gathered in a local
// report first.
bool PreparedReport::fromBytes(const QByteArray &bytes, PreparedReport &result)
{
    if (!bytes.startsWith(kPreparedMark))
        return false;
    QDataStream in(bytes.mid(kPreparedMark.size()));
    in.setVersion(QDataStream::Qt_6_0);
    qint32 version = 0, pageCount = 0;
    in >> version >> pageCount;
    // a count beyond what the bytes could hold is damage, not a report
    if (in.status() != QDataStream::Ok || version != kPreparedVersion || pageCount < 0 || pageCount > bytes.size())
        return false;
    PreparedReport read;
    for (qint32 i = 0; i < pageCount; ++i) {
        PreparedPage page;
        qint32 items = 0;
        in >> page.size >> items;
        // The item count gets the same test as the page count, before the loop relies on it.
        if (in.status() != QDataStream::Ok || items < 0 || items > bytes.size())
            return false;
        for (qint32 j = 0; j < items && in.status() == QDataStream::Ok; ++j) {
            PreparedItem it;
            in >> it;
            page.items << it;
        }
        if (in.status() != QDataStream::Ok)
            return false;
        read.pages << page;
    }
    // Bytes left over after the last page also count as damage.
    if (!in.atEnd())
        return false;
    result = read;
    return true;
}

PreparedReport prepareReport(const ReportTemplate &tmpl, const QList<ReportDataset *> &datasets,
                             const ReportMasks &masks)
{
    Engine engine(tmpl, datasets, masks);
    // The first run counts the pages for [TOTALPAGES#]; texts never change
    // the layout, so the second run has the same pages.
    const int total = engine.run(0).pageCount();
    // Rows, dates and times are read anew here, so the returned texts all come from this second
    // run.
    return engine.run(total);
}

} // namespace qv

// report_templates: writes the shipped print template of every declared
// report window (db/routines/report_window_templates.sql) from the
// declarations: each key's caption, its columns and titles while they fit
// the page (wide enough for their titles at their own size where the page
// has the room), and the total of its first summed column. With --check it
// compares instead and fails on a difference, so a declaration without its
// template fails the build's tests.
//
//    report_templates <file>            write the script
//    report_templates --check <file>    exit 1 when <file> is not what would be written
#include "reports/report_registry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QtMath>

#include <cstdio>

namespace {

using qv::reports::ReportDecl;

// Millimetres per grid pixel, and the printable widths of A4.
constexpr double kMmPerPixel = 0.25;
constexpr int kPortraitWidth = 190, kLandscapeWidth = 277;

QString sqlText(QString s) { return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

bool listed(const QString &fields, const QString &field) { return fields.split(QLatin1Char(',')).contains(field); }

/// The print format of a column: dates as dates, the declared number kinds
/// by their kind (the engine prints them with the account set's masks).
QString formatOf(const ReportDecl &d, const QString &field)
{
    if (field == QLatin1String("fkqx") || field.endsWith(QLatin1String("rq")))
        return QStringLiteral("yyyy-mm-dd");
    const qv::reports::ReportFormats &f = d.formats;
    if (listed(f.sl, field) || listed(f.common, field))
        return QStringLiteral("0.##");
    if (listed(f.dj, field) || listed(f.je, field))
        return QStringLiteral("0.00");
    // a count the window computes (记录数) prints right-aligned like a number
    for (const qv::reports::ClientField &c : d.clientTable.fields)
        if (c.name == field && c.type == qv::FieldType::Integer)
            return QStringLiteral("0");
    return QString();
}

/// The width a title needs on one printed line in the titles' font (9 pt
/// bold): a full-width character one em (9 pt, 3.175 mm), the others at most
/// 0.6 em, with the text's margins in its box (0.5 mm each side) and the
/// engine's 2 % for the rounding of advances (textFits in report_render.cpp).
int titleWidth(const QString &text)
{
    constexpr double kEmMm = 9 * 25.4 / 72;
    double ems = 0;
    for (const QChar ch : text)
        ems += ch.unicode() < 0x2e80 ? 0.6 : 1.0;
    return qCeil(ems * kEmMm / 0.98 + 1.0);
}

/// The least width of a title the page has no room for at its own size: 2.5
/// mm a full-width character, half that for the others; the engine prints
/// it smaller to fit (fittedFontSize).
int compactTitleWidth(const QString &text)
{
    double units = 0;
    for (const QChar ch : text)
        units += ch.unicode() < 0x2e80 ? 0.5 : 1.0;
    return qCeil(units * 2.5);
}

/// The printed widths of the columns: the grid's, but never so narrow that
/// a title needs a second line. With two-level titles a column's own title
/// is its lower level; the group's title above stands over the run of its
/// columns, which together are never narrower than it needs (the last one
/// takes what is missing).
QList<int> printWidths(const ReportDecl &d, int (*titleWidth)(const QString &))
{
    QList<int> widths;
    for (const qv::reports::ReportColumn &c : d.columns) {
        const QString own =
            d.printTwoLevelTitles ? c.title.section(QLatin1Char('|'), -1) : QString(c.title).remove(QLatin1Char('|'));
        widths << qMax(qRound(c.width * kMmPerPixel), titleWidth(own));
    }
    if (!d.printTwoLevelTitles)
        return widths;
    auto group = [&d](qsizetype i) {
        const QString &t = d.columns.at(i).title;
        return t.contains(QLatin1Char('|')) ? t.section(QLatin1Char('|'), 0, -2) : QString();
    };
    for (qsizetype first = 0; first < widths.size();) {
        qsizetype end = first + 1;
        while (end < widths.size() && group(end) == group(first))
            ++end;
        if (!group(first).isEmpty()) {
            int run = 0;
            for (qsizetype i = first; i < end; ++i)
                run += widths.at(i);
            widths[end - 1] += qMax(0, titleWidth(group(first)) - run);
        }
        first = end;
    }
    return widths;
}

/// One row of the script's values: key, caption, orientation, paper width,
/// total field and columns.
QString templateRow(const ReportDecl &d)
{
    auto printedTitle = [&d](const qv::reports::ReportColumn &c) {
        return d.printTwoLevelTitles ? c.title : QString(c.title).remove(QLatin1Char('|'));
    };
    // the page and the columns on it as the compact titles decide them; then
    // the titles at their own size where those columns leave the room
    QList<int> widths = printWidths(d, compactTitleWidth);
    int total = 0;
    for (const int w : widths)
        total += w;
    const bool portrait = total <= kPortraitWidth;
    const int room = portrait ? kPortraitWidth : kLandscapeWidth;
    qsizetype shown = 0;
    for (int used = 0; shown < widths.size() && used + widths.at(shown) <= room; ++shown)
        used += widths.at(shown);
    const QList<int> whole = printWidths(d, titleWidth);
    int wholeUsed = 0;
    for (qsizetype i = 0; i < shown; ++i)
        wholeUsed += whole.at(i);
    if (wholeUsed <= room)
        widths = whole;
    QJsonArray columns;
    for (qsizetype i = 0; i < shown; ++i) {
        const qv::reports::ReportColumn &c = d.columns.at(i);
        columns.append(QJsonArray{c.field, printedTitle(c), widths.at(i), formatOf(d, c.field)});
    }
    // the options go with the columns as one object
    QJsonDocument cols(columns);
    // a footer that sums more than one amount (one per group of columns)
    // prints each total under its column: one total of the first would mislead
    const bool columnSums = d.printTwoLevelTitles && d.formats.sumJe.count(QLatin1Char(',')) > 0;
    if (d.printTwoLevelTitles || !d.printMemos.isEmpty() || columnSums) {
        QJsonArray memos;
        for (const qv::reports::ReportMemo &m : d.printMemos)
            memos.append(m.name);
        QJsonObject options{{"columns", columns}, {"twoLevel", d.printTwoLevelTitles}, {"memos", memos}};
        if (columnSums) {
            QJsonArray summed;
            for (const QString &list : {d.formats.sumSl, d.formats.sumJe})
                for (const QString &f : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    summed.append(f);
            options.insert(QStringLiteral("sums"), summed);
        }
        cols = QJsonDocument(options);
    }
    const QString sums = d.formats.sumJe.isEmpty() ? d.formats.sumSl : d.formats.sumJe;
    const QString totalField = sums.section(QLatin1Char(','), 0, 0);
    return QStringLiteral("(%1, %2, '%3', %4, %5, $c$%6$c$, %7)")
        .arg(sqlText(d.name), sqlText(d.caption), portrait ? QStringLiteral("portrait") : QStringLiteral("landscape"))
        .arg(portrait ? 210 : 297)
        .arg(totalField.isEmpty() ? QStringLiteral("null") : sqlText(totalField),
             QString::fromUtf8(cols.toJson(QJsonDocument::Compact)),
             d.printGroup.isEmpty() ? QStringLiteral("null::text") : sqlText(d.printGroup));
}

QString script()
{
    QStringList rows;
    for (const ReportDecl &d : qv::reports::declaredReports())
        rows << templateRow(d);
    return QStringLiteral(
               "-- Written by tools/report_templates from the report declarations: do not edit.\n"
               "-- The shipped print template of every declared report window, laid out by\n"
               "-- report_window_template (report_templates.sql).\n"
               "create or replace function report_window_templates_shipped()\n"
               "returns table (bbbh text, bbmc text, tpl text)\n"
               "language sql stable as $fn$\n"
               "select k.bbbh, k.bbmc, report_window_template(k.bbmc, k.orientation, k.paper_width,"
               " k.total_field, k.cols::jsonb, k.group_field)\n"
               "from (values\n%1\n) as k(bbbh, bbmc, orientation, paper_width, total_field, cols, group_field)\n"
               "$fn$;\n"
               "\n"
               "-- qv_scripts_applied runs this after every update, so a key declared later\n"
               "-- gets its template, and a key that has one (shipped earlier or designed)\n"
               "-- keeps it.\n"
               "create or replace function report_window_templates_ship() returns void\n"
               "language sql as $fn$\n"
               "insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)\n"
               "select s.bbbh, s.bbmc, convert_to(s.tpl, 'UTF8'), convert_to(s.tpl, 'UTF8')\n"
               "from report_window_templates_shipped() as s\n"
               "where not exists (select 1 from sp_reportb as x where x.bbbh = s.bbbh);\n"
               "$fn$;\n")
        .arg(rows.join(QStringLiteral(",\n")));
}

} // namespace

int main(int argc, char **argv)
{
    const bool check = argc == 3 && QByteArray(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: report_templates [--check] <file>\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[argc - 1]));
    const QByteArray text = script().toUtf8();
    if (check) {
        if (file.open(QIODevice::ReadOnly) && file.readAll() == text)
            return 0;
        std::fprintf(stderr, "%s is not the templates of the declared reports: run report_templates %s\n",
                     argv[2], argv[2]);
        return 1;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

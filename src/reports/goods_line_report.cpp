/*
 * Puts together the SQL text and the dialog boxes of reports that run over a document's goods
 * lines. Small expression builders (amount, quantity, cost, sign) are pasted into select lists,
 * fromClause() supplies the aliases a, b, hh, w and d they name, and the detail, sums and summary
 * builders wrap the result in an outer select that computes averages and sorts. No statement is
 * executed here, and the caller's where text goes in as it comes. The aliases hold the pieces
 * together: renaming one means changing the expressions, the box columns and the attribute aliases
 * with it.
 */
#include "reports/goods_line_report.h"

#include "login/login_state.h"
#include "platform/db/db.h"
#include "shell/sp_tssx_defs.h"

#include <algorithm>

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;
using qv::docs::QueryPicker;
using qv::login::tssx_fragment;

namespace {

// A line's amount, in base currency, and with the tax taken out too; its
// quantity in stock units. A tax rate of -100 % gives no net amount rather
// than a failing division.
QString amount(MissingAmount missing)
{
    // With None a null b.je stays null: sum() skips it, and a group of nothing but such lines sums
    // to null instead of 0.
    return missing == MissingAmount::Zero ? QStringLiteral("coalesce(b.je, 0)") : QStringLiteral("b.je");
}
QString base(MissingAmount missing)
{
    // A bare product without brackets, which lets net() and withSign() extend it on either side;
    // 100 at a rate of 7 gives 700.
    return amount(missing) + QStringLiteral(" * coalesce(w.hl, 1)");
}
QString net(MissingAmount missing)
{
    // b.je includes the tax: 113 at 13 % gives 113 * 100 / 113 = 100. A header without a rate
    // counts as 0 % and keeps the amount.
    return base(missing) + QStringLiteral(" * 100 / nullif(100 + coalesce(a.hsl, 0), 0)");
}
// 3 cartons with sntwo 12 and snone 1 make 3 * 12 / 1 = 36 stock units. It is unbracketed, so a
// factor may stand before or after it, but it must not be put behind a division sign.
const QString kStockQty = QStringLiteral("b.sl * coalesce(d.sntwo, 1) / coalesce(d.snone, 1)");

/// The header `a` with the lines `lines` (a table or a parenthesised union)
/// as `b`; `part` joins the half's tag after the header.
QString fromClause(const GoodsLineTables &t, const QString &lines, const QString &part = {})
{
    // Left joins from the header keep a document without lines as one row with b and hh null.
    // `part` stands before the join of b and so belongs to the header row. w and d are joined only
    // where t.money and t.stockUnits ask for them; an expression naming them otherwise makes the
    // statement fail.
    return QStringLiteral(" from %1 as a%2 left join %3 as b on b.djbh = a.djbh%4"
                          " left join sp_spb as hh on b.spbh = hh.spbh%5")
        .arg(t.header, part, lines,
             t.money ? QStringLiteral(" left join sp_bbyhlb as w on w.bbmc = a.bbmc") : QString(),
             t.stockUnits ? QStringLiteral(" left join sp_sp_dwb as d on b.spbh = d.spbh and b.spdwmc = d.dwmc")
                          : QString());
}

/// A part's tag as an SQL text (the tags are the program's own words).
QString tagLiteral(const LinePart &part)
{
    // A quote inside the tag is doubled so that it does not end the SQL literal: a'b is written
    // 'a''b'.
    QString t = part.tag;
    return QStringLiteral("cast('%1' as varchar)").arg(t.replace(QLatin1Char('\''), QStringLiteral("''")));
}

/// The lines of every part united, each table's columns named (the line
/// columns, every attribute, the tag).
QString unitedLines(const GoodsLineTables &t)
{
    // union all matches columns by position, so each select spells out the same names in the same
    // order. The list ends with a comma because the tag literal follows it directly.
    QString columns;
    for (const QString &c : t.partLineColumns.split(QLatin1Char(','), Qt::SkipEmptyParts))
        columns += QStringLiteral("l.") + qv::quoteIdent(c.trimmed()) + QLatin1Char(',');
    // Set behind the tag column without a separator, so the fragment has to bring its own leading
    // comma.
    const QString attributes = tssx_fragment(qv::login::AllColumns, QStringLiteral("l"));
    QStringList selects;
    for (const LinePart &part : t.parts)
        selects << QStringLiteral("select %1 %2 as %3%4 from %5 as l")
                       .arg(columns, tagLiteral(part), qv::quoteIdent(t.partColumn), attributes, part.table);
    return QLatin1Char('(') + selects.join(QStringLiteral(" union all ")) + QLatin1Char(')');
}

// Either result fits before "as b" in fromClause(): a table name or a bracketed union.
QString linesOf(const GoodsLineTables &t) { return t.parts.isEmpty() ? t.lines : unitedLines(t); }

/// A line's figure times the tables' sign (as it is without one).
QString withSign(const GoodsLineTables &t, const QString &figure)
{
    // The figure is not bracketed, which suits products and quotients; in a figure containing + or
    // - the sign would reach the first term alone.
    return t.sign.isEmpty() ? figure : t.sign + QStringLiteral(" * ") + figure;
}

/// How the tables count a line without an amount: signed tables leave it without one.
MissingAmount missingIn(const GoodsLineTables &t)
{
    return t.sign.isEmpty() ? MissingAmount::Zero : MissingAmount::None;
}

} // namespace

// ze is formatted as an amount but left out of sumJe: where it is a header total repeated on each
// line, a document of 500 with three lines would add up to 1500. The lists are comma-separated
// field names, so a caller extends one by appending ",field".
ReportFormats goodsLineDetailFormats(bool discount)
{
    const char *common = discount ? "zk,hsl" : "hsl";
    return {.sl = "sl,sumsl",
            .dj = "dj,avgwqsdj,avgyqsdj",
            .je = "je,sumwqsje,sumyqsje,ze",
            .common = common,
            .sumSl = "sl,sumsl",
            .sumJe = "je,sumwqsje,sumyqsje",
            .groupDj = "dj,avgwqsdj,avgyqsdj",
            .groupCommon = common,
            .groupJe = "ze"};
}

QList<ReportColumn> goodsSummaryColumns(const QList<ReportColumn> &amounts)
{
    // The goods columns are delivered by goodsLineSumsSql() itself, but sumsl is not, so the sums
    // passed to it must include that alias.
    return QList<ReportColumn>{{"spbh", "商品编号", 60},    {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                               {"spflmc", "分类名称", 80},  {"spdwmc", "库存单位", 60}, {"sumsl", "转为库存数量", 80}}
           + amounts + QList<ReportColumn>{{"sptxm", "条码", 100}};
}

QList<ReportColumn> baseCurrencySummaryAmounts()
{
    return {{"avgwqsdj", "本位币未去税|单价", 80},
            {"sumwqsje", "本位币未去税|金额", 80},
            {"avgyqsdj", "本位币已去税|单价", 80},
            {"sumyqsje", "本位币已去税|金额", 80}};
}

void baseCurrencySummary(ReportDecl &d)
{
    // Replaces d.formats as a whole and leaves the columns and the statement alone, so a report
    // with further measures sets its own formats after this call.
    d.speed = ReportSpeed::Grouped;
    d.grouped = true;
    d.attributeMode = QStringLiteral("djhz");
    d.formats = {.sl = "sumsl",
                 .dj = "avgwqsdj,avgyqsdj",
                 .je = "sumwqsje,sumyqsje",
                 .sumSl = "sumsl",
                 .sumJe = "sumwqsje,sumyqsje",
                 .groupDj = "avgwqsdj,avgyqsdj"};
    d.reapplyRules = false;
    d.attributeAlias = summaryAttributeAlias;
}

QString goodsLineDetailSql(const GoodsLineTables &t, const QString &where)
{
    // sl and the sums are aliases of the inner select, so the division has to happen in the outer
    // one. On signed tables detailColumns must sign sl too: a return of 4 for 200 then gives -200
    // / -4 = 50, where an unsigned 4 would give -50.
    const QString averages =
        t.money ? QStringLiteral(", (case when coalesce(a.sl, 0) = 0 then 0 else a.sumwqsje / a.sl end) as avgwqsdj,"
                                 " (case when coalesce(a.sl, 0) = 0 then 0 else a.sumyqsje / a.sl end) as avgyqsdj")
                : QString();
    const QString amounts = t.money ? QStringLiteral(", %1 as sumwqsje, %2 as sumyqsje")
                                          .arg(withSign(t, base(missingIn(t))), withSign(t, net(missingIn(t))))
                                    : QString();
    // There is no coalesce round b.sl, so the row of a document without lines shows no stock
    // quantity rather than 0.
    const QString stock =
        t.stockUnits ? QStringLiteral(", hh.spdwmc as kcdwmc, %1 as sumsl").arg(withSign(t, kStockQty)) : QString();
    const QString b = QStringLiteral("b");
    // Naming an attribute column that the line table lacks would fail the whole statement, hence
    // the narrower choice.
    const QString attributes =
        t.everyAttribute ? tssx_fragment(qv::login::AllSelect, b)
                         : tssx_fragment(qv::login::GoodsSelect, b) + tssx_fragment(qv::login::WarehouseSelect, b);
    const QString select = t.detailColumns + amounts + stock + attributes;
    // A single arg() call with several arguments fills its markers in one pass, so a %1 inside
    // `where` stays as it is; chained calls would replace it.
    if (t.parts.isEmpty())
        return QStringLiteral("select a.*%1 from (select %2%3%4) as a order by %5")
            .arg(averages, select, fromClause(t, t.lines), where,
                 t.detailOrder.isEmpty() ? QStringLiteral("a.djbh, a.id") : t.detailOrder);
    // one half per table, the tag joined to the header so that a condition
    // on it keeps or drops a whole half
    const QString column = qv::quoteIdent(t.partColumn);
    QStringList halves;
    // Sorting by the tag's text would follow the collation. The case turns each tag into its
    // position in t.parts, so rows of the first table (0) come before those of the second (1).
    QString order = QStringLiteral("case a.") + column;
    for (qsizetype i = 0; i < t.parts.size(); ++i) {
        const LinePart &part = t.parts.at(i);
        const QString tag = QStringLiteral(" cross join (select %1 as %2) as k").arg(tagLiteral(part), column);
        // The same where text goes into each half, so it may name only aliases that all halves
        // have.
        halves << QStringLiteral("select k.%1, %2%3%4").arg(column, select, fromClause(t, part.table, tag), where);
        order += QStringLiteral(" when %1 then %2").arg(tagLiteral(part)).arg(i);
    }
    // With several tables the order is fixed and t.detailOrder is not read.
    return QStringLiteral("select a.*%1 from (%2) as a order by a.djbh, %3 end, a.id")
        .arg(averages, halves.join(QStringLiteral(" union all ")), order);
}

QString goodsLineSumsSql(const GoodsLineTables &t, const QString &sums, const QString &outer, const QString &where)
{
    // The lines are grouped by goods number and per-warehouse attributes
    // alone, and the goods master's columns joined to the groups: grouping
    // by the master's names too made every line carry and compare them
    // (they follow from the number, as the goods-entered attributes do).
    // The master stays joined to the lines for the conditions on "hh.";
    // without one the server leaves it out.
    const QString b = QStringLiteral("b"), hh = QStringLiteral("hh"), a = QStringLiteral("a");
    // The lines are summed in g, the names joined to the finished groups, and `outer` computed
    // over both. hh occurs on two levels that do not see each other. `sums` needs at least one
    // aggregate and no trailing comma, while `outer` starts with a comma or is empty. Rows without
    // a goods number form groups of their own, placed first.
    return QStringLiteral("select a.*%1 from (select g.*, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc%2"
                          " from (select b.spbh, %3%4%5%6 group by b.spbh%7) as g"
                          " left join sp_spb as hh on hh.spbh = g.spbh"
                          ") as a order by a.spbh nulls first%8%9")
        .arg(outer, tssx_fragment(qv::login::GoodsSelect, hh), sums, tssx_fragment(qv::login::WarehouseSelect, b),
             fromClause(t, linesOf(t)), where, tssx_fragment(qv::login::WarehouseGroup, b),
             tssx_fragment(qv::login::WarehouseGroup, a), tssx_fragment(qv::login::GoodsGroup, a));
}

QString goodsLineSummarySql(const GoodsLineTables &t, const QString &where)
{
    // a selection without lines gives one row with no quantity: no average either
    const QString averages =
        t.money ? QStringLiteral(", (case when a.sumsl = 0 then 0 else a.sumwqsje / a.sumsl end) as avgwqsdj,"
                                 " (case when a.sumsl = 0 then 0 else a.sumyqsje / a.sumsl end) as avgyqsdj")
                : QStringLiteral(", (case when a.sumsl = 0 then 0 else a.sumwqsje / a.sumsl end) as avgwqsdj");
    const MissingAmount missing = missingIn(t);
    // Without money there is no net figure, which is why the averages above then name sumwqsje
    // alone.
    const QString amounts = t.money ? QStringLiteral("sum(%1) as sumwqsje, sum(%2) as sumyqsje")
                                          .arg(withSign(t, base(missing)), withSign(t, net(missing)))
                                    : QStringLiteral("sum(%1) as sumwqsje").arg(withSign(t, amount(missing)));
    // The sign is applied inside sum(), line by line, so on signed tables 10 received and 3
    // returned of one goods make 7.
    return goodsLineSumsSql(t, QStringLiteral("sum(%1) as sumsl, %2").arg(withSign(t, kStockQty), amounts), averages,
                            where);
}

QString purchaseSign()
{
    // Bracketed so that it can be multiplied with a figure. A % before a quote is no arg() marker,
    // so the text passes through arg() unchanged.
    return QStringLiteral("(case when a.djbh like 'CT%' or a.djbh like 'CH%' then -1 else 1 end)");
}

// Only XT turns the sign; an XH document counts +1 like a shipment.
QString salesSign() { return QStringLiteral("(case when a.djbh like 'XT%' then -1 else 1 end)"); }

QString kindPrefixTest(int slot)
{
    // Slot 1 ends in ":%1", a marker left open for the later binding, so this text must not itself
    // be used as the template of another arg() call.
    return QStringLiteral("upper(left(a.djbh::text, 2)) = :%") + QString::number(slot);
}

QString kindPrefixValue(const QString &prefix)
{
    // The test compares with exactly two upper-case letters, so a value of another length could
    // not match; "xc" is bound as "XC".
    Q_ASSERT(prefix.size() == 2);
    return prefix.toUpper();
}

QString lineStockQuantity() { return kStockQty; }

QString lineBaseAmount(MissingAmount missing)
{
    return base(missing);
}

// 2 cartons of 12 at a cost of 5 per stock unit give 2 * 12 / 1 * 5 = 120.
QString lineCost() { return QStringLiteral("%1 * b.cbj").arg(kStockQty); }

QString costMeasures()
{
    // Contains the margins as well, so a caller takes either this or marginMeasures(); both
    // together would select the margin columns twice.
    return QStringLiteral(", (case when coalesce(a.sumsl, 0) = 0 then 0 else coalesce(a.sumcbje, 0) / a.sumsl end)"
                          " as avgcbj")
           + marginMeasures();
}

QString marginMeasures()
{
    // 113 sold, 100 of it net, at a cost of 70 give margins of 43 and 30. Without a cost the
    // margin equals the sales figure.
    return QStringLiteral(", coalesce(a.sumwqsje, 0) - coalesce(a.sumcbje, 0) as xsmlwqs,"
                          " coalesce(a.sumyqsje, 0) - coalesce(a.sumcbje, 0) as xsmlyqs");
}

QString netAmount(MissingAmount missing)
{
    return net(missing);
}

QString goodsLineFromSql(const GoodsLineTables &t) { return fromClause(t, linesOf(t)); }

QString lineAttributeAlias(const QString &) { return QStringLiteral("b."); }

QString summaryAttributeAlias(const QString &sjlrfs)
{
    // Has to agree with goodsLineSumsSql(), which takes goods-entered attributes from hh and the
    // warehouse ones from b.
    return sjlrfs == kTssxGoods ? QStringLiteral("hh.") : QStringLiteral("b.");
}

DocQueryRow headerListRow(const qv::docs::DocFamily &family, const char *name)
{
    return headerListRow(family.query, name);
}

DocQueryRow headerListRow(const qv::docs::DocQueryConfig &query, const char *name)
{
    const QList<DocQueryRow> &rows = query.rows;
    auto it = std::find_if(rows.cbegin(), rows.cend(),
                           [name](const DocQueryRow &r) { return r.name == QLatin1String(name); });
    // The name must be one of the query's rows, as the iterator is dereferenced right below.
    Q_ASSERT(it != rows.cend());
    // A copy, so the list dialog's own row keeps its column. That column must come without an
    // alias, since "a." is put in front.
    DocQueryRow row = *it;
    row.column = QStringLiteral("a.") + row.column;
    return row;
}

QList<DocQueryRow> goodsReportRows(const QString &goods, const QString &goodsPicker, const QString &categoryPicker)
{
    // The category box tests the category number by prefix, so choosing 01 also finds goods filed
    // under 0102. It is read-only and filled through its picker, as a typed name would not match
    // spflbh.
    return {
        {.name = "Edit50", .caption = "商品编号", .column = "b.spbh", .picker = QueryPicker::Goods,
         .pickerName = goodsPicker},
        {.name = "Edit51", .caption = "商品名称%", .column = goods + "spmc", .match = QueryMatch::Contains},
        {.name = "Edit54", .caption = "分类名称", .column = goods + "spflbh", .match = QueryMatch::Prefix,
         .picker = QueryPicker::Category, .pickerName = categoryPicker, .readOnly = true},
        {.name = "ComboBox50", .caption = "单位", .column = goods + "spdwmc",
         .listSql = "select dwmc from sp_dwb order by dwmc"},
        {.name = "Edit1", .caption = "商品规格%", .column = goods + "spgg", .match = QueryMatch::Contains},
        {.name = "Edit52", .caption = "条码%", .column = goods + "sptxm", .match = QueryMatch::Contains},
    };
}

QList<DocQueryRow> documentReportRows(const QList<DocQueryRow> &goods, const DocumentReportBoxes &boxes)
{
    QList<DocQueryRow> rows = goods;
    rows << DocQueryRow{.name = "Edit61", .caption = "单据编号", .column = "a.djbh", .upperCase = true}
         << DocQueryRow{.name = "Edit55", .caption = boxes.partner + QStringLiteral("编号"), .column = "a.wldwbh",
                        .picker = QueryPicker::Partner, .pickerName = boxes.partnerPicker}
         << DocQueryRow{.name = "Edit56", .caption = boxes.partner + QStringLiteral("名称%"), .column = "a.wldwmc",
                        .match = QueryMatch::Contains};
    // Renames the picker in its own copy of the shared staff rows; staffReportRows() must
    // therefore return at least one row, the one with the picker first.
    QList<DocQueryRow> staff = staffReportRows();
    staff.first().pickerName = boxes.staffPicker;
    rows << staff;
    if (boxes.sourceNumber)
        rows << DocQueryRow{.name = "Edit33", .caption = "源单单号%", .column = "b.yddh", .match = QueryMatch::Contains};
    rows << DocQueryRow{.name = "ComboBox92", .caption = "结帐方式", .column = "a.jzfs",
                        .listSql = "select jzfs from sp_jzfsb order by jzfs"}
         << DocQueryRow{.name = "ComboBox93", .caption = "交易币别", .column = "a.bbmc",
                        .listSql = "select bbmc from sp_bbyhlb order by bbmc", .currency = true, .labelName = "Label93"}
         << stateReportRows();
    if (!boxes.partnerNumber.isEmpty())
        rows << DocQueryRow{.name = boxes.partnerNumber, .caption = boxes.partner + QStringLiteral("单号%"),
                            .column = "a.wldwdh", .match = QueryMatch::Contains};
    if (boxes.warehouse)
        rows << *boxes.warehouse;
    rows << boxes.more;
    // Both ways out append the attribute row last. A box added below this point is missing from
    // dialogs that bring their own dates.
    if (!boxes.dates.isEmpty())
        return rows << boxes.dates << attributeReportRow();
    DocQueryRow dates = dateReportRow(boxes.date);
    dates.labelName = QStringLiteral("Label10");
    rows << dates;
    if (!boxes.due.isEmpty()) {
        DocQueryRow due = dateReportRow(boxes.due, QStringLiteral("a.fkqx"), QStringLiteral("DateTimePicker3"),
                                        QStringLiteral("DateTimePicker4"));
        due.labelName = QStringLiteral("Label19");
        due.ticked = false;
        rows << due;
    }
    return rows << attributeReportRow();
}

} // namespace qv::reports

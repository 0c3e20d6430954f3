/*
 * Builds the SQL and the declaration of a report that sets purchase, sales, stock and finance
 * figures side by side. Lists of BusinessFigure go through figuresSql, where FigurePasses turns
 * each into a select and gathers its sums into shared table expressions; figures with joins,
 * conditions or counts of their own go to figureSql instead. The selects share the same five
 * columns, so a section can join them with union all and order them by b_px. select() has to run
 * for all figures before statement(), which writes out the passes it filled.
 * businessAnalysisReport gives the finished statements to the client table, each with its column
 * group.
 */
#include "reports/business_analysis.h"

#include "reports/goods_line_report.h"

namespace qv::reports {

namespace figure {

QString q1() { return QStringLiteral("sum(%1)").arg(lineStockQuantity()); }
// The minus stands inside the sum because FigurePasses::select recognises a sum by its leading
// "sum(". With the minus in front, the expression would be copied into the outer select, where the
// line alias b doesn't exist. A returned quantity of 5 adds -5.
QString q2() { return QStringLiteral("sum(-(%1))").arg(lineStockQuantity()); }
QString q3() { return QStringLiteral("sum(coalesce(b.sl, 0))"); }
// Converts the quantity by the ratio of the line's unit: 24 with sntwo 1 and snone 12 gives 24 * 1
// / 12 = 2. Without a matching unit row both factors are 1 and the quantity stays as it is.
QString q4() { return QStringLiteral("sum(b.pdsl * coalesce(d.sntwo, 1) / coalesce(d.snone, 1))"); }
QString m1() { return QStringLiteral("sum(%1)").arg(lineBaseAmount()); }
QString m2() { return QStringLiteral("sum(-(%1))").arg(lineBaseAmount()); }
QString m3() { return QStringLiteral("sum(coalesce(b.je, 0))"); }
QString m4() { return QStringLiteral("sum(coalesce(b.pdje, 0))"); }

} // namespace figure

namespace {

using namespace figure;

/// A figure over a header and its lines.
BusinessFigure lines(const char *px, const char *name, const char *header, const char *lineTable,
                     const QString &quantity, const QString &amount, const char *prefix = "")
{
    return {.px = QLatin1String(px),
            .name = QString::fromUtf8(name),
            .header = QLatin1String(header),
            .lines = QLatin1String(lineTable),
            .prefix = QLatin1String(prefix),
            .quantity = quantity,
            .amount = amount};
}

/// A figure of headers alone: no quantity, the amount of `amount`.
BusinessFigure headers(const char *px, const char *name, const char *header, const QString &amount)
{
    // lines stays unset, which sends the figure to figureSql and not to a shared pass. The zero is
    // cast so that the column is numeric in the union.
    return {.px = QLatin1String(px),
            .name = QString::fromUtf8(name),
            .header = QLatin1String(header),
            .quantity = QStringLiteral("cast(0 as numeric)"),
            .amount = amount};
}

/// A count of rows created in the range (no quantity, no amount).
BusinessFigure created(const char *px, const char *name, const char *table, const char *key)
{
    // These rows are not approved documents, so the approval test is off and the range applies to
    // a.cj_rq.
    return {.px = QLatin1String(px),
            .name = QString::fromUtf8(name),
            .header = QLatin1String(table),
            .quantity = QStringLiteral("cast(0 as numeric)"),
            .amount = QStringLiteral("cast(0 as numeric)"),
            .count = QStringLiteral("count(a.%1)").arg(QLatin1String(key)),
            .approved = false,
            .date = QStringLiteral("a.cj_rq")};
}

/// The kind of a document of a shared header table: its number's prefix.
const QString kKind = QStringLiteral("upper(left(a.djbh::text, 2))");

/// The figures of a section's statement. A figure over a header and its
/// lines reads a pass of its tables (a common table expression) that the
/// section's other figures over the same tables share: the documents
/// counted from the headers and every figure's sums over the lines, both
/// grouped by kind, so that each table is read once per section however many
/// kinds and sums it gives. The other figures are their own sub-selects.
class FigurePasses {
public:
    /// The select of figure `f`'s row (figureSql's columns and rows).
    QString select(const BusinessFigure &f)
    {
        // a figure of its own joins, conditions or count keeps its sub-select
        if (f.lines.isEmpty() || !f.joins.isEmpty() || !f.condition.isEmpty() || f.count != BusinessFigure{}.count)
            return figureSql(f);
        // The key holds what decides which rows a pass reads: tables, date column and approval.
        // The prefix is not part of it, so CJ, CT and CH over sp_cgjhb share one pass and each
        // picks its own kind from it.
        const QString key = f.header + QLatin1Char('|') + f.lines + QLatin1Char('|') + f.date
                            + (f.approved ? QStringLiteral("|Y") : QStringLiteral("|N"));
        auto found = std::find_if(m_passes.begin(), m_passes.end(), [&key](const Pass &p) { return p.key == key; });
        if (found == m_passes.end()) {
            m_passes.append({key, f, {}});
            // append can move the list's storage, so the iterator is taken again. For the same
            // reason the reference below must not be kept beyond this call.
            found = m_passes.end() - 1;
        }
        Pass &pass = *found;
        // Passes are numbered by position from 1 and statement() numbers them the same way, so
        // entries must not be removed or reordered.
        const QString name = QStringLiteral("p%1").arg(found - m_passes.begin() + 1);
        const bool kind = !f.prefix.isEmpty();
        // a sum by kind (added up over the kinds for a figure of every kind); a constant as it is
        auto measure = [&pass, kind](const QString &sum) {
            if (!sum.startsWith(QLatin1String("sum(")))
                return sum;
            // Equal sum text shares a column. In purchaseFigures CJ adds s1 and s2, CT adds s3 and
            // s4 for the negated sums, and CH finds those two again.
            qsizetype column = pass.sums.indexOf(sum);
            if (column < 0) {
                pass.sums << sum;
                column = pass.sums.size() - 1;
            }
            // Summing the sums of the kinds again is right only for expressions that add up across
            // kinds; a ratio of two sums would come out wrong.
            return (kind ? QStringLiteral("p.s%1") : QStringLiteral("sum(p.s%1)")).arg(column + 1);
        };
        // In PostgreSQL the sum of bigint counts is numeric, so the cast brings the column back to
        // an integer type.
        const QString count = kind ? QStringLiteral("p.n") : QStringLiteral("cast(sum(p.n) as bigint)");
        // Without a prefix the having clause makes this one aggregate row, dropped when no
        // document is in range: kinds XC with 3 and XT with 1 give a single row counting 4. With a
        // prefix the matching kind's row is taken as it is.
        return QStringLiteral("select '%1' as b_px, '%2' as b_mx, %3 as sumsl, %4 as sumwqsje, %5 as count_djbh"
                              " from %6 as p%7")
            .arg(f.px, f.name, measure(f.quantity), measure(f.amount), f.countShown ? count : QStringLiteral("0"), name,
                 kind ? QStringLiteral(" where p.kind = '%1' and p.n > 0").arg(kindPrefixValue(f.prefix))
                      : QStringLiteral(" having sum(p.n) > 0"));
    }

    /// `selects` (made by select()) joined by "union all" after the passes
    /// they read, ordered by b_px.
    QString statement(const QStringList &selects) const
    {
        // Reads m_passes as filled so far. A select() made after this call could refer to a pass
        // or column that is not in the text.
        QStringList passes;
        for (qsizetype i = 0; i < m_passes.size(); ++i)
            passes << QStringLiteral("p%1 as (%2)").arg(i + 1).arg(passSql(m_passes.at(i)));
        const QString with = passes.isEmpty()
                                 ? QString()
                                 : QStringLiteral("with ") + passes.join(QStringLiteral(", ")) + QLatin1Char(' ');
        // b_px is text, so its order rests on two-digit numbers: "09" sorts before "10", while "9"
        // would come after it.
        return with + selects.join(QStringLiteral(" union all ")) + QStringLiteral(" order by b_px");
    }

private:
    struct Pass {
        QString key;
        // This is the figure that opened the pass; its prefix, name and own sums play no part in
        // passSql.
        BusinessFigure first; ///< its tables, date and approval
        QStringList sums;     ///< s1, s2 …
    };

    /// One row per kind: the documents counted from the headers (n) and the
    /// sums over their lines (s1 …; none without lines), both over the
    /// headers in the range.
    static QString passSql(const Pass &p)
    {
        const BusinessFigure &f = p.first;
        // "where true" lets the date test follow with "and" in both cases. The range is half open:
        // a row dated exactly :b is left out.
        const QString where =
            (f.approved ? QStringLiteral(" where a.sfsh = 'Y' and a.sfzf <> 'Y'") : QStringLiteral(" where true"))
            + QStringLiteral(" and %1 >= :a and %1 < :b").arg(f.date);
        QStringList sums, columns;
        for (qsizetype i = 0; i < p.sums.size(); ++i) {
            sums << QStringLiteral("%1 as s%2").arg(p.sums.at(i)).arg(i + 1);
            columns << QStringLiteral(", l.s%1").arg(i + 1);
        }
        // The currency and unit tables are joined only if some sum mentions w.hl or d.sn, so the
        // expressions have to use these very aliases. The unit join expects one row per goods and
        // unit, since a second would add the line's amounts twice.
        const QString all = p.sums.join(QLatin1Char(' '));
        QString from = QStringLiteral(" from %1 as a left join %2 as b on b.djbh = a.djbh").arg(f.header, f.lines);
        if (all.contains(QLatin1String("w.hl")))
            from += QStringLiteral(" left join sp_bbyhlb as w on w.bbmc = a.bbmc");
        if (all.contains(QLatin1String("d.sn")))
            from += QStringLiteral(" left join sp_sp_dwb as d on b.spbh = d.spbh and b.spdwmc = d.dwmc");
        // "is not distinct from" also matches a null kind, whose sums "=" would leave empty. The
        // documents are counted in k, apart from the lines, so a document with five lines does not
        // count five times.
        const QString lines = sums.isEmpty() ? QString()
                                             : QStringLiteral(" left join (select %1 as kind, %2%3%4 group by 1) as l"
                                                              " on l.kind is not distinct from k.kind")
                                                   .arg(kKind, sums.join(QStringLiteral(", ")), from, where);
        return QStringLiteral("select k.kind, k.n%1 from (select %2 as kind, %3 as n from %4 as a%5 group by 1) as k%6")
            .arg(columns.join(QString()), kKind, f.count, f.header, where, lines);
    }

    QList<Pass> m_passes;
};

/// One row of figure `px` `name` adding up the rows of its parts (the parts'
/// own numbers and names are theirs alone).
QString summedSql(FigurePasses &passes, const char *px, const char *name, const QList<BusinessFigure> &parts)
{
    QStringList selects;
    for (const BusinessFigure &p : parts)
        selects << passes.select(p);
    // An aggregate over no rows still yields one row of nulls, which having count(*) > 0 removes.
    // Shipments of 800 and POS sales of 200 give one row of 1000.
    return QStringLiteral("select '%1' as b_px, '%2' as b_mx, sum(s.sumsl) as sumsl, sum(s.sumwqsje) as sumwqsje,"
                          " sum(s.count_djbh) as count_djbh from (%3) as s having count(*) > 0")
        .arg(QLatin1String(px), QString::fromUtf8(name), selects.join(QStringLiteral(" union all ")));
}

QString financeSql()
{
    const QString zero = QStringLiteral("cast(0 as numeric)");
    // receipts leave out the vouchers of shipments paid from the customer's stored value
    BusinessFigure receipts = headers("01", "收款-收款单", "sp_skdb", QStringLiteral("sum(coalesce(a.ze, 0))"));
    // A receipt whose yddh matches no shipment has a null x.czkh. The null test keeps it, since
    // null <> 'Y' is not true in SQL and would drop the row.
    receipts.joins = QStringLiteral(" left join sp_xschb as x on x.djbh = a.yddh");
    receipts.condition = QStringLiteral(" and (x.czkh is null or x.czkh <> 'Y')");
    // A recharge of 100 at rate 7 adds 700; without a rate row the factor is 1. figureSql joins
    // the rates because this text contains w.hl.
    BusinessFigure recharges =
        headers("03", "收款-客户充值", "sp_wldw_hyczjlb", QStringLiteral("sum(coalesce(a.cz, 0) * coalesce(w.hl, 1))"));
    recharges.count = QStringLiteral("count(a.wldwbh)");
    recharges.approved = false;
    // revenue and cost: shipments, returns (negative) and exchanges, then the POS lines
    BusinessFigure shipped = lines("05", "", "sp_xschb", "sp_xschjlb", zero,
                                   QStringLiteral("sum(%1 * %2)").arg(salesSign(), lineBaseAmount()));
    shipped.countShown = false;
    BusinessFigure sold = lines("06", "", "sp_posb", "sp_posjlb", zero, QStringLiteral("sum(b.je)"));
    sold.countShown = false;
    // The copy keeps tables, date and approval, so cost falls into the same pass as revenue: the
    // shipment pass ends with s1 for revenue and s2 for cost.
    BusinessFigure shippedCost = shipped;
    shippedCost.amount = QStringLiteral("sum(%1 * %2)").arg(salesSign(), lineCost());
    BusinessFigure soldCost = sold;
    soldCost.amount = QStringLiteral("sum(b.sl * b.cbj)");
    // revenue and cost read the shipment and POS lines once each
    FigurePasses passes;
    // Braced lists are evaluated left to right, so shipments open p1 and POS lines p2. Number 07
    // is not used here; the profit row is declared with the finance section in
    // businessAnalysisReport.
    const QStringList selects{
        figureSql(receipts),
        figureSql(headers("02", "收款-POS会员充值", "sp_pos_hyczjlb", QStringLiteral("sum(coalesce(a.czje, 0))"))),
        figureSql(recharges),
        figureSql(headers("04", "付款-付款单", "sp_fkdb", QStringLiteral("sum(coalesce(a.ze, 0))"))),
        summedSql(passes, "05", "销售额", {shipped, sold}),
        summedSql(passes, "06", "成本额", {shippedCost, soldCost}),
        figureSql(created("08", "新增往来单位", "sp_wldwb", "wldwbh")),
        figureSql(created("09", "新增商品", "sp_spb", "spbh")),
    };
    return passes.statement(selects);
}

/// The whole stock valued by the account set's cost method; no row without stock.
QString stockValueSql()
{
    // Takes no :a or :b, so it values the stock as it stands, whatever range is chosen. Ten units
    // at cost 3 add 30, and goods held in several rows count once.
    return QStringLiteral(
        "select '90' as b_px, '当前库存成本' as b_mx, sum(coalesce(b.kcsl, 0)) as sumsl,"
        " sum(coalesce(b.kcsl, 0) * stock_unit_cost(m.method, hh.spcbj, hh.spjj, b.kcdj)) as sumwqsje,"
        " count(distinct b.spbh) as count_djbh"
        " from sp_spkcb as b left join sp_spb as hh on hh.spbh = b.spbh"
        " cross join (select stock_cost_method() as method) as m"
        " having count(distinct b.spbh) > 0");
}

ClientFigureFields group(const char *prefix)
{
    // These names must equal the ones businessAnalysisReport builds from the same prefix, for
    // example cgglmc, cgglsl, cgglje and cggljls.
    const QString p = QLatin1String(prefix);
    return {p + QStringLiteral("mc"), p + QStringLiteral("sl"), p + QStringLiteral("je"), p + QStringLiteral("jls")};
}

} // namespace

QList<BusinessFigure> purchaseFigures()
{
    // The last three read the same tables and are told apart by prefix. Exchanges CH are negated
    // like returns here, while salesFigures adds its exchanges XH with a plus sign.
    return {
        lines("01", "采购申请", "sp_cgsqb", "sp_cgsqjlb", q1(), m1()),
        lines("02", "采购订单", "sp_cgddb", "sp_cgddjlb", q1(), m1()),
        lines("03", "采购进货", "sp_cgjhb", "sp_cgjhjlb", q1(), m1(), "CJ"),
        lines("04", "采购退货", "sp_cgjhb", "sp_cgjhjlb", q2(), m2(), "CT"),
        lines("05", "采购换货", "sp_cgjhb", "sp_cgjhjlb", q2(), m2(), "CH"),
    };
}

QList<BusinessFigure> salesFigures()
{
    return {
        lines("01", "销售报价", "sp_xsbjb", "sp_xsbjjlb", q1(), m1()),
        lines("02", "销售订单", "sp_xsddb", "sp_xsddjlb", q1(), m1()),
        lines("03", "销售出货", "sp_xschb", "sp_xschjlb", q1(), m1(), "XC"),
        lines("04", "POS销售", "sp_posb", "sp_posjlb", q3(), m3()),
        lines("05", "销售退货", "sp_xschb", "sp_xschjlb", q2(), m2(), "XT"),
        lines("06", "销售换货", "sp_xschb", "sp_xschjlb", q1(), m1(), "XH"),
    };
}

QList<BusinessFigure> stockFigures()
{
    // the quantities and amounts as the lines hold them, whatever the direction
    return {
        lines("01", "领料单", "sp_lldb", "sp_lldjlb", q1(), m3()),
        lines("02", "领料归还单", "sp_llghdb", "sp_llghdjlb", q1(), m3()),
        lines("03", "生产入库", "sp_scrkb", "sp_scrkjlb", q1(), m3()),
        lines("04", "领用单", "sp_lydb", "sp_lydjlb", q1(), m3()),
        lines("05", "领用归还单", "sp_lyghdb", "sp_lyghdjlb", q1(), m3()),
        lines("06", "外发加工出库", "sp_wfjgckb", "sp_wfjgckjlb", q1(), m1()),
        lines("07", "外发加工入库", "sp_wfjgrkb", "sp_wfjgrkjlb", q1(), m1()),
        lines("08", "商品调拨", "sp_spdbb", "sp_spdbjlb", q1(), m3()),
        lines("09", "库存调整", "sp_kctzb", "sp_kctzjlb", q1(), m3()),
        lines("10", "商品盘点", "sp_sppdb", "sp_sppdjlb", q4(), m4()),
        lines("11", "借入单", "sp_jrdb", "sp_jrdjlb", q1(), m1()),
        lines("12", "借入归还单", "sp_jrghdb", "sp_jrghdjlb", q1(), m1()),
        lines("13", "借出单", "sp_jcdb", "sp_jcdjlb", q1(), m1()),
        lines("14", "借出归还单", "sp_jcghdb", "sp_jcghdjlb", q1(), m1()),
        lines("15", "赠送单", "sp_zsdb", "sp_zsdjlb", q1(), m1()),
        lines("16", "获赠单", "sp_hzdb", "sp_hzdjlb", q1(), m1()),
        // the assembly's taken-out goods alone
        lines("17", "组装与拆卸", "sp_zzycxb", "sp_zzycxjlb", q1(), m3()),
        lines("18", "其它入库", "sp_sprkb", "sp_sprkjlb", q1(), m1()),
        lines("19", "其它出库", "sp_spckb", "sp_spckjlb", q1(), m1()),
    };
}

QString figureSql(const BusinessFigure &f)
{
    const QString sums = f.quantity + f.amount;
    QString from = QStringLiteral(" from %1 as a").arg(f.header);
    if (!f.lines.isEmpty())
        from += QStringLiteral(" left join %1 as b on b.djbh = a.djbh").arg(f.lines);
    if (sums.contains(QLatin1String("w.hl")))
        from += QStringLiteral(" left join sp_bbyhlb as w on w.bbmc = a.bbmc");
    if (sums.contains(QLatin1String("d.sn")))
        from += QStringLiteral(" left join sp_sp_dwb as d on b.spbh = d.spbh and b.spdwmc = d.dwmc");
    // The figure's own joins come after a, b, w and d, so they can refer to those aliases but must
    // not reuse them.
    from += f.joins;
    QString where = f.approved ? QStringLiteral(" where a.sfsh = 'Y' and a.sfzf <> 'Y'") : QStringLiteral(" where true");
    if (!f.prefix.isEmpty())
        where += QStringLiteral(" and %1 = '%2'").arg(kKind, kindPrefixValue(f.prefix));
    where += f.condition + QStringLiteral(" and %1 >= :a and %1 < :b").arg(f.date);
    // countShown only turns the displayed count into 0. The having clause still tests the real
    // count, so a figure without documents gives no row.
    return QStringLiteral("select '%1' as b_px, '%2' as b_mx, %3 as sumsl, %4 as sumwqsje, %5 as count_djbh%6%7"
                          " having %8 > 0")
        .arg(f.px, f.name, f.quantity, f.amount, f.countShown ? f.count : QStringLiteral("0"), from, where, f.count);
}

QString figuresSql(const QList<BusinessFigure> &figures)
{
    FigurePasses passes;
    QStringList selects;
    for (const BusinessFigure &f : figures)
        selects << passes.select(f);
    return passes.statement(selects);
}

QString businessRangeLabel(const QDate &from, const QDate &to)
{
    // daysTo gives the difference, so 1 is added to count both ends: the 1st to the 3rd gives 2 +
    // 1 = 3, a single day gives 1.
    return QStringLiteral("[%1到%2共%3天]")
        .arg(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(from.daysTo(to) + 1);
}

ReportDecl businessAnalysisReport()
{
    ReportDecl d = namedReport(QStringLiteral("sp_jyfxbb_frm"), QStringLiteral("经营分析报表"),
                               QStringLiteral("cwgl_jyfxbb"), QStringLiteral("财务管理\\"), QStringLiteral("07b4"));
    d.listsDropOnTyping = TypingDrop::all();
    d.rights.query = QStringLiteral("f1");
    d.rights.print = QStringLiteral("f2");
    d.rights.design = QStringLiteral("f3");
    d.rights.exportPlain = QStringLiteral("f4");
    d.rights.exportPictures.clear();
    d.rights.columns = QStringLiteral("f5");
    d.pictureExport = false;
    d.goodsView = false;
    d.reapplyRules = false;
    d.speed = ReportSpeed::Grouped;
    const std::pair<const char *, const char *> groups[] = {
        {"cggl", "采购管理"}, {"xsgl", "销售管理"}, {"kcgl", "库存管理"}, {"cwgl", "财务管理/其它"}};
    QStringList quantities, amounts;
    for (const auto &[prefix, title] : groups) {
        // The text before "|" is the heading shared by the group's four columns and the text after
        // it is the column's own, as in 采购管理|名称.
        const QString p = QLatin1String(prefix), t = QString::fromUtf8(title) + QLatin1Char('|');
        d.columns << ReportColumn{p + "mc", t + "名称", 80} << ReportColumn{p + "sl", t + "数量", 70}
                  << ReportColumn{p + "je", t + "金额", 70} << ReportColumn{p + "jls", t + "记录数", 50};
        d.clientTable.fields << ClientField{p + "mc", FieldType::String, 100} << ClientField{p + "sl", FieldType::Float}
                             << ClientField{p + "je", FieldType::Float} << ClientField{p + "jls", FieldType::Integer};
        quantities << p + "sl";
        amounts << p + "je";
    }
    d.formats = {.sl = quantities.join(QLatin1Char(',')),
                 .je = amounts.join(QLatin1Char(',')),
                 .sumSl = quantities.join(QLatin1Char(',')),
                 .sumJe = amounts.join(QLatin1Char(','))};
    d.queryRows = {{.name = "DateTimePicker1",
                    .caption = "日期",
                    .column = "a.kdrq",
                    .match = qv::docs::QueryMatch::DateRange,
                    .labelName = "Label10",
                    .toName = "DateTimePicker2",
                    .toLabelName = "Label12"}};
    d.queryAttributeMode.clear();
    // The SQL is composed when the declaration is made, and the dates stay in it as :a and :b. The
    // stock value is listed after the stock figures because both write to the kcgl columns, this
    // one with FirstEmpty. The profit entry refers to rows by name, so 销售额 and 成本额 must match the
    // names in financeSql; revenue 1000 and cost 700 mean a profit of 300.
    d.clientTable.sections = {
        {figuresSql(purchaseFigures()), QStringLiteral("查询采购管理时出现错误!"), ClientWrite::Replace, group("cggl")},
        {figuresSql(salesFigures()), QStringLiteral("查询销售管理时出现错误!"), ClientWrite::FromTop, group("xsgl")},
        {figuresSql(stockFigures()), QStringLiteral("查询库存管理时出现错误!"), ClientWrite::FromTop, group("kcgl")},
        {stockValueSql(), QStringLiteral("查询当前库存成本时出现错误!"), ClientWrite::FirstEmpty, group("kcgl")},
        {financeSql(), QStringLiteral("查询财务管理时出现错误!"), ClientWrite::FromTop, group("cwgl"),
         {{.after = QStringLiteral("成本额"), .name = QStringLiteral("利润"), .minuend = QStringLiteral("销售额"),
           .subtrahend = QStringLiteral("成本额")}}},
    };
    d.clientTable.failure = QStringLiteral("查询过程时出现错误!");
    d.clientTable.rangeLabel = businessRangeLabel;
    d.printMemos = {{QStringLiteral("YMemosj"), [](const ReportWindow &w) { return w.rangeLabel(); }}};
    d.printTwoLevelTitles = true;
    return d;
}

QList<ReportDecl> businessAnalysisReports() { return {businessAnalysisReport()}; }

} // namespace qv::reports

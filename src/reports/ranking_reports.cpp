/*
 * Declares five sales rankings and two trade analyses. A ranking starts in the ranking function,
 * which sets the dialog and limits it to approved, unvoided documents; goodsRanking or
 * customerRanking then adds columns and a statement built on salesGroupedSql, and the report's own
 * function sets the formats. The trade analyses go through tradeReport and tradeSql instead, with
 * one row per partner. The statements are closures that run later with the where part, so whatever
 * they need is captured by value.
 */
#include "reports/ranking_reports.h"

#include "documents/doc_standard_rows.h"
#include "login/login_state.h"
#include "reports/goods_line_report.h"
#include "reports/performance_reports.h"

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;
using qv::docs::QueryPicker;
using qv::login::tssx_fragment;

namespace {

constexpr const char *kRankings = "销售管理\\销售排行榜\\";

/// The profit with tax a profit ranking sorts by, a missing figure counting 0.
const QString kProfitOrder = QStringLiteral("coalesce(a.sumwqsje, 0) - coalesce(a.sumcbje, 0) desc");

/// The rankings' dialog boxes: the warehouse list, the category of the goods
/// master (goods rankings), 出货日期 ticked; the kinds after them.
ReportDecl ranking(const char *name, const char *caption, const char *action, const char *node, bool category)
{
    ReportDecl d = namedReport(QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(action),
                               QString::fromUtf8(kRankings), QString::fromLatin1(node));
    d.listsDropOnTyping = TypingDrop::all();
    // A document counts once it is approved and as long as it is not voided; others are left out
    // of the sums.
    d.fixedCondition = QStringLiteral("a.sfsh = 'Y' and a.sfzf = 'N'");
    d.queryAttributeMode = QString(); // no attribute rows: tssx_bs stays
    DocQueryRow warehouse = qv::docs::warehouseQueryRow(QStringLiteral("出库仓库"));
    warehouse.column = QStringLiteral("a.ckmc");
    d.queryRows << warehouse;
    // Picks the one row Edit54, the category, out of the full set of goods boxes. If
    // goodsReportRows named it otherwise, the loop would add nothing and give no error, while the
    // tab order below would still ask for Edit54.
    if (category)
        for (const DocQueryRow &row :
             goodsReportRows(QStringLiteral("hh."), QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8")))
            if (row.name == QLatin1String("Edit54"))
                d.queryRows << row;
    d.queryRows << dateReportRow(QStringLiteral("出货日期"));
    d.boxes << kindBox(salesKinds());
    // 销售单据 stands after the first row's boxes, before the dates
    d.tabOrder = {QStringLiteral("ComboBox120")};
    if (category)
        d.tabOrder << QStringLiteral("Edit54");
    // Goods rankings thus tab through ComboBox120, Edit54 and ComboBox78. Customer rankings have
    // no Edit54, and customerRanking appends Edit60 and Edit61 after ComboBox78.
    d.tabOrder << QStringLiteral("ComboBox78");
    d.speed = ReportSpeed::Grouped;
    d.grouped = true;
    return d;
}

/// A goods ranking: `measures` between the goods' and the barcode, the sums
/// `sums`, sorted by `order` then goods number.
ReportDecl goodsRanking(ReportDecl d, const QList<ReportColumn> &measures, int sums, const QString &order)
{
    // The goods' descriptive columns are joined from the master after grouping by number alone, so
    // lines with differing names for one goods still make one row. The left join keeps a goods
    // that is missing from the master, with those columns empty. The measures must be fields that
    // sums makes the statement return.
    d.columns = QList<ReportColumn>{{"spbh", "商品编号", 60},   {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                                    {"spflmc", "分类名称", 80}, {"spdwmc", "库存单位", 60}}
                + measures + QList<ReportColumn>{{"sptxm", "条码", 100}};
    d.attributeMode = QStringLiteral("sp");
    d.reapplyRules = false;
    stripCurrencyTitles(d);
    // tssx_fragment is called inside the closure, so the attribute columns are those in force when
    // the report runs, not when it was declared. The goods number added to the order settles ties
    // between equal figures.
    d.statement = [sums, order](const QString &where) {
        // grouped by the goods number, then the goods master's columns and
        // its goods-entered attributes
        return salesGroupedSql({.keys = QStringLiteral("b.spbh"),
                                .sums = sums,
                                .order = order + QStringLiteral(", a.spbh"),
                                .masterColumns = QStringLiteral("hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc")
                                                 + tssx_fragment(qv::login::GoodsSelect, QStringLiteral("hh")),
                                .masterJoin = QStringLiteral(" left join sp_spb as hh on hh.spbh = g.spbh")},
                               where);
    };
    return d;
}

/// A customer ranking: the customer, `measures`, sorted by `order` then
/// partner number; the region and industry boxes.
ReportDecl customerRanking(ReportDecl d, const QList<ReportColumn> &measures, int sums, const QString &order)
{
    fiveCodeReport(d);
    // ranking left the kind box in the list; industry is put before it and region before both,
    // giving region, industry, kind. The indices 0 and 1 below rely on that order.
    d.boxes.prepend(industryBox(QStringLiteral("e.hybh"), QStringLiteral("SpeedButton3")));
    d.boxes.prepend(regionBox(QStringLiteral("e.dqbh"), QStringLiteral("SpeedButton4")));
    // the region and industry boxes take no keys here
    d.boxes[0].keysIgnored = true;
    d.boxes[1].keysIgnored = true;
    // 出库仓库 and 销售单据, then 所在地区 and 所属行业, then the dates
    d.tabOrder << QStringLiteral("Edit60") << QStringLiteral("Edit61");
    d.columns = customerColumns() + measures;
    stripCurrencyTitles(d);
    // The partner number after the main order settles ties, so customers with equal figures keep
    // the same places from run to run.
    d.statement = [sums, order](const QString &where) {
        return salesGroupedSql(customerGrouping(sums, order + QStringLiteral(", a.wldwbh")), where);
    };
    return d;
}

// The rankings that show these two amounts sort by the first, sumwqsje.
const QList<ReportColumn> kAmounts{{"sumwqsje", "本位币未去税|销售额", 80}, {"sumyqsje", "本位币已去税|销售额", 80}};
// je and sumJe name the same fields, so each amount shown is also totalled. A measure added to
// kAmounts needs adding to both strings here.
const ReportFormats kAmountFormats{.je = "sumwqsje,sumyqsje", .sumJe = "sumwqsje,sumyqsje"};
const ReportFormats kProfitFormats{.je = "sumwqsje,sumyqsje,sumcbje,xsmlwqs,xsmlyqs",
                                   .sumJe = "sumwqsje,sumyqsje,sumcbje,xsmlwqs,xsmlyqs"};

// --- trade analyses --------------------------------------------------------------------------

/// Per partner of the documents of `header` (the where part inside the
/// grouping): count, highest, lowest, average and total base-currency total,
/// joined back to the latest document (the highest id) for its date, total
/// and currency.
QString tradeSql(const QString &header, const QString &where)
{
    // A total of 100 at rate 7 counts as 700. A currency without a rate counts at 1; without the
    // coalesce its amount would be null, and max, min, avg and sum would skip it.
    const QString base = QStringLiteral("a.ze * coalesce(w.hl, 1)");
    // Documents of 700, 100 and 400 give highest 700, lowest 100, average 400, total 1200 and
    // count 3. count(a.wldwbh) skips nulls, so a group without a partner number counts 0 and its
    // total shows as 0. The where part follows the join directly, so it must bring its leading
    // space and the word where, or be empty. The single arg call fills all markers in one pass;
    // chained calls would also replace a %1 that occurs inside the where part.
    return QStringLiteral(
               "select a.wldwbh, e.wldwmc, e.dqmc, e.hymc, a.wmaxje, a.wminje, a.wavgje,"
               " (case when a.countjls = 0 then 0 else a.wsumje end) as wsumje, a.countjls, b.kdrq as zjkdrq,"
               " b.ze * coalesce(w.hl, 1) as zjje, b.bbmc, b.ze"
               " from (select a.wldwbh, max(a.id) as id, max(%1) as wmaxje, min(%1) as wminje, avg(%1) as wavgje,"
               " sum(%1) as wsumje, cast(count(a.wldwbh) as integer) as countjls"
               " from %2 as a left join sp_wldwb as e on e.wldwbh = a.wldwbh"
               " left join sp_bbyhlb as w on w.bbmc = a.bbmc%3 group by a.wldwbh) as a"
               " inner join %2 as b on b.id = a.id left join sp_wldwb as e on e.wldwbh = a.wldwbh"
               " left join sp_bbyhlb as w on w.bbmc = b.bbmc order by a.wldwbh nulls first")
        .arg(base, header, where);
}

/// A trade analysis over `header`'s documents numbered `prefix`, worded for
/// the `partner` ("客户") and the `date` ("出货日期").
ReportDecl tradeReport(const char *name, const char *caption, const char *action, const char *folder,
                       const ReportRights &rights, const char *header, const char *prefix, const char *partner,
                       const char *date)
{
    ReportDecl d = namedReport(QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(action),
                               QString::fromUtf8(folder), rights.node);
    fiveCodeReport(d);
    // Assigned after fiveCodeReport, so the given rights replace whatever that call put there.
    d.rights = rights;
    d.listsDropOnTyping = TypingDrop::all();
    d.speed = ReportSpeed::Trade;
    d.grouped = true;
    d.reapplyRules = true; // the currency column hidden again after 网格列
    d.queryAttributeMode = QString();
    const QString who = QString::fromUtf8(partner), when = QString::fromUtf8(date);
    // zjje and ze are the total of the same latest document, in base currency and in its own: 100
    // at rate 7 shows as 700 and 100. Latest means the highest id among the documents that pass
    // the query, so a document entered late with an early date still wins, and a narrower date
    // range can change the choice.
    d.columns = {{"wldwbh", who + QStringLiteral("编号"), 80},
                 {"wldwmc", who + QStringLiteral("名称"), 150},
                 {"dqmc", "所在地区", 80},
                 {"hymc", "所属行业", 80},
                 {"wsumje", "本位币未去税|合计金额", 100},
                 {"wavgje", "本位币未去税|平均金额", 100},
                 {"wmaxje", "本位币未去税|最高金额", 100},
                 {"wminje", "本位币未去税|最低金额", 100},
                 {"zjje", "本位币未去税|最近金额", 100},
                 {"countjls", "交易次数", 60},
                 {"zjkdrq", QStringLiteral("最近|") + when, 80},
                 {"ze", "最近|交易金额", 80},
                 {"bbmc", "最近|交易币别", 60}};
    d.formats = {.je = "wmaxje,wminje,wavgje,wsumje,zjje,ze", .sumJe = "wmaxje,wminje,wavgje,wsumje,zjje,ze"};
    d.currencyHidden = {QStringLiteral("bbmc")};
    stripCurrencyTitles(d);
    // Zero and negative totals are left out; a document of 0 would otherwise raise the count and
    // pull the lowest amount down to 0.
    d.fixedCondition = QStringLiteral("a.ze > 0 and %1 and a.sfsh = 'Y' and a.sfzf = 'N'").arg(kindPrefixTest());
    d.fixedValues = {kindPrefixValue(QString::fromLatin1(prefix))};
    // The number is tested on the document but the name on the partner master e. tradeSql joins e
    // inside the grouping for this reason, as the region and industry conditions need it there
    // too.
    d.queryRows = {{.name = "Edit3", .caption = who + QStringLiteral("编号"), .column = "a.wldwbh",
                    .picker = QueryPicker::Partner, .pickerName = "SpeedButton3"},
                   {.name = "Edit4", .caption = who + QStringLiteral("名称%"), .column = "e.wldwmc",
                    .match = QueryMatch::Contains},
                   dateReportRow(when)};
    // SpeedButton3 already belongs to the partner box here, so the industry picker is
    // SpeedButton5, unlike in customerRanking.
    d.boxes = {regionBox(QStringLiteral("e.dqbh"), QStringLiteral("SpeedButton4")),
               industryBox(QStringLiteral("e.hybh"), QStringLiteral("SpeedButton5"))};
    // the partner boxes, then 所在地区 and 所属行业, then the dates
    d.tabOrder = {QStringLiteral("Edit4"), QStringLiteral("Edit60"), QStringLiteral("Edit61")};
    // The table name is copied into the closure, which is called after this function has returned.
    d.statement = [table = QString::fromLatin1(header)](const QString &where) { return tradeSql(table, where); };
    return d;
}

} // namespace

ReportDecl goodsQuantityRankingReport()
{
    // nulls last keeps goods without a quantity sum from heading the descending list.
    ReportDecl d = goodsRanking(ranking("sp_spxslphb_frm", "商品销售量排行榜", "xsgl_spxslphb", "05a7f1", true),
                                {{"sumsl", "销售量", 80}}, SalesQuantity, QStringLiteral("a.sumsl desc nulls last"));
    // The measure goes under sl and sumSl, not je and sumJe, so it is formatted and totalled as a
    // quantity.
    d.formats = {.sl = "sumsl", .sumSl = "sumsl"};
    return d;
}

ReportDecl goodsAmountRankingReport()
{
    // Only sumwqsje decides the rank; the amount without tax, sumyqsje, is shown beside it and
    // does not affect the place.
    ReportDecl d = goodsRanking(ranking("sp_spxsephb_frm", "商品销售额排行榜", "xsgl_spxsephb", "05a7f2", true),
                                kAmounts, SalesAmounts, QStringLiteral("a.sumwqsje desc nulls last"));
    d.formats = kAmountFormats;
    return d;
}

ReportDecl goodsProfitRankingReport()
{
    // SalesCost is needed for the order as well as for the columns, since kProfitOrder reads
    // a.sumcbje. Sales of 500 with a cost of 420 rank at 80; with no cost figure they would rank
    // at 500.
    ReportDecl d = goodsRanking(ranking("sp_spxslrphb_frm", "商品销售利润排行榜", "xsgl_spxslrphb", "05a7f3", true),
                                profitColumns(), SalesAmounts | SalesCost, kProfitOrder);
    d.formats = kProfitFormats;
    return d;
}

ReportDecl customerAmountRankingReport()
{
    // The false leaves out the goods category box; customers are narrowed down by region and
    // industry instead.
    ReportDecl d = customerRanking(ranking("sp_khxsephb_frm", "客户销售额排行榜", "xsgl_khxsephb", "05a7f4", false),
                                   kAmounts, SalesAmounts, QStringLiteral("a.sumwqsje desc nulls last"));
    d.formats = kAmountFormats;
    return d;
}

ReportDecl customerProfitRankingReport()
{
    // The profit is taken from the customer's sums, so a loss ranks below zero: 300 sold at a cost
    // of 350 counts as -50.
    ReportDecl d = customerRanking(ranking("sp_khxslrphb_frm", "客户销售利润排行榜", "xsgl_khxslrphb", "05a7f5", false),
                                   profitColumns(), SalesAmounts | SalesCost, kProfitOrder);
    d.formats = kProfitFormats;
    return d;
}

ReportDecl customerTradeReport()
{
    // The partner and date words end up in the titles, here 客户编号 and 最近|出货日期.
    return tradeReport("sp_khjyfxb_frm", "客户交易分析表", "xsgl_khjyfxb", "销售管理\\销售分析\\",
                       {.node = "05a8f7", .exportPictures = "", .columns = "k5"}, "sp_xschb", "XC", "客户",
                       "出货日期");
}

ReportDecl supplierTradeReport()
{
    // The prefix CJ keeps the CT and CH documents of sp_cgjhb out, so returns and exchanges change
    // neither the count nor the amounts.
    return tradeReport("sp_gysjyfxb_frm", "供应商交易分析表", "cggl_gysjyfxb", "采购管理\\采购分析\\",
                       {.node = "04b1",
                        .query = "f1",
                        .print = "f2",
                        .design = "f3",
                        .exportPlain = "f4",
                        .exportPictures = "",
                        .columns = "f5"},
                       "sp_cgjhb", "CJ", "供应商", "进货日期");
}

QList<ReportDecl> rankingReports()
{
    return {goodsQuantityRankingReport(),  goodsAmountRankingReport(),    goodsProfitRankingReport(),
            customerAmountRankingReport(), customerProfitRankingReport(), customerTradeReport(),
            supplierTradeReport()};
}

} // namespace qv::reports

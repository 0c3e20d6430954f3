/*
 * Declares the detail and summary reports of the stocktakes. Both read the same header and line
 * tables and share most dialog rows; the detail lists single lines, while the summary adds up
 * their quantities and amounts per group. The two figure lists at the top drive the SQL sums, the
 * summary's columns and the number formats, so these stay in step as long as the order of the
 * lists is kept. The statement functions receive the dialog's where part and leave the SQL around
 * it to the goods line helpers.
 */
#include "reports/stocktake_reports.h"

#include "documents/doc_standard_rows.h"
#include "reports/goods_line_report.h"

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;
using qv::docs::QueryPicker;

namespace {

// The figures of a stocktake line: quantities and amounts.
const char *const kQuantities[] = {"kcsl", "pdsl", "sysl", "qcsl", "rksl", "cksl"};
// The order runs parallel to `kQuantities` and to the titles in the summary: index 1 is `pdsl`,
// `pdje` and 盘点. Moving an entry in one list alone would put figures under the wrong heading.
const char *const kAmounts[] = {"kcje", "pdje", "syje", "qcje", "rkje", "ckje"};

// In the column list `a` is the stocktake header and `b` its lines. Both have a `spflmc`, so the
// header's is renamed to `pdspflmc`; without that the category counted and the category of the
// goods would share one name.
GoodsLineTables stocktakeTables()
{
    return {.header = QStringLiteral("sp_sppdb"),
            .lines = QStringLiteral("sp_sppdjlb"),
            .detailColumns = QStringLiteral(
                "a.djbh, a.kdrq, a.jbrxm, a.ze, a.shrxm, a.zfrxm, a.sfsh, a.sfzf, a.pdlx, a.ckmc,"
                " a.spflmc as pdspflmc, b.id, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc, b.bz, b.dj,"
                " b.kcsl, b.pdsl, b.sysl, b.kcje, b.pdje, b.syje, b.qcsl, b.rksl, b.cksl, b.qcje, b.rkje, b.ckje,"
                " b.qcdj, b.kcdj"),
            .money = false,
            .stockUnits = false};
}

/// The summary's sums: every figure of the lines, a missing one as 0.
QString stocktakeSums()
{
    // Each figure gives one term, for example "sum(coalesce(b.kcsl, 0)) as sumkcsl". The summary's
    // columns and formats rely on this "sum" prefix.
    QStringList sums;
    // In this braced list the arrays decay to plain pointers and lose their length, hence the
    // fixed bound of 6, which must follow any change in the size of the lists.
    for (const auto *list : {kQuantities, kAmounts})
        for (int i = 0; i < 6; ++i)
            sums << QStringLiteral("sum(coalesce(b.%1, 0)) as sum%1").arg(QLatin1String(list[i]));
    return sums.join(QStringLiteral(", "));
}

/// Both dialogs: the goods boxes on `goods` (the line in the detail, the
/// goods master in the summary), the stocktake's own category, number,
/// type, handler, state, warehouses and date, and the attribute rows.
QList<DocQueryRow> stocktakeRows(const QString &goods, const QString &unitCaption)
{
    // `goods` is an alias with its dot, "b." or "hh.", and is put before the column names of the
    // goods boxes. The other rows added here use the header alias `a`.
    QList<DocQueryRow> rows =
        goodsReportRows(goods, QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8"));
    for (DocQueryRow &r : rows)
        if (r.name == QLatin1String("ComboBox50"))
            r.caption = unitCaption;
    DocQueryRow warehouses = qv::docs::warehouseQueryRow(QStringLiteral("盘点仓库"));
    warehouses.column = QStringLiteral("a.ckmc");
    // This category is the one stored in the stocktake's header, not that of the goods, which has
    // its own box among the goods rows. The prefix match takes in subordinate codes as well.
    rows << DocQueryRow{.name = "Edit2", .caption = "商品分类名称", .column = "a.spflbh", .match = QueryMatch::Prefix,
                        .picker = QueryPicker::Category, .pickerName = "SpeedButton3", .readOnly = true}
         << DocQueryRow{.name = "Edit61", .caption = "单据编号", .column = "a.djbh", .upperCase = true}
         << DocQueryRow{.name = "ComboBox1", .caption = "盘点类型", .column = "a.pdlx",
                        .items = {QStringLiteral("按整个仓库盘点"), QStringLiteral("按仓库的商品分类盘点"),
                                  QStringLiteral("按仓库的商品编号盘点")}}
         << staffReportRows() << stateReportRows() << warehouses << dateReportRow(QStringLiteral("盘点日期")) << attributeReportRow();
    return rows;
}

// Sets what both reports share; columns, formats, statement and dialog rows are left to the
// caller. The caption is read as UTF-8 because it holds Chinese text, the other names are plain
// Latin-1.
ReportDecl stocktakeReport(const char *name, const char *caption, const char *action, const char *node)
{
    ReportDecl d = namedReport(QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(action),
                               QStringLiteral("库存管理\\商品盘点\\"), QString::fromLatin1(node));
    d.attributeMode = QStringLiteral("djhz");
    return d;
}

// Gives a comma-separated field list for the formats: `kQuantities` with "sum" starts
// "sumkcsl,sumpdsl". The parameter is a reference to an array of exactly 6, so a list of another
// length does not compile.
QString joined(const char *const (&fields)[6], const char *prefix)
{
    QStringList out;
    for (const char *f : fields)
        out << QString::fromLatin1(prefix) + QLatin1String(f);
    return out.join(QLatin1Char(','));
}

} // namespace

ReportDecl stocktakeDetailReport()
{
    ReportDecl d = stocktakeReport("sp_sppdmx_frm", "商品盘点明细表", "kcgl_sppdmxb", "06b1f3");
    d.columns = {
        {"djbh", "单据编号", 80},       {"kdrq", "盘点日期", 70},   {"pdlx", "盘点类型", 130},
        {"ckmc", "盘点仓库", 80},       {"pdspflmc", "商品分类名称", 80}, {"spbh", "商品编号", 60},
        {"spmc", "商品名称", 150},      {"spgg", "商品规格", 80},   {"spflmc", "分类名称", 80},
        {"spdwmc", "库存单位", 60},     {"kcsl", "库存数量", 70},   {"pdsl", "盘点数量", 70},
        {"sysl", "损溢数量", 70},       {"dj", "单价", 60},         {"kcje", "库存金额", 70},
        {"pdje", "盘点金额", 70},       {"syje", "损溢金额", 70},   {"qcdj", "期初单价", 70},
        {"qcsl", "期初数量", 70},       {"rksl", "入库数量", 70},   {"cksl", "出库数量", 70},
        {"qcje", "期初金额", 70},       {"rkje", "入库金额", 70},   {"ckje", "出库金额", 70},
        {"sptxm", "条码", 100},         {"ze", "盘点总额", 70},     {"jbrxm", "经办人", 60},
        {"sfsh", "审核", 40},           {"shrxm", "审核人", 50},    {"sfzf", "作废", 40},
        {"zfrxm", "作废人", 50},        {"bz", "备注", 150},
    };
    const QString quantities = joined(kQuantities, ""), amounts = joined(kAmounts, "");
    // `ze` is formatted as an amount but kept out of `sumJe`: it is the header's total and repeats
    // on every line, so a stocktake of 3 lines with a total of 100 would add up to 300.
    d.formats = {.sl = quantities,
                 .dj = QStringLiteral("dj,qcdj,kcdj"),
                 .je = amounts + QStringLiteral(",ze"),
                 .sumSl = quantities,
                 .sumJe = amounts,
                 .groupDj = QStringLiteral("dj,qcdj")};
    d.rowColours = RowColours::ApprovedVoid;
    const GoodsLineTables tables = stocktakeTables();
    // The tables are captured by value because the function is called long after this one has
    // returned.
    d.statement = [tables](const QString &where) { return goodsLineDetailSql(tables, where); };
    d.queryRows = stocktakeRows(QStringLiteral("b."), QStringLiteral("库存单位"));
    d.attributeAlias = lineAttributeAlias;
    return d;
}

ReportDecl stocktakeSummaryReport()
{
    ReportDecl d = stocktakeReport("sp_sppdhz_frm", "商品盘点汇总表", "kcgl_sppdhzb", "06b1f4");
    d.speed = ReportSpeed::Grouped;
    d.grouped = true;
    d.columns = {{"spbh", "商品编号", 60}, {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                 {"spflmc", "分类名称", 80}, {"spdwmc", "库存单位", 60}};
    const char *const titles[] = {"库存", "盘点", "损溢", "期初", "入库", "出库"};
    // The outer loop runs over the lists, so all quantity columns come before the amounts:
    // `sumkcsl` is titled 库存数量 and `sumkcje` 库存金额.
    for (const auto &[list, word] : {std::pair{kQuantities, "数量"}, {kAmounts, "金额"}})
        for (int i = 0; i < 6; ++i)
            d.columns << ReportColumn{QStringLiteral("sum") + QLatin1String(list[i]),
                                      QString::fromUtf8(titles[i]) + QString::fromUtf8(word), 70};
    d.columns << ReportColumn{"sptxm", "条码", 100};
    const QString quantities = joined(kQuantities, "sum"), amounts = joined(kAmounts, "sum");
    // The names carry the "sum" prefix because they must equal the aliases made by
    // `stocktakeSums`.
    d.formats = {.sl = quantities, .je = amounts, .sumSl = quantities, .sumJe = amounts};
    d.reapplyRules = false;
    const GoodsLineTables tables = stocktakeTables();
    const QString sums = stocktakeSums();
    d.statement = [tables, sums](const QString &where) { return goodsLineSumsSql(tables, sums, QString(), where); };
    // The summary searches the goods master, the detail the texts stored in the line; goods
    // renamed since the stocktake can therefore be found under different names in the two reports.
    d.queryRows = stocktakeRows(QStringLiteral("hh."), QStringLiteral("单位"));
    d.attributeAlias = summaryAttributeAlias;
    return d;
}

QList<ReportDecl> stocktakeReports() { return {stocktakeDetailReport(), stocktakeSummaryReport()}; }

} // namespace qv::reports

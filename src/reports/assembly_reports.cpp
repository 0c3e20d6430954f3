/*
 * Declares two reports on assembly documents, a line-by-line detail and a summary per goods, as
 * data for the report window. Both start from assemblyReport, then take the same table description
 * from assemblyTables and the same kinds of query row from assemblyRows. They differ in the
 * statement builder that gets those tables and in the aliases their filters use, which must exist
 * in the SQL that builder writes. The SQL is made only when a where text is passed to the
 * statement function.
 */
#include "reports/assembly_reports.h"

#include "reports/goods_line_report.h"
#include "stock/assembly.h"

namespace qv::reports {

using qv::docs::DocQueryRow;

namespace {

// The same two constants tag the rows in assemblyTables and fill the choices of ComboBox122, so a
// filter on 商品类型 compares equal text. Spelling either one out separately could leave a choice that
// finds no rows.
const QString kOutLines = QStringLiteral("出库商品");
const QString kInLines = QStringLiteral("入库商品");

/// The header, the OUT lines and the IN lines; each row tagged spcklx.
GoodsLineTables assemblyTables()
{
    // The lines come from two tables, so lines stays empty and parts names both, each with the tag
    // its rows carry in spcklx: a row of sp_zzycxjl02b reads 入库商品.
    return {.header = QStringLiteral("sp_zzycxb"),
            .lines = {}, // the parts
            .detailColumns = QStringLiteral(
                "a.djbh, a.kdrq, a.jbrxm, a.shrxm, a.zfrxm, a.sfsh, a.sfzf, a.ckmc, a.rkckmc,"
                " b.id, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc, b.sl, b.dj, b.je, b.bz"),
            .money = false,
            .parts = {{QStringLiteral("sp_zzycxjlb"), kOutLines}, {QStringLiteral("sp_zzycxjl02b"), kInLines}},
            .partColumn = QStringLiteral("spcklx")};
}

/// Both dialogs: the goods boxes on `goods` (the line in the detail, the
/// goods master in the summary), number, 商品类型 on `kind` (the half's tag
/// in the detail, the united line's in the summary), handler, the two
/// warehouses as the list's dialog has them, state, date and attributes.
QList<DocQueryRow> assemblyRows(const QString &goods, const QString &kind)
{
    const qv::docs::DocFamily &family = qv::stock::assemblyFamily();
    return goodsReportRows(goods, QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8"))
           + QList<DocQueryRow>{
               {.name = "Edit61", .caption = "单据编号", .column = "a.djbh", .upperCase = true},
               {.name = "ComboBox122", .caption = "商品类型", .column = kind, .items = {kOutLines, kInLines}},
           }
           + staffReportRows()
           + QList<DocQueryRow>{headerListRow(family, "ComboBox120"), headerListRow(family, "ComboBox121")}
           + stateReportRows() + QList<DocQueryRow>{dateReportRow(QStringLiteral("发生日期")), attributeReportRow()};
}

ReportDecl assemblyReport(const char *name, const char *caption, const char *action, const char *node)
{
    // Only the caption holds Chinese text and is decoded as UTF-8; fromLatin1 would turn each of
    // its bytes into a separate character.
    return namedReport(QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(action),
                       QStringLiteral("库存管理\\组装与拆卸\\"), QString::fromLatin1(node));
}

} // namespace

ReportDecl assemblyDetailReport()
{
    ReportDecl d = assemblyReport("sp_zzycxmx_frm", "组装与拆卸明细表", "kcgl_zzycxmxb", "06b8f2");
    d.columns = {
        {"djbh", "单据编号", 80},   {"kdrq", "发生日期", 70},    {"ckmc", "出库仓库", 80},
        {"rkckmc", "入库仓库", 80}, {"spcklx", "商品类型", 60},  {"spbh", "商品编号", 60},
        {"spmc", "商品名称", 150},  {"spgg", "商品规格", 80},    {"spflmc", "分类名称", 80},
        {"spdwmc", "单位", 60},     {"sl", "数量", 60},          {"dj", "单价", 60},
        {"je", "金额", 70},         {"kcdwmc", "库存单位", 80},  {"sumsl", "转为库存数量", 80},
        {"sptxm", "条码", 100},     {"jbrxm", "经办人", 60},     {"sfsh", "审核", 40},
        {"shrxm", "审核人", 50},    {"sfzf", "作废", 40},        {"zfrxm", "作废人", 50},
        {"bz", "备注", 150},
    };
    d.attributeMode = QStringLiteral("djmx");
    // The unit price dj has a format but is in neither sum list, as prices added together give no
    // meaningful total.
    d.formats = {.sl = "sl,sumsl", .dj = "dj", .je = "je", .sumSl = "sl,sumsl", .sumJe = "je", .groupDj = "dj"};
    d.rowColours = RowColours::ApprovedVoid;
    d.reapplyRules = false;
    const GoodsLineTables tables = assemblyTables();
    // tables is captured by value because the stored function outlives this local variable.
    d.statement = [tables](const QString &where) { return goodsLineDetailSql(tables, where); };
    d.queryRows = assemblyRows(QStringLiteral("b."), QStringLiteral("k.spcklx"));
    d.attributeAlias = lineAttributeAlias;
    return d;
}

ReportDecl assemblySummaryReport()
{
    ReportDecl d = assemblyReport("sp_zzycxhz_frm", "组装与拆卸汇总表", "kcgl_zzycxhzb", "06b8f3");
    d.speed = ReportSpeed::Grouped;
    d.grouped = true;
    d.columns = {{"spbh", "商品编号", 60},     {"spmc", "商品名称", 150},        {"spgg", "商品规格", 80},
                 {"spflmc", "分类名称", 80},   {"spdwmc", "库存单位", 60},       {"sumsl", "转为库存数量", 80},
                 {"avgwqsdj", "单价", 80},     {"sumwqsje", "金额", 80},         {"sptxm", "条码", 100}};
    d.attributeMode = QStringLiteral("djhz");
    d.formats = {.sl = "sumsl", .dj = "avgwqsdj", .je = "sumwqsje", .sumSl = "sumsl", .sumJe = "sumwqsje",
                 .groupDj = "avgwqsdj"};
    d.reapplyRules = false;
    const GoodsLineTables tables = assemblyTables();
    d.statement = [tables](const QString &where) { return goodsLineSummarySql(tables, where); };
    // The goods boxes filter on hh. here and on b. in the detail, and the kind is b.spcklx here
    // against k.spcklx there. The two pairs can't be exchanged, as each fits its own statement.
    d.queryRows = assemblyRows(QStringLiteral("hh."), QStringLiteral("b.spcklx"));
    d.attributeAlias = summaryAttributeAlias;
    return d;
}

QList<ReportDecl> assemblyReports() { return {assemblyDetailReport(), assemblySummaryReport()}; }

} // namespace qv::reports

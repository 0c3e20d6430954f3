/*
 * Declares ten reports over promotion documents from five constant descriptions, one per kind. A
 * builder such as giftDetailReport hands its kind, with a name, caption and action, to detailOf or
 * runningOf. Both begin with promotionReport, which derives rights, grid, formats, SQL and dialog
 * boxes from the kind, and then add what sets the two variants apart. In the SQL and the filters,
 * a is the header and b the line. A kind's grid columns, select columns and formats name the same
 * fields, so a change to one has to be carried through the others.
 */
#include "reports/promotion_reports.h"

#include "documents/doc_running.h"
#include "reports/goods_line_report.h"

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;

namespace {

/// What a promotion kind gives both its reports.
struct PromotionKind {
    const char *code;        ///< table stem: sp_<code>b, sp_<code>jlb
    const char *described;   ///< the description's title ("赠品说明")
    const char *state;       ///< the running-state group's caption ("赠品状态")
    const char *help;        ///< the help folder
    const char *rightsNode;  ///< of the detail; the running list's differs in its last digit
    bool promotionRights;    ///< node + "k2"/"k3" with p1…p6 (the promotions), else node with k1…k6
    /// The header's and the line's own columns in the select list.
    const char *headerColumns, *lineColumns;
    /// The kind's header grid columns after the description, and its line
    /// figures after the goods' unit.
    QList<ReportColumn> columns, lineGrid;
    // Comma-separated field names, grouped by sort of number; the sum entries name the fields to
    // be totalled.
    ReportFormats formats;
    // Steers both the two stock columns in columnsOf and the flag in tablesOf, so grid and
    // statement stay in step.
    bool stockUnits = true; ///< lines in a unit with a quantity (all but vouchers)
    // Kinds without a combo of their own leave this empty, and kindRows then appends nothing.
    QList<DocQueryRow> extraRows{};
};

// Each kind is a function-local static: built at the first call, then shared by the detail and the
// running list, which copy out of it what they need.
const PromotionKind &gifts()
{
    // ksrq and jsrq are missing from headerColumns because tablesOf selects them for every kind;
    // je and djzs have to be listed. je belongs to the header and so repeats on each line: 100 on
    // a gift document of three lines adds 300 to the column's total.
    static const PromotionKind k{
        .code = "zp", .described = "赠品说明", .state = "赠品状态", .help = "销售管理\\POS商品管理\\赠品\\",
        .rightsNode = "05b4f1", .promotionRights = true,
        .headerColumns = "a.je, a.djzs", .lineColumns = "b.sl",
        .columns = {{"ksrq", "开始日期", 110}, {"jsrq", "结束日期", 110}, {"je", "起步金额", 60},
                    {"djzs", "叠加赠送", 60}},
        .lineGrid = {{"sl", "数量", 60}},
        .formats = {.sl = "sl", .je = "je", .sumSl = "sl", .sumJe = "je"},
        .extraRows = {{.name = "ComboBox1", .caption = "叠加赠送", .column = "a.djzs",
                       .items = {QStringLiteral("Y"), QStringLiteral("N")}, .upperCase = true}}};
    return k;
}

const PromotionKind &vouchers()
{
    // A voucher line carries a face value, mz, and no quantity, so stockUnits is off. The dj entry
    // gives mz the price format; with no sum entries, nothing is totalled.
    static const PromotionKind k{
        .code = "gwj", .described = "购物卷说明", .state = "购物卷状态", .help = "销售管理\\POS商品管理\\购物卷\\",
        .rightsNode = "05b4f2", .promotionRights = true,
        .headerColumns = "", .lineColumns = "b.mz",
        .columns = {{"ksrq", "开始日期", 110}, {"jsrq", "结束日期", 110}},
        .lineGrid = {{"mz", "面值", 60}},
        .formats = {.dj = "mz"},
        .stockUnits = false};
    return k;
}

/// The quantity and price columns of the special-price and goods-promotion lines.
QList<ReportColumn> priceColumns(const char *price, const char *amount)
{
    // The captions vary with the kind while the field names stay fixed, which lets two kinds share
    // these columns and the same line select list.
    return {{"sl", "数量", 60}, {"dj", price, 70},      {"je", amount, 70},  {"ydj", "原价", 70},
            {"yh", "优惠", 70}, {"yje", "原金额", 70}, {"yhe", "优惠额", 70}};
}

const PromotionKind &specialPrices()
{
    // Prices (ydj, dj, yh) have a format but stay out of the sums, since unit prices of 5 and 7 do
    // not add up to anything useful; the quantity and the three amounts are totalled.
    static const PromotionKind k{
        .code = "tjsp", .described = "特价商品说明", .state = "特价商品状态",
        .help = "销售管理\\POS商品管理\\特价商品\\", .rightsNode = "05b4f3", .promotionRights = true,
        .headerColumns = "", .lineColumns = "b.sl, b.dj, b.je, b.ydj, b.yh, b.yje, b.yhe",
        .columns = {{"ksrq", "开始日期", 110}, {"jsrq", "结束日期", 110}},
        .lineGrid = priceColumns("特价", "特价金额"),
        .formats = {.sl = "sl", .dj = "ydj,dj,yh", .je = "yje,je,yhe", .sumSl = "sl", .sumJe = "yje,je,yhe",
                    .groupDj = "ydj,dj,yh"}};
    return k;
}

const PromotionKind &goodsPromotions()
{
    // zsl and ze are document totals kept in the header, so they stand on each of its lines and
    // are summed that way: a zsl of 10 over three lines adds 30. The line select list is the one
    // of the special prices, to match priceColumns.
    static const PromotionKind k{
        .code = "spcx", .described = "商品促销说明", .state = "商品促销状态",
        .help = "销售管理\\POS商品管理\\商品促销\\", .rightsNode = "05b4f4", .promotionRights = true,
        .headerColumns = "a.cxlx, a.zsl, a.ze", .lineColumns = "b.sl, b.dj, b.je, b.ydj, b.yh, b.yje, b.yhe",
        .columns = {{"cxlx", "促销类型", 60}, {"zsl", "总数量", 70}, {"ze", "总额", 70}, {"ksrq", "开始日期", 110},
                    {"jsrq", "结束日期", 110}},
        .lineGrid = priceColumns("促销价", "促销金额"),
        .formats = {.sl = "sl,zsl", .dj = "ydj,dj,yh", .je = "yje,je,yhe,ze", .sumSl = "sl,zsl",
                    .sumJe = "yje,je,yhe,ze", .groupDj = "ydj,dj,yh"},
        .extraRows = {{.name = "ComboBox3", .caption = "促销类型", .column = "a.cxlx",
                       .items = {QStringLiteral("单品促销"), QStringLiteral("固定组合"), QStringLiteral("随意组合")}}}};
    return k;
}

const PromotionKind &pointsGoods()
{
    // With promotionRights off, promotionReport sets just the rights node and leaves the other
    // rights at their defaults. jf, the points needed, is a header figure formatted under common
    // and not totalled.
    static const PromotionKind k{
        .code = "jfdhsp", .described = "兑换商品说明", .state = "兑换商品状态", .help = "销售管理\\客户积分\\",
        .rightsNode = "05b2f5", .promotionRights = false,
        .headerColumns = "a.jf", .lineColumns = "b.sl, b.dj, b.je",
        .columns = {{"jf", "所需积分", 60}, {"ksrq", "开始日期", 110}, {"jsrq", "结束日期", 110}},
        .lineGrid = {{"sl", "数量", 60}, {"dj", "原价", 70}, {"je", "原金额", 70}},
        .formats = {.sl = "sl", .dj = "dj", .je = "je", .common = "jf", .sumSl = "sl", .sumJe = "je",
                    .groupDj = "dj", .groupCommon = "jf"}};
    return k;
}

QList<ReportColumn> columnsOf(const PromotionKind &k)
{
    // The kind's header columns go between the description and the goods. For gifts that puts
    // ksrq, jsrq, je and djzs in places three to six and spbh in the seventh.
    QList<ReportColumn> c{{"djbh", "单据编号", 80}, {"sm", k.described, 150}};
    c << k.columns
      << QList<ReportColumn>{{"spbh", "商品编号", 60}, {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                             {"spflmc", "分类名称", 80}, {"spdwmc", "单位", 60}}
      << k.lineGrid;
    if (k.stockUnits)
        c << ReportColumn{"kcdwmc", "库存单位", 80} << ReportColumn{"sumsl", "转为库存数量", 80};
    return c << QList<ReportColumn>{{"sptxm", "条码", 100},    {"sfsh", "审核", 40},      {"shrxm", "审核人", 50},
                                    {"sfzf", "作废", 40},      {"zfrxm", "作废人", 50},   {"czyxm", "操作员", 50},
                                    {"czrq", "操作日期", 110}, {"shrq", "审核日期", 110}, {"zfrq", "作废日期", 110},
                                    {"bz", "备注", 150}};
}

GoodsLineTables tablesOf(const PromotionKind &k)
{
    const QString code = QString::fromLatin1(k.code);
    // Puts a comma before a kind's own columns, because they follow a fixed column in the select
    // list: "b.mz" becomes ", b.mz". An empty list yields an empty string, as a lone comma would
    // break the statement.
    auto own = [](const char *columns) {
        return *columns ? QStringLiteral(", ") + QString::fromLatin1(columns) : QString();
    };
    // The code zp gives the header table sp_zpb and the line table sp_zpjlb. The own columns land
    // behind a.zfrq and b.bz; the two-argument arg fills both places in one pass, so inserted text
    // is not searched for further markers.
    return {.header = QStringLiteral("sp_%1b").arg(code),
            .lines = QStringLiteral("sp_%1jlb").arg(code),
            .detailColumns = QStringLiteral("a.djbh, a.czrq, a.ksrq, a.jsrq, a.sm, a.czyxm, a.shrxm, a.sfsh, a.shrq,"
                                            " a.zfrxm, a.sfzf, a.zfrq%1, b.id, b.spbh, b.spmc, b.spgg, b.sptxm,"
                                            " b.spdwmc, b.spflmc, b.bz%2")
                                 .arg(own(k.headerColumns), own(k.lineColumns)),
            .money = false,
            .stockUnits = k.stockUnits};
}

/// The boxes both reports of a kind share: the goods on the line, the
/// document number, the description and the kind's own combo.
QList<DocQueryRow> kindRows(const PromotionKind &k)
{
    // The goods boxes filter on the line's columns, hence the b. prefix, while the number and
    // description below belong to the header.
    return goodsReportRows(QStringLiteral("b."), QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8"))
           + QList<DocQueryRow>{{.name = "Edit61", .caption = "单据编号", .column = "a.djbh", .upperCase = true},
                                {.name = "Edit3", .caption = QString::fromUtf8(k.described) + QStringLiteral("%"),
                                 .column = "a.sm", .match = QueryMatch::Contains}}
           + k.extraRows;
}

/// What both reports of a kind share; `suffix` is "k2" for the detail and
/// "k3" for the running list of a promotion, the node's last digit moved
/// by one for the running list of the points-exchange goods.
ReportDecl promotionReport(const PromotionKind &k, const char *name, const char *caption, const char *action,
                           bool running)
{
    ReportDecl d;
    // Names, actions and nodes are plain ASCII, so fromLatin1 will do; captions and help folders
    // hold Chinese text and must go through fromUtf8 or they would be garbled.
    d.name = QString::fromLatin1(name);
    d.caption = QString::fromUtf8(caption);
    d.action = QString::fromLatin1(action);
    d.helpFolder = QString::fromUtf8(k.help);
    QString node = QString::fromLatin1(k.rightsNode);
    if (k.promotionRights) {
        // For gifts the node becomes 05b4f1k2 for the detail and 05b4f1k3 for the running list.
        d.rights = {.node = node + (running ? QStringLiteral("k3") : QStringLiteral("k2")),
                    .query = QStringLiteral("p1"),
                    .print = QStringLiteral("p2"),
                    .design = QStringLiteral("p3"),
                    .exportPlain = QStringLiteral("p4"),
                    .exportPictures = QStringLiteral("p5"),
                    .columns = QStringLiteral("p6")};
    } else {
        // Turns 05b2f5 into 05b2f6. This is character arithmetic without a carry, so such a node
        // must end in a digit below 9.
        if (running)
            node[node.size() - 1] = QChar(node.back().unicode() + 1);
        d.rights.node = node;
    }
    d.columns = columnsOf(k);
    d.attributeMode = QStringLiteral("djmx");
    d.formats = k.formats;
    d.rowColours = RowColours::ApprovedVoid;
    const GoodsLineTables tables = tablesOf(k);
    // The tables are captured by value because the lambda lives on in the declaration after this
    // function has returned.
    d.statement = [tables](const QString &where) { return goodsLineDetailSql(tables, where); };
    // Drops the four characters of "_frm" and names the dialog after the report: sp_zpmx_frm gives
    // sp_zpmxfind_frm. Report names therefore have to end in "_frm".
    d.queryName = d.name.chopped(4) + QStringLiteral("find_frm");
    d.queryRows = kindRows(k);
    d.attributeAlias = lineAttributeAlias;
    return d;
}

/// A detail: every state, filtered by 审核, 作废, the running state and
/// the two periods (unticked at first).
ReportDecl detailOf(const PromotionKind &k, const char *name, const char *caption, const char *action)
{
    ReportDecl d = promotionReport(k, name, caption, action, false);
    DocQueryRow starts = dateReportRow(QStringLiteral("开始日期"), QStringLiteral("a.ksrq"));
    // The end period names its own pickers, since the start period already takes the default ones
    // of dateReportRow.
    DocQueryRow ends = dateReportRow(QStringLiteral("结束日期"), QStringLiteral("a.jsrq"),
                                     QStringLiteral("DateTimePicker5"), QStringLiteral("DateTimePicker6"));
    starts.ticked = ends.ticked = false;
    // These follow the boxes promotionReport has already put in, with the attribute row last, as
    // in the running lists.
    d.queryRows << stateReportRows() << starts << ends << attributeReportRow();
    d.runningCaption = QString::fromUtf8(k.state);
    return d;
}

/// A running-now list: opens on the documents in force, and every query
/// keeps to them.
ReportDecl runningOf(const PromotionKind &k, const char *name, const char *caption, const char *action)
{
    ReportDecl d = promotionReport(k, name, caption, action, true);
    // Written for the alias a, under which the statement reads the header; it has to be set before
    // firstRows, which is built from it.
    d.fixedCondition = qv::docs::runningCondition(qv::docs::RunningState::Running, QStringLiteral("a"));
    d.firstRows = QStringLiteral(" where ") + d.fixedCondition;
    // No state or period boxes are added here, because the fixed condition has already settled
    // which documents count.
    d.queryRows << attributeReportRow();
    return d;
}

} // namespace

ReportDecl specialPriceDetailReport()
{
    return detailOf(specialPrices(), "sp_tjspmx_frm", "特价商品明细表", "xsgl_tjspmx");
}
ReportDecl goodsPromotionDetailReport()
{
    return detailOf(goodsPromotions(), "sp_spcxmx_frm", "商品促销明细表", "xsgl_spcxmx");
}
// Runs on the bare node 05b2f5, while the other four details use their node with k2 appended.
ReportDecl pointsGoodsDetailReport()
{
    return detailOf(pointsGoods(), "sp_jfdhspmx_frm", "积分兑换商品明细表", "jcxx_jfdhspmx");
}
ReportDecl giftDetailReport() { return detailOf(gifts(), "sp_zpmx_frm", "赠品明细表", "xsgl_zpmx"); }
ReportDecl voucherDetailReport() { return detailOf(vouchers(), "sp_gwjmx_frm", "购物卷明细表", "xsgl_gwjmx"); }
// The report name does not choose the tables: it names the form and, through queryName, the dialog
// sp_jxzdzpbfind_frm, while the rows still come from sp_zpb and sp_zpjlb.
ReportDecl runningGiftReport() { return runningOf(gifts(), "sp_jxzdzpb_frm", "进行中的赠品表", "xsgl_jxzdzpb"); }
ReportDecl runningVoucherReport()
{
    return runningOf(vouchers(), "sp_jxzdgwjb_frm", "进行中的购物卷表", "xsgl_jxzdgwjb");
}
ReportDecl runningSpecialPriceReport()
{
    return runningOf(specialPrices(), "sp_jxzdtjspb_frm", "进行中的特价商品表", "xsgl_jxzdtjspb");
}
ReportDecl runningGoodsPromotionReport()
{
    return runningOf(goodsPromotions(), "sp_jxzdspcxb_frm", "进行中的商品促销表", "xsgl_jxzdspcxb");
}
ReportDecl runningPointsGoodsReport()
{
    return runningOf(pointsGoods(), "sp_jxzdjfdhspb_frm", "进行中的积分兑换商品表", "jcxx_jxzdjfdhspb");
}

QList<ReportDecl> promotionReports()
{
    // The five details, then the five running lists. Each call builds fresh declarations, and a
    // new builder has to be entered here to reach callers of this list.
    return {specialPriceDetailReport(),  goodsPromotionDetailReport(), pointsGoodsDetailReport(),
            giftDetailReport(),          voucherDetailReport(),        runningGiftReport(),
            runningVoucherReport(),      runningSpecialPriceReport(),  runningGoodsPromotionReport(),
            runningPointsGoodsReport()};
}

} // namespace qv::reports

#include "reports/pos_reports.h"

#include "pos/pos_lists.h"
#include "reports/goods_line_report.h"
#include "shell/sp_pos_identity.h"

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;

namespace {

/// Whom a window covers: this computer's shop and POS, or every POS.
enum class Scope { ThisPos, AllPos };
/// What a line report's rows are ordered and grouped by.
enum class Group { Goods, Cashier, Shop };

/// A window's names: object name, caption, menu action and rights node.
struct PosWindow {
    const char *name, *caption, *action, *node;
};

const char *const kListsFolder = "销售管理\\POS明细与汇总\\";
const char *const kPerformanceFolder = "销售管理\\POS业绩分析\\";
/// The sales that count for the performance reports, whatever the dialog says.
const char *const kCounted = "a.sfsh = 'Y' and a.sfzf = 'N'";

/// A sale's header as its rows show it, then its lines.
const QString kSaleColumns = QStringLiteral(
    "a.djbh, a.kdrq, a.wldwbh, a.wldwmc, a.hykh, a.hydj, a.syybh, a.syyxm, a.czyxm, a.czrq, a.shrxm, a.sfsh,"
    " a.zfrxm, a.sfzf, a.sdbh, a.sdmc, a.ckmc, a.posjh, a.bcrq, a.bcmc, a.posdh,"
    " a.je as dj_je, a.jm_je as dj_jm_je, a.ys_je as dj_ys_je,"
    " b.id, b.spbh, b.spmc, b.sptxm, b.spdwmc, b.spgg, b.spflmc, b.sl, b.dj, b.zk, b.je, b.bz, b.jf, b.xslb,"
    " b.yd_djbh, b.xgsl_bs, b.xgsl_czyxm, b.xgdj_bs, b.xgdj_czyxm, b.xgzk_bs, b.xgzk_czyxm, b.xgje_bs,"
    " b.xgje_czyxm, b.xgbz_bs, b.xgbz_czyxm, b.xgtxm_bs, b.xgtxm_czyxm");
/// A line's cost at its stored cost price (none without one) and its profit,
/// a missing amount or cost counting 0.
const QString kLineCost = QStringLiteral("b.sl * b.cbj");
const QString kCostColumns =
    QStringLiteral(", b.cbj, %1 as sumcbje, coalesce(b.je, 0) - coalesce(%1, 0) as xsmlwqs").arg(kLineCost);

/// The lines of the counter's sales; they carry the attributes the summaries
/// group by.
const GoodsLineTables &saleLines()
{
    static const GoodsLineTables t{.header = QStringLiteral("sp_posb"),
                                   .lines = QStringLiteral("sp_posjlb"),
                                   .detailColumns = kSaleColumns,
                                   .money = false,
                                   .everyAttribute = false};
    return t;
}

/// The same with each line's cost and profit, ordered by cashier.
const GoodsLineTables &performanceLines()
{
    static const GoodsLineTables t = [] {
        GoodsLineTables t = saleLines();
        t.detailColumns += kCostColumns;
        t.detailOrder = QStringLiteral("a.syybh nulls first, a.syyxm nulls first, a.djbh, a.id");
        return t;
    }();
    return t;
}

QString saleDetailSql(const QString &where) { return goodsLineDetailSql(saleLines(), where); }
QString performanceDetailSql(const QString &where) { return goodsLineDetailSql(performanceLines(), where); }
QString goodsSummarySql(const QString &where) { return goodsLineSummarySql(saleLines(), where); }

/// Sales, cost and profit per value of `keys` ("a.syybh, a.syyxm"); a group
/// whose sales have no lines shows no sales and 0 cost.
QString performanceSummarySql(const QString &keys, const QString &where)
{
    QStringList order;
    for (const QString &k : keys.split(QLatin1Char(',')))
        order << k.trimmed() + QStringLiteral(" nulls first");
    return QStringLiteral("select %1, sum(b.je) as sumwqsje, sum(coalesce(%2, 0)) as sumcbje,"
                          " sum(coalesce(b.je, 0) - coalesce(%2, 0)) as xsmlwqs%3%4 group by %1 order by %5")
        .arg(keys, kLineCost, goodsLineFromSql(saleLines()), where, order.join(QStringLiteral(", ")));
}

/// The payment lines of the sales or of the recharges with their document,
/// ordered by document and payment type; or their sums per payment type.
QString collectionSql(bool sale, bool detail, const QString &where)
{
    const QString from = sale ? QStringLiteral(" from sp_posb as a left join sp_posskb as b on b.djbh = a.djbh")
                              : QStringLiteral(" from sp_pos_hyczjlb as a left join sp_pos_hyczjlskb as b"
                                               " on b.djbh = a.djbh");
    if (!detail)
        return QStringLiteral("select b.sklb, sum(b.je) as je, sum(b.jm) as jm, sum(b.ys) as ys, sum(b.sje) as sje,"
                              " sum(b.zlje) as zlje%1%2 group by b.sklb order by b.sklb nulls first")
            .arg(from, where);
    const QString amounts = sale ? QStringLiteral(", a.posdh, a.je as dj_je, a.jm_je as dj_jm_je, a.ys_je as dj_ys_je")
                                 : QStringLiteral(", a.czje as dj_czje, a.zsje as dj_zsje, a.hjje as dj_hjje");
    return QStringLiteral("select a.djbh, a.kdrq, a.wldwbh, a.wldwmc, a.hykh, a.hydj, a.syybh, a.syyxm, a.czyxm,"
                          " a.czrq, a.shrxm, a.sfsh, a.zfrxm, a.sfzf, a.sdbh, a.sdmc, a.ckmc, a.posjh, a.bcrq,"
                          " a.bcmc%1, b.sklb, b.je, b.jm, b.ys, b.sje, b.zlje%2%3"
                          " order by a.djbh, b.sklb nulls first, b.id")
        .arg(amounts, from, where);
}

// --- columns --------------------------------------------------------------------------------

QList<ReportColumn> shopColumns() { return {{"sdbh", "商店编号", 70}, {"sdmc", "商店名称", 100}}; }
QList<ReportColumn> cashierColumns() { return {{"syybh", "收银员编号", 70}, {"syyxm", "收银员姓名", 70}}; }

/// A line's goods, quantities, prices and kind (with its cost and profit in
/// the performance reports).
QList<ReportColumn> lineColumns(bool performance)
{
    QList<ReportColumn> c = {{"spbh", "商品编号", 60}, {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                             {"spflmc", "分类名称", 80}, {"spdwmc", "单位", 60},     {"sl", "数量", 60},
                             {"dj", "单价", 60},         {"zk", "折扣", 40},
                             {"je", performance ? "销售额" : "金额", 70}};
    if (performance)
        c << ReportColumn{"cbj", "成本价", 60} << ReportColumn{"sumcbje", "成本额", 70}
          << ReportColumn{"xsmlwqs", "销售利润", 70};
    return c << ReportColumn{"kcdwmc", "库存单位", 60} << ReportColumn{"sumsl", "转为库存数量", 80}
             << ReportColumn{"sptxm", "条码", 100} << ReportColumn{"jf", "所需积分", 60}
             << ReportColumn{"xslb", "销售类别", 80, qv::pos::saleKindTitles()}
             << ReportColumn{"yd_djbh", "原始单号", 100};
}

/// Where and when the sale was made, the member, its amounts and who did
/// what; `cashier` after the operator.
QList<ReportColumn> saleColumns(const QList<ReportColumn> &cashier)
{
    QList<ReportColumn> c = {{"ckmc", "商店所属仓库", 80}, {"kdrq", "销售日期", 70},    {"posjh", "POS机号", 60},
                             {"bcmc", "班次名称", 70},     {"posdh", "POS单号", 120},   {"wldwbh", "客户编号", 70},
                             {"wldwmc", "客户名称", 120},  {"hykh", "会员卡号", 90},    {"hydj", "会员等级", 80},
                             {"dj_je", "单据合计金额", 80}, {"dj_jm_je", "单据减免金额", 80},
                             {"dj_ys_je", "单据应收金额", 80}, {"czrq", "操作日期", 110}, {"czyxm", "操作员", 60}};
    c << cashier;
    c << QList<ReportColumn>{{"sfsh", "审核", 40}, {"shrxm", "审核人", 50}, {"sfzf", "作废", 40}, {"zfrxm", "作废人", 50}};
    for (const auto &[mark, what] : {std::pair{"sl", "数量"}, std::pair{"dj", "单价"}, std::pair{"zk", "折扣"},
                                     std::pair{"je", "金额"}, std::pair{"bz", "备注"}, std::pair{"txm", "条码"}}) {
        const QString m = QString::fromLatin1(mark), w = QString::fromUtf8(what);
        c << ReportColumn{QStringLiteral("xg%1_bs").arg(m), w + QStringLiteral("修改标识"), 75}
          << ReportColumn{QStringLiteral("xg%1_czyxm").arg(m), w + QStringLiteral("修改员"), 70};
    }
    return c << ReportColumn{"bz", "备注", 150};
}

QList<ReportColumn> detailColumns(Group group)
{
    const QList<ReportColumn> document = {{"djbh", "单据编号", 88}, {"bcrq", "班次日期", 70}};
    switch (group) {
    case Group::Goods:
        return document + lineColumns(false) + shopColumns() + saleColumns({{"syyxm", "收银员", 60}});
    case Group::Cashier:
        return cashierColumns() + document + lineColumns(true) + shopColumns() + saleColumns({});
    case Group::Shop:
        break;
    }
    return shopColumns() + document + lineColumns(true) + saleColumns(cashierColumns());
}

QList<ReportColumn> paymentColumns()
{
    return {{"sklb", "收款类别", 80}, {"je", "已收金额", 70}, {"jm", "减免金额", 70},
            {"ys", "应收金额", 70},   {"sje", "实收金额", 70}, {"zlje", "找零金额", 70}};
}

QList<ReportColumn> collectionColumns(bool sale)
{
    QList<ReportColumn> c = {{"djbh", "单据编号", 88}, {"bcrq", "班次日期", 70}};
    c << paymentColumns() << shopColumns();
    c << ReportColumn{"ckmc", "商店所属仓库", 80} << ReportColumn{"kdrq", sale ? "销售日期" : "充值日期", 70}
      << ReportColumn{"posjh", "POS机号", 60} << ReportColumn{"bcmc", "班次名称", 70};
    if (sale)
        c << ReportColumn{"posdh", "POS单号", 120};
    c << QList<ReportColumn>{{"wldwbh", "客户编号", 70}, {"wldwmc", "客户名称", 120}, {"hykh", "会员卡号", 90},
                             {"hydj", "会员等级", 80}};
    if (sale)
        c << QList<ReportColumn>{
            {"dj_je", "单据合计金额", 80}, {"dj_jm_je", "单据减免金额", 80}, {"dj_ys_je", "单据应收金额", 80}};
    else
        c << QList<ReportColumn>{
            {"dj_czje", "单据充值金额", 80}, {"dj_zsje", "单据赠送金额", 80}, {"dj_hjje", "单据合计金额", 80}};
    return c << QList<ReportColumn>{{"czrq", "操作日期", 110}, {"czyxm", "操作员", 60}, {"syyxm", "收银员", 60},
                                    {"sfsh", "审核", 40},       {"shrxm", "审核人", 50}, {"sfzf", "作废", 40},
                                    {"zfrxm", "作废人", 50}};
}

ReportFormats detailFormats(bool performance)
{
    ReportFormats f{.sl = "sl,sumsl",
                    .dj = "dj",
                    .je = "je,dj_je,dj_jm_je,dj_ys_je",
                    .common = "zk,jf",
                    .sumSl = "sl,sumsl",
                    .sumJe = "je",
                    .groupDj = "dj",
                    .groupCommon = "zk",
                    .groupJe = "dj_je,dj_jm_je,dj_ys_je",
                    .sumCommon = "jf"};
    if (performance) {
        f.dj += QStringLiteral(",cbj");
        f.groupDj += QStringLiteral(",cbj");
        f.je += QStringLiteral(",sumcbje,xsmlwqs");
        f.sumJe += QStringLiteral(",sumcbje,xsmlwqs");
    }
    return f;
}

// --- dialogs ------------------------------------------------------------------------------------

/// The header's boxes of the counter documents under the reports' names,
/// the shift dates ticked and the document's date not; 审核 and 作废 when
/// `states`.
QList<DocQueryRow> headerRows(bool sale, Scope scope, bool states)
{
    return qv::pos::counterQueryRows({.sale = sale,
                                      .allPos = scope == Scope::AllPos,
                                      .warehouseWithShop = false,
                                      .alias = QStringLiteral("a."),
                                      .number = QStringLiteral("Edit61"),
                                      .partner = QStringLiteral("Edit55"),
                                      .partnerName = QStringLiteral("Edit56"),
                                      .cashier = QStringLiteral("Edit57"),
                                      .cashierName = QStringLiteral("Edit58"),
                                      .states = states ? stateReportRows() : QList<DocQueryRow>{},
                                      .shiftFirst = true,
                                      .dateFrom = QStringLiteral("DateTimePicker5"),
                                      .dateTo = QStringLiteral("DateTimePicker6"),
                                      .shiftTicked = true,
                                      .dateTicked = false});
}

/// The boxes of a line report: the goods on `goods` ("b." the line's copies,
/// "hh." the goods record), 原始单号%, 销售类别 by name, the header's boxes
/// and the attribute rows.
QList<DocQueryRow> lineQueryRows(const QString &goods, Scope scope, bool states)
{
    QList<DocQueryRow> rows = goodsReportRows(goods, QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8"));
    rows << DocQueryRow{.name = "Edit3", .caption = "原始单号%", .column = "b.yd_djbh", .match = QueryMatch::Contains};
    DocQueryRow kinds{.name = "ComboBox2", .caption = "销售类别", .column = "b.xslb", .match = QueryMatch::Mapped};
    const QStringList &titles = qv::pos::saleKindTitles();
    for (int i = 0; i < titles.size(); ++i)
        kinds.mapped << std::pair<QString, QVariant>{titles.at(i), i};
    rows << kinds << headerRows(true, scope, states);
    DocQueryRow attributes = attributeReportRow();
    attributes.column = QStringLiteral("djhz");
    return rows << attributes;
}

/// The collection dialog's boxes in the order they stand: 收款类别 after
/// 班次名称, the shop's warehouse after 商店名称% (the conditions are and-ed,
/// so their order in the statement is free).
QStringList collectionTabOrder(const QList<DocQueryRow> &rows)
{
    QStringList order;
    for (const DocQueryRow &r : rows)
        if (r.match != QueryMatch::DateRange)
            order << r.name;
    const auto moveAfter = [&order](const QString &name, const QString &after) {
        if (!order.contains(name) || !order.contains(after))
            return;
        order.removeOne(name);
        order.insert(order.indexOf(after) + 1, name);
    };
    moveAfter(QStringLiteral("ComboBox2"), QStringLiteral("ComboBox1"));
    moveAfter(QStringLiteral("ComboBox120"), QStringLiteral("Edit8"));
    return order;
}

// --- the four builders -----------------------------------------------------------------------

ReportDecl named(const PosWindow &w, const char *folder)
{
    ReportDecl d = namedReport(QString::fromLatin1(w.name), QString::fromUtf8(w.caption),
                               QString::fromLatin1(w.action), QString::fromUtf8(folder), QString::fromLatin1(w.node));
    d.listsDropOnTyping = TypingDrop::all(); // as every finance and stock report dialog
    return d;
}

/// 查询, 打印, 设计, 导出 (at once, no pictures) and 网格列 as k1 … k5.
void fiveCodes(ReportDecl &d)
{
    d.rights.exportPictures.clear();
    d.rights.columns = QStringLiteral("k5");
    d.pictureExport = false;
}

/// Only this computer's shop and POS, read when the window is made.
void thisPos(ReportDecl &d, Scope scope)
{
    if (scope != Scope::ThisPos)
        return;
    d.scope = {.load = [] { return load_pos_settings(); },
               .condition = [] { return qv::pos::thisPosCondition(QStringLiteral("a.")); },
               .failure = QStringLiteral("获取本机POS信息时出现错误!")};
}

/// One row per sale line with its sale: the goods reports of `scope`, or
/// the performance details (cost and profit, the counted sales alone,
/// ordered by cashier) with `group`'s columns first.
ReportDecl goodsDetail(const PosWindow &w, Scope scope, Group group)
{
    const bool performance = group != Group::Goods;
    ReportDecl d = named(w, performance ? kPerformanceFolder : kListsFolder);
    d.columns = detailColumns(group);
    d.attributeMode = QStringLiteral("djhz");
    d.queryAttributeMode = d.attributeMode;
    d.formats = detailFormats(performance);
    d.rowColours = RowColours::ApprovedVoid;
    d.attributeAlias = lineAttributeAlias;
    d.statement = performance ? performanceDetailSql : saleDetailSql;
    d.queryRows = lineQueryRows(QStringLiteral("b."), scope, !performance);
    if (performance)
        d.fixedCondition = QString::fromLatin1(kCounted);
    thisPos(d, scope);
    return d;
}

/// One row per goods and values of its grouping attributes: quantity in
/// stock units, amount and average price.
ReportDecl goodsSummary(const PosWindow &w, Scope scope)
{
    ReportDecl d = named(w, kListsFolder);
    d.speed = ReportSpeed::Grouped;
    d.grouped = true;
    d.columns = goodsSummaryColumns({{"avgwqsdj", "单价", 60}, {"sumwqsje", "金额", 70}});
    d.attributeMode = QStringLiteral("djhz");
    d.queryAttributeMode = d.attributeMode;
    d.formats = {.sl = "sumsl",
                 .dj = "avgwqsdj",
                 .je = "sumwqsje",
                 .sumSl = "sumsl",
                 .sumJe = "sumwqsje",
                 .groupDj = "avgwqsdj"};
    d.attributeAlias = summaryAttributeAlias;
    d.statement = goodsSummarySql;
    d.queryRows = lineQueryRows(QStringLiteral("hh."), scope, true);
    thisPos(d, scope);
    return d;
}

/// The money taken per payment type: each payment line with its document
/// (`detail`) or the sums per type, of the sales or the recharges.
ReportDecl collections(const PosWindow &w, bool sale, Scope scope, bool detail)
{
    ReportDecl d = named(w, kListsFolder);
    fiveCodes(d);
    d.goodsView = false;
    const QString amounts = QStringLiteral("je,jm,ys,sje,zlje");
    if (detail) {
        d.columns = collectionColumns(sale);
        const QString document =
            sale ? QStringLiteral("dj_je,dj_jm_je,dj_ys_je") : QStringLiteral("dj_czje,dj_zsje,dj_hjje");
        d.formats = {.je = document + QLatin1Char(',') + amounts, .sumJe = amounts, .groupJe = document};
        d.rowColours = RowColours::ApprovedVoid;
    } else {
        d.speed = ReportSpeed::Grouped;
        d.grouped = true;
        d.columns = paymentColumns();
        d.formats = {.je = amounts, .sumJe = amounts};
    }
    d.statement = [sale, detail](const QString &where) { return collectionSql(sale, detail, where); };
    d.queryRows = {{.name = "ComboBox2",
                    .caption = "收款类别",
                    .column = "b.sklb",
                    .listSql = "select sklb from sp_pos_sklbb where coalesce(ty, 'N') <> 'Y' and sklb <> '更多收款'"
                               " order by sklb"}};
    d.queryRows << headerRows(sale, scope, true);
    d.tabOrder = collectionTabOrder(d.queryRows);
    thisPos(d, scope);
    return d;
}

/// Sales, cost and profit per cashier or per shop over the counted sales.
ReportDecl performanceSummary(const PosWindow &w, Group group)
{
    ReportDecl d = named(w, kPerformanceFolder);
    fiveCodes(d);
    d.goodsView = false;
    d.speed = ReportSpeed::Grouped;
    d.grouped = true;
    const bool cashier = group == Group::Cashier;
    d.columns = (cashier ? cashierColumns() : shopColumns())
                + QList<ReportColumn>{{"sumwqsje", "销售额", 80}, {"sumcbje", "成本额", 80}, {"xsmlwqs", "销售利润", 80}};
    const QString sums = QStringLiteral("sumwqsje,sumcbje,xsmlwqs");
    d.formats = {.je = sums, .sumJe = sums};
    d.queryAttributeMode = QStringLiteral("djhz");
    d.attributeAlias = summaryAttributeAlias;
    const QString keys = cashier ? QStringLiteral("a.syybh, a.syyxm") : QStringLiteral("a.sdbh, a.sdmc");
    d.statement = [keys](const QString &where) { return performanceSummarySql(keys, where); };
    d.queryRows = lineQueryRows(QStringLiteral("hh."), Scope::AllPos, false);
    d.fixedCondition = QString::fromLatin1(kCounted);
    return d;
}

} // namespace

QList<ReportDecl> posReports()
{
    using enum Scope;
    return {
        goodsDetail({"sp_posxsspmxb_frm", "本机POS销售商品明细表", "xsgl_posxsspmxb", "05b5f1"}, ThisPos, Group::Goods),
        goodsSummary({"sp_posxssphzb_frm", "本机POS销售商品汇总表", "xsgl_posxssphzb", "05b5f2"}, ThisPos),
        collections({"sp_posxsskmxb_frm", "本机POS销售收款明细表", "xsgl_posxsskmxb", "05b5f3"}, true, ThisPos, true),
        collections({"sp_posxsskhzb_frm", "本机POS销售收款汇总表", "xsgl_posxsskhzb", "05b5f4"}, true, ThisPos, false),
        collections({"sp_posczskmxb_frm", "本机POS充值收款明细表", "xsgl_posczskmxb", "05b5f5"}, false, ThisPos, true),
        collections({"sp_posczskhzb_frm", "本机POS充值收款汇总表", "xsgl_posczskhzb", "05b5f6"}, false, ThisPos, false),
        goodsDetail({"sp_qbposxsspmxb_frm", "全部POS销售商品明细表", "xsgl_qbposxsspmxb", "05b5f7"}, AllPos,
                    Group::Goods),
        goodsSummary({"sp_qbposxssphzb_frm", "全部POS销售商品汇总表", "xsgl_qbposxssphzb", "05b5f8"}, AllPos),
        collections({"sp_qbposxsskmxb_frm", "全部POS销售收款明细表", "xsgl_qbposxsskmxb", "05b5f9"}, true, AllPos, true),
        collections({"sp_qbposxsskhzb_frm", "全部POS销售收款汇总表", "xsgl_qbposxsskhzb", "05b5g1"}, true, AllPos, false),
        collections({"sp_qbposczskmxb_frm", "全部POS充值收款明细表", "xsgl_qbposczskmxb", "05b5g2"}, false, AllPos, true),
        collections({"sp_qbposczskhzb_frm", "全部POS充值收款汇总表", "xsgl_qbposczskhzb", "05b5g3"}, false, AllPos,
                    false),
        goodsDetail({"sp_syyyjmxb_frm", "收银员业绩明细表", "xsgl_syyyjmxb", "05b6f1"}, AllPos, Group::Cashier),
        performanceSummary({"sp_syyyjhzb_frm", "收银员业绩汇总表", "xsgl_syyyjhzb", "05b6f2"}, Group::Cashier),
        goodsDetail({"sp_sdyjmxb_frm", "商店业绩明细表", "xsgl_sdyjmxb", "05b6f3"}, AllPos, Group::Shop),
        performanceSummary({"sp_sdyjhzb_frm", "商店业绩汇总表", "xsgl_sdyjhzb", "05b6f4"}, Group::Shop),
    };
}

} // namespace qv::reports

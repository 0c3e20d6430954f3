#include "reports/stock_reports.h"

#include "documents/doc_standard_rows.h"
#include "reports/goods_line_report.h"
#include "shell/sp_tssx_public.h"
#include "stock/partner_stock.h"
#include "stock/slips.h"
#include "stock/stock_moves.h"


namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;
using qv::docs::QueryPicker;
using qv::stock::Slip;
using qv::stock::StockMove;

namespace {

/// What one stock report is, beside what its kind gives.
struct StockReport {
    QString name;    ///< "sp_sprkmx_frm"
    QString caption; ///< "其它入库明细表"
    QString action;  ///< "kcgl_sprkmxb"
    QString node;    ///< "06b9f2"
};

/// The names of a kind's detail (`detail`) or summary report, from its code,
/// name and rights node ("lyd", "领用单", "06a4f1"): "sp_lydmx_frm",
/// "领用单明细表", "kcgl_lydmxb", "06a4f2".
StockReport kindReport(const char *code, const char *name, const char *rights, bool detail)
{
    const QString c = QString::fromLatin1(code), kind = detail ? QStringLiteral("mx") : QStringLiteral("hz");
    return {QStringLiteral("sp_%1%2_frm").arg(c, kind),
            QString::fromUtf8(name) + (detail ? QStringLiteral("明细表") : QStringLiteral("汇总表")),
            QStringLiteral("kcgl_%1%2b").arg(c, kind),
            QString::fromLatin1(rights).chopped(1) + (detail ? QLatin1Char('2') : QLatin1Char('3'))};
}

/// What the reports of a stock kind differ in. Two shapes: with `partner` the
/// header names a partner and keeps its money in a currency with a tax rate
/// (other receipts and issues, loans, gifts, outside processing: base-currency
/// amounts with and without tax); without, the stored amounts alone
/// (adjustments, transfers, slips, production receipts).
struct StockKind {
    QString code;      ///< table stem: sp_<code>b, sp_<code>jlb
    QString name;      ///< "领用单": the help folder 库存管理\<name>\ .
    QString date;      ///< the caption of kdrq
    QString warehouse; ///< the caption of ckmc
    /// The header's column after the warehouse (category, reason, receiving
    /// warehouse, department) with its title; an empty field: none.
    ReportColumn second{};
    /// The dialog's header boxes between 单据编号 and 审核, in its order.
    QList<DocQueryRow> headerBoxes{};
    bool partner = false;
    /// The header keeps the partner's own document number (wldwdh).
    bool partnerNumber = false;
    /// The picked names (分类名称, the department) in blue on aqua.
    bool bluePicked = false;
};

GoodsLineTables stockTables(const StockKind &k)
{
    QString header = QStringLiteral("a.djbh, a.kdrq, a.jbrxm, a.ze, a.shrxm, a.zfrxm, a.sfsh, a.sfzf, a.ckmc");
    if (!k.second.field.isEmpty())
        header += QStringLiteral(", a.") + k.second.field;
    if (k.partner)
        header += QStringLiteral(", a.wldwbh, a.wldwmc, b.wldwlh, a.dz, a.yb, a.dh, a.shouji, a.cz, a.lxr_xm,"
                                 " a.lxr_bm, a.lxr_lxdh, a.lxr_shouji, a.hsl, a.jzfs, a.bbmc");
    if (k.partnerNumber)
        header += QStringLiteral(", a.wldwdh");
    return {.header = QStringLiteral("sp_%1b").arg(k.code),
            .lines = QStringLiteral("sp_%1jlb").arg(k.code),
            .detailColumns = header + QStringLiteral(", b.id, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc,"
                                                     " b.sl, b.dj, b.je, b.bz"),
            .money = k.partner};
}

/// The dialog of both reports of `k`; the goods boxes but 商品编号 test
/// `goods` ("b." the line's copies, "hh." the goods master).
QList<DocQueryRow> stockQueryRows(const StockKind &k, const QString &goods)
{
    const QList<DocQueryRow> goodsRows =
        goodsReportRows(goods, QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8"));
    QList<DocQueryRow> rows =
        goodsRows + QList<DocQueryRow>{{.name = "Edit61", .caption = "单据编号", .column = "a.djbh", .upperCase = true}}
        + k.headerBoxes + stateReportRows() + QList<DocQueryRow>{dateReportRow(k.date), attributeReportRow()};
    for (DocQueryRow &row : rows)
        row.blueText = k.bluePicked && row.readOnly;
    return rows;
}

/// What both reports of a kind share: names, rights by node with k1…k6, the
/// picture export, the help folder of the kind, the dialog's name; the
/// base-currency titles losing "本位币" while currencies are off.
ReportDecl stockReport(const StockKind &k, const StockReport &r)
{
    ReportDecl d = namedReport(r.name, r.caption, r.action, QStringLiteral("库存管理\\%1\\").arg(k.name), r.node);
    if (k.partner) {
        d.currencyStripped = {QStringLiteral("avgwqsdj"), QStringLiteral("sumwqsje"), QStringLiteral("avgyqsdj"),
                              QStringLiteral("sumyqsje")};
        d.currencyStrip = 3; // "本位币"
    }
    return d;
}

ReportDecl stockDetail(const StockKind &k, const StockReport &r)
{
    ReportDecl d = stockReport(k, r);
    d.columns = {{"djbh", "单据编号", 80}, {"kdrq", k.date, 70}, {"ckmc", k.warehouse, 80}};
    if (!k.second.field.isEmpty())
        d.columns << k.second;
    d.columns << QList<ReportColumn>{{"spbh", "商品编号", 60}, {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                                     {"spflmc", "分类名称", 80}, {"spdwmc", "单位", 60},     {"sl", "数量", 60},
                                     {"dj", "单价", 60},         {"je", "金额", 70}};
    if (k.partner)
        d.columns << QList<ReportColumn>{{"bbmc", "交易币别", 60},
                                         {"hsl", "税率(%)", 60},
                                         {"avgwqsdj", "本位币未去税|单价", 80},
                                         {"sumwqsje", "本位币未去税|金额", 80},
                                         {"avgyqsdj", "本位币已去税|单价", 80},
                                         {"sumyqsje", "本位币已去税|金额", 80}};
    d.columns << QList<ReportColumn>{{"kcdwmc", "库存单位", 80}, {"sumsl", "转为库存数量", 80}};
    if (k.partner)
        d.columns << ReportColumn{"jzfs", "结帐方式", 60};
    d.columns << ReportColumn{"sptxm", "条码", 100};
    if (k.partner)
        d.columns << QList<ReportColumn>{{"wldwlh", "往来单位料号", 100}, {"wldwbh", "往来单位编号", 80},
                                         {"wldwmc", "往来单位名称", 100}};
    d.columns << ReportColumn{"ze", "总额", 70};
    if (k.partnerNumber)
        d.columns << ReportColumn{"wldwdh", "往来单位单号", 88};
    if (k.partner)
        d.columns << QList<ReportColumn>{{"dz", "地址", 120},           {"yb", "邮编", 60},
                                         {"dh", "座机", 100},           {"shouji", "手机", 100},
                                         {"cz", "传真", 100},           {"lxr_xm", "联系人", 60},
                                         {"lxr_bm", "联系人部门", 60},  {"lxr_lxdh", "联系人座机", 100},
                                         {"lxr_shouji", "联系人手机", 100}};
    d.columns << QList<ReportColumn>{{"jbrxm", "经办人", 60}, {"sfsh", "审核", 40},   {"shrxm", "审核人", 50},
                                     {"sfzf", "作废", 40},    {"zfrxm", "作废人", 50}, {"bz", "备注", 150}};
    d.attributeMode = QStringLiteral("djmx");
    if (k.partner) {
        d.formats = goodsLineDetailFormats(false);
        d.currencyHidden = {QStringLiteral("bbmc")};
    } else {
        d.formats = {.sl = "sl,sumsl",
                     .dj = "dj",
                     .je = "je,ze",
                     .sumSl = "sl,sumsl",
                     .sumJe = "je",
                     .groupDj = "dj",
                     .groupJe = "ze"};
    }
    d.rowColours = RowColours::ApprovedVoid;
    const GoodsLineTables tables = stockTables(k);
    d.statement = [tables](const QString &where) { return goodsLineDetailSql(tables, where); };
    d.queryRows = stockQueryRows(k, QStringLiteral("b."));
    d.attributeAlias = lineAttributeAlias;
    return d;
}

ReportDecl stockSummary(const StockKind &k, const StockReport &r)
{
    ReportDecl d = stockReport(k, r);
    if (k.partner) {
        baseCurrencySummary(d);
        d.columns = goodsSummaryColumns(baseCurrencySummaryAmounts());
    } else {
        d.speed = ReportSpeed::Grouped;
        d.grouped = true;
        d.columns = goodsSummaryColumns({{"avgwqsdj", "单价", 80}, {"sumwqsje", "金额", 80}});
        d.attributeMode = QStringLiteral("djhz");
        d.formats = {.sl = "sumsl", .dj = "avgwqsdj", .je = "sumwqsje", .sumSl = "sumsl", .sumJe = "sumwqsje",
                     .groupDj = "avgwqsdj"};
        d.reapplyRules = false;
        d.attributeAlias = summaryAttributeAlias;
    }
    const GoodsLineTables tables = stockTables(k);
    d.statement = [tables](const QString &where) { return goodsLineSummarySql(tables, where); };
    d.queryRows = stockQueryRows(k, QStringLiteral("hh."));
    return d;
}

// --- the kinds -------------------------------------------------------------------------------

/// A kind declared as a stock move. With a partner (other receipts and
/// issues, loans, gifts, outside processing): the partner's boxes, the
/// warehouse and category lists of the kind's list dialog, the partner's
/// document number where the kind keeps one. Without (adjustments,
/// transfers): the reason or the receiving warehouse as the list dialog has
/// it, after the warehouse.
StockKind moveKind(const StockMove &m)
{
    const qv::docs::DocQueryConfig list = qv::stock::stockMoveQuery(m);
    StockKind k{.code = QString::fromLatin1(m.code),
                .name = QString::fromUtf8(m.name),
                .date = QString::fromUtf8(m.date),
                .warehouse = QString::fromUtf8(m.warehouse),
                .partner = m.partner(),
                .partnerNumber = m.partnerNumber};
    if (m.second)
        k.second = {QString::fromLatin1(m.secondColumn), QString::fromUtf8(m.second), 80};
    if (!m.partner()) {
        k.headerBoxes << staffReportRows() << headerListRow(list, "ComboBox120")
                      << headerListRow(list, m.transfer() ? "ComboBox121" : "ComboBox13");
        return k;
    }
    k.headerBoxes = QList<DocQueryRow>{
        {.name = "ComboBox92", .caption = "结帐方式", .column = "a.jzfs",
         .listSql = "select jzfs from sp_jzfsb order by jzfs"},
        {.name = "Edit55", .caption = "往来单位编号", .column = "a.wldwbh", .picker = QueryPicker::Partner,
         .pickerName = "SpeedButton3"},
        {.name = "Edit56", .caption = "往来单位名称%", .column = "a.wldwmc", .match = QueryMatch::Contains},
    };
    k.headerBoxes << staffReportRows() << headerListRow(list, "ComboBox120");
    if (m.partnerNumber)
        k.headerBoxes << DocQueryRow{.name = "Edit77", .caption = "往来单位单号%", .column = "a.wldwdh",
                                     .match = QueryMatch::Contains};
    if (m.hasRegister())
        k.headerBoxes << headerListRow(list, "ComboBox13");
    k.headerBoxes << DocQueryRow{.name = "ComboBox93", .caption = "交易币别", .column = "a.bbmc",
                                 .listSql = "select bbmc from sp_bbyhlb order by bbmc", .currency = true,
                                 .labelName = "Label93"};
    return k;
}

/// The slips: the department (its code and those below it) before the
/// warehouse; the production receipt has no department and asks for its
/// warehouse right after the document number.
StockKind slipReportKind(const Slip &s)
{
    StockKind k{.code = QString::fromLatin1(s.code),
                .name = QString::fromUtf8(s.name),
                .date = QString::fromUtf8(s.date),
                .warehouse = QString::fromUtf8(s.warehouse),
                .bluePicked = true};
    DocQueryRow warehouse = qv::docs::warehouseQueryRow(k.warehouse);
    warehouse.column = QStringLiteral("a.ckmc");
    if (!s.department) {
        k.headerBoxes << warehouse << staffReportRows();
        return k;
    }
    const QString department = QString::fromUtf8(s.department);
    k.second = {QStringLiteral("bmmc"), department, 80};
    k.headerBoxes << staffReportRows()
                  << DocQueryRow{.name = "Edit25", .caption = department, .column = "a.bmbh",
                                 .match = QueryMatch::Prefix, .picker = QueryPicker::Department,
                                 .pickerName = "SpeedButton7", .readOnly = true}
                  << warehouse;
    return k;
}

/// The detail and the summary of each of `kinds`, named after its code.
template <typename Row>
QList<ReportDecl> kindReports(const QList<const Row *> &rows, StockKind (*kind)(const Row &))
{
    QList<ReportDecl> out;
    for (const Row *row : rows) {
        const StockKind k = kind(*row);
        out << stockDetail(k, kindReport(row->code, row->name, row->rights, true))
            << stockSummary(k, kindReport(row->code, row->name, row->rights, false));
    }
    return out;
}

} // namespace

ReportDecl otherReceiptDetailReport()
{
    return stockDetail(moveKind(StockMove::receipt()), {"sp_sprkmx_frm", "其它入库明细表", "kcgl_sprkmxb", "06b9f2"});
}
ReportDecl otherIssueDetailReport()
{
    return stockDetail(moveKind(StockMove::issue()), {"sp_spckmx_frm", "其它出库明细表", "kcgl_spckmxb", "06c1f2"});
}
ReportDecl otherReceiptSummaryReport()
{
    return stockSummary(moveKind(StockMove::receipt()), {"sp_sprkhz_frm", "其它入库汇总表", "kcgl_sprkhzb", "06b9f3"});
}
ReportDecl otherIssueSummaryReport()
{
    return stockSummary(moveKind(StockMove::issue()), {"sp_spckhz_frm", "其它出库汇总表", "kcgl_spckhzb", "06c1f3"});
}
ReportDecl adjustmentDetailReport()
{
    return stockDetail(moveKind(StockMove::adjustment()), {"sp_kctzmx_frm", "库存调整明细表", "kcgl_kctzmxb", "06a9f2"});
}
ReportDecl transferDetailReport()
{
    return stockDetail(moveKind(StockMove::transfers()), {"sp_spdbmx_frm", "商品调拨明细表", "kcgl_spdbmx", "06a8f2"});
}
ReportDecl adjustmentSummaryReport()
{
    return stockSummary(moveKind(StockMove::adjustment()), {"sp_kctzhz_frm", "库存调整汇总表", "kcgl_kctzhzb", "06a9f3"});
}
ReportDecl transferSummaryReport()
{
    return stockSummary(moveKind(StockMove::transfers()), {"sp_spdbhz_frm", "商品调拨汇总表", "kcgl_spdbhz", "06a8f3"});
}

QList<ReportDecl> stockReports()
{
    return {otherReceiptDetailReport(), otherIssueDetailReport(), otherReceiptSummaryReport(),
            otherIssueSummaryReport(),  adjustmentDetailReport(), transferDetailReport(),
            adjustmentSummaryReport(),  transferSummaryReport()};
}

QList<ReportDecl> slipReports()
{
    QList<const Slip *> rows;
    for (const Slip &s : qv::stock::slips())
        rows << &s;
    return kindReports(rows, slipReportKind);
}

QList<ReportDecl> partnerStockReports()
{
    QList<const StockMove *> rows;
    for (const StockMove &m : qv::stock::partnerStockMoves())
        rows << &m;
    QList<ReportDecl> out = kindReports(rows, moveKind);
    // the summary dialogs of the gifts and outside processing are their
    // detail dialogs with another statement; the loans' summary dialogs are
    // laid out on their own, with plain lists where the detail dialogs' lists
    // drop down as the operator types
    static const QStringList asDetail{QStringLiteral("sp_zsdhz_frm"), QStringLiteral("sp_hzdhz_frm"),
                                      QStringLiteral("sp_wfjgrkhz_frm"), QStringLiteral("sp_wfjgckhz_frm")};
    for (ReportDecl &d : out) {
        const bool detailLayout = d.name.endsWith(QLatin1String("mx_frm")) || asDetail.contains(d.name);
        if (detailLayout)
            d.listsDropOnTyping = TypingDrop::all();
        // the partner's boxes stand before the staff boxes, which take the
        // focus first
        if (detailLayout)
            d.focusOrder = {QStringLiteral("Edit57"), QStringLiteral("Edit58"), QStringLiteral("Edit55"),
                            QStringLiteral("Edit56")};
        // the picked category in blue on aqua
        for (DocQueryRow &row : d.queryRows)
            row.blueText = detailLayout && row.name == QLatin1String("Edit54");
    }
    return out;
}

} // namespace qv::reports

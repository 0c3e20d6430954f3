#include "reports/stock_reports.h"

#include "reports/goods_line_report.h"
#include "shell/sp_tssx_public.h"
#include "stock/stock_adjust.h"
#include "stock/stock_moves.h"

#include <algorithm>

namespace qv::reports {

using qv::docs::DocFamily;
using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;
using qv::docs::QueryPicker;
using qv::stock::StockMove;
using qv::stock::StockShift;

namespace {

/// What one stock report is, beside what its kind gives.
struct StockReport {
    const char *name;    ///< "sp_sprkmx_frm"
    const char *caption; ///< "其它入库明细表"
    const char *action;  ///< "kcgl_sprkmxb"
    const char *node;    ///< "06b9f2"
};

/// What every stock report shares: rights by node with k1…k6, the picture
/// export, the help folder of its kind and the dialog's name.
ReportDecl stockReport(const StockReport &r, const QString &helpFolder)
{
    return namedReport(QString::fromLatin1(r.name), QString::fromUtf8(r.caption), QString::fromLatin1(r.action),
                       helpFolder, QString::fromLatin1(r.node));
}

// --- other receipts and issues ---------------------------------------------------------------

const StockMove &moveOf(bool receipt) { return receipt ? StockMove::receipt() : StockMove::issue(); }
const DocFamily &familyOf(bool receipt)
{
    return receipt ? qv::stock::otherReceiptFamily() : qv::stock::otherIssueFamily();
}

GoodsLineTables moveTables(const StockMove &m)
{
    const QString code = QString::fromLatin1(m.code);
    return {.header = QStringLiteral("sp_%1b").arg(code),
            .lines = QStringLiteral("sp_%1jlb").arg(code),
            .detailColumns = QStringLiteral(
                                 "a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, b.wldwlh, a.dz, a.yb, a.dh, a.shouji,"
                                 " a.ze, a.shrxm, a.zfrxm, a.%1, a.cz, a.lxr_xm, a.lxr_bm, a.lxr_lxdh, a.lxr_shouji,"
                                 " a.sfsh, a.sfzf, a.hsl, a.jzfs, a.bbmc, a.ckmc, a.wldwdh,"
                                 " b.id, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc, b.sl, b.dj, b.je, b.bz")
                                 .arg(QLatin1String(m.categoryColumn)),
            .money = true};
}

/// The dialog of the receipt and issue reports; the goods boxes test `goods`.
QList<DocQueryRow> moveQueryRows(bool receipt, const QString &goods)
{
    const StockMove &m = moveOf(receipt);
    const DocFamily &family = familyOf(receipt);
    return goodsReportRows(goods, QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8"))
           + QList<DocQueryRow>{
               {.name = "Edit61", .caption = "单据编号", .column = "a.djbh", .upperCase = true},
               {.name = "ComboBox92", .caption = "结帐方式", .column = "a.jzfs",
                .listSql = "select jzfs from sp_jzfsb order by jzfs"},
               {.name = "Edit55", .caption = "往来单位编号", .column = "a.wldwbh", .picker = QueryPicker::Partner,
                .pickerName = "SpeedButton3"},
               {.name = "Edit56", .caption = "往来单位名称%", .column = "a.wldwmc", .match = QueryMatch::Contains},
               {.name = "Edit57", .caption = "经办人编号", .column = "a.jbrbh", .picker = QueryPicker::Staff,
                .pickerName = "SpeedButton4"},
               {.name = "Edit58", .caption = "经办人姓名", .column = "a.jbrxm"},
               headerListRow(family, "ComboBox120"),
               {.name = "Edit77", .caption = "往来单位单号%", .column = "a.wldwdh", .match = QueryMatch::Contains},
               headerListRow(family, "ComboBox13"),
               {.name = "ComboBox93", .caption = "交易币别", .column = "a.bbmc",
                .listSql = "select bbmc from sp_bbyhlb order by bbmc", .currency = true, .labelName = "Label93"},
           }
           + stateReportRows()
           + QList<DocQueryRow>{dateReportRow(QString::fromUtf8(m.date)), attributeReportRow()};
}

const QString kBaseAverages[] = {QStringLiteral("avgwqsdj"), QStringLiteral("sumwqsje"), QStringLiteral("avgyqsdj"),
                                 QStringLiteral("sumyqsje")};

ReportDecl moveReport(bool receipt, const StockReport &r)
{
    const StockMove &m = moveOf(receipt);
    ReportDecl d = stockReport(r, QStringLiteral("库存管理\\%1\\").arg(QString::fromUtf8(m.name)));
    d.currencyStripped = {std::begin(kBaseAverages), std::end(kBaseAverages)};
    d.currencyStrip = 3; // "本位币"
    return d;
}

ReportDecl moveDetail(bool receipt, const StockReport &r)
{
    const StockMove &m = moveOf(receipt);
    ReportDecl d = moveReport(receipt, r);
    d.columns = {
        {"djbh", "单据编号", 80},
        {"kdrq", m.date, 70},
        {"ckmc", m.warehouse, 80},
        {m.categoryColumn, m.category, 80},
        {"spbh", "商品编号", 60},
        {"spmc", "商品名称", 150},
        {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80},
        {"spdwmc", "单位", 60},
        {"sl", "数量", 60},
        {"dj", "单价", 60},
        {"je", "金额", 70},
        {"bbmc", "交易币别", 60},
        {"hsl", "税率(%)", 60},
        {"avgwqsdj", "本位币未去税|单价", 80},
        {"sumwqsje", "本位币未去税|金额", 80},
        {"avgyqsdj", "本位币已去税|单价", 80},
        {"sumyqsje", "本位币已去税|金额", 80},
        {"kcdwmc", "库存单位", 80},
        {"sumsl", "转为库存数量", 80},
        {"jzfs", "结帐方式", 60},
        {"sptxm", "条码", 100},
        {"wldwlh", "往来单位料号", 100},
        {"wldwbh", "往来单位编号", 80},
        {"wldwmc", "往来单位名称", 100},
        {"ze", "总额", 70},
        {"wldwdh", "往来单位单号", 88},
        {"dz", "地址", 120},
        {"yb", "邮编", 60},
        {"dh", "座机", 100},
        {"shouji", "手机", 100},
        {"cz", "传真", 100},
        {"lxr_xm", "联系人", 60},
        {"lxr_bm", "联系人部门", 60},
        {"lxr_lxdh", "联系人座机", 100},
        {"lxr_shouji", "联系人手机", 100},
        {"jbrxm", "经办人", 60},
        {"sfsh", "审核", 40},
        {"shrxm", "审核人", 50},
        {"sfzf", "作废", 40},
        {"zfrxm", "作废人", 50},
        {"bz", "备注", 150},
    };
    d.attributeMode = QStringLiteral("djmx");
    d.formats = goodsLineDetailFormats(false);
    d.rowColours = RowColours::ApprovedVoid;
    d.currencyHidden = {QStringLiteral("bbmc")};
    const GoodsLineTables tables = moveTables(m);
    d.statement = [tables](const QString &where) { return goodsLineDetailSql(tables, where); };
    d.queryRows = moveQueryRows(receipt, QStringLiteral("b."));
    d.attributeAlias = lineAttributeAlias;
    return d;
}

ReportDecl moveSummary(bool receipt, const StockReport &r)
{
    ReportDecl d = moveReport(receipt, r);
    baseCurrencySummary(d);
    d.columns = goodsSummaryColumns(baseCurrencySummaryAmounts());
    const GoodsLineTables tables = moveTables(moveOf(receipt));
    d.statement = [tables](const QString &where) { return goodsLineSummarySql(tables, where); };
    d.queryRows = moveQueryRows(receipt, QStringLiteral("hh."));
    return d;
}

// --- adjustments and transfers ---------------------------------------------------------------

const StockShift &shiftOf(bool adjustment) { return adjustment ? StockShift::adjustment() : StockShift::transfers(); }

GoodsLineTables shiftTables(const StockShift &s)
{
    const QString code = QString::fromLatin1(s.code);
    return {.header = QStringLiteral("sp_%1b").arg(code),
            .lines = QStringLiteral("sp_%1jlb").arg(code),
            .detailColumns = QStringLiteral("a.djbh, a.kdrq, a.jbrxm, a.ze, a.shrxm, a.zfrxm, a.%1, a.sfsh, a.sfzf,"
                                            " a.ckmc, b.id, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc,"
                                            " b.sl, b.dj, b.je, b.bz")
                                 .arg(s.transfer ? QStringLiteral("rkckmc") : QStringLiteral("kctzyy")),
            .money = false};
}

/// The dialog of the adjustment and transfer reports: the reason or the
/// receiving warehouse as the list window has it.
QList<DocQueryRow> shiftQueryRows(bool adjustment, const QString &goods)
{
    const StockShift &s = shiftOf(adjustment);
    const DocFamily &family = adjustment ? qv::stock::stockAdjustmentFamily() : qv::stock::stockTransferFamily();
    return goodsReportRows(goods, QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8"))
           + QList<DocQueryRow>{
               {.name = "Edit61", .caption = "单据编号", .column = "a.djbh", .upperCase = true},
           }
           + staffReportRows()
           + QList<DocQueryRow>{
               headerListRow(family, "ComboBox120"),
               headerListRow(family, s.transfer ? "ComboBox121" : "ComboBox13"),
           }
           + stateReportRows()
           + QList<DocQueryRow>{dateReportRow(QString::fromUtf8(s.date)), attributeReportRow()};
}

ReportDecl shiftReport(bool adjustment, const StockReport &r)
{
    return stockReport(r, QStringLiteral("库存管理\\%1\\").arg(QString::fromUtf8(shiftOf(adjustment).name)));
}

ReportDecl shiftDetail(bool adjustment, const StockReport &r)
{
    const StockShift &s = shiftOf(adjustment);
    ReportDecl d = shiftReport(adjustment, r);
    d.columns = {
        {"djbh", "单据编号", 80},
        {"kdrq", s.date, 70},
        {"ckmc", s.warehouse, 80},
        {s.transfer ? "rkckmc" : "kctzyy", s.second, 80},
        {"spbh", "商品编号", 60},
        {"spmc", "商品名称", 150},
        {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80},
        {"spdwmc", "单位", 60},
        {"sl", "数量", 60},
        {"dj", "单价", 60},
        {"je", "金额", 70},
        {"kcdwmc", "库存单位", 80},
        {"sumsl", "转为库存数量", 80},
        {"sptxm", "条码", 100},
        {"ze", "总额", 70},
        {"jbrxm", "经办人", 60},
        {"sfsh", "审核", 40},
        {"shrxm", "审核人", 50},
        {"sfzf", "作废", 40},
        {"zfrxm", "作废人", 50},
        {"bz", "备注", 150},
    };
    d.attributeMode = QStringLiteral("djmx");
    d.formats = {.sl = "sl,sumsl",
                 .dj = "dj",
                 .je = "je,ze",
                 .sumSl = "sl,sumsl",
                 .sumJe = "je",
                 .groupDj = "dj",
                 .groupJe = "ze"};
    d.rowColours = RowColours::ApprovedVoid;
    const GoodsLineTables tables = shiftTables(s);
    d.statement = [tables](const QString &where) { return goodsLineDetailSql(tables, where); };
    d.queryRows = shiftQueryRows(adjustment, QStringLiteral("b."));
    d.attributeAlias = lineAttributeAlias;
    return d;
}

ReportDecl shiftSummary(bool adjustment, const StockReport &r)
{
    ReportDecl d = shiftReport(adjustment, r);
    d.speed = ReportSpeed::Grouped;
    d.columns = goodsSummaryColumns({{"avgwqsdj", "单价", 80}, {"sumwqsje", "金额", 80}});
    d.attributeMode = QStringLiteral("djhz");
    d.formats = {.sl = "sumsl", .dj = "avgwqsdj", .je = "sumwqsje", .sumSl = "sumsl", .sumJe = "sumwqsje",
                 .groupDj = "avgwqsdj"};
    d.reapplyRules = false;
    const GoodsLineTables tables = shiftTables(shiftOf(adjustment));
    d.statement = [tables](const QString &where) { return goodsLineSummarySql(tables, where); };
    d.queryRows = shiftQueryRows(adjustment, QStringLiteral("hh."));
    d.attributeAlias = summaryAttributeAlias;
    return d;
}

} // namespace

ReportDecl otherReceiptDetailReport()
{
    return moveDetail(true, {"sp_sprkmx_frm", "其它入库明细表", "kcgl_sprkmxb", "06b9f2"});
}
ReportDecl otherIssueDetailReport()
{
    return moveDetail(false, {"sp_spckmx_frm", "其它出库明细表", "kcgl_spckmxb", "06c1f2"});
}
ReportDecl otherReceiptSummaryReport()
{
    return moveSummary(true, {"sp_sprkhz_frm", "其它入库汇总表", "kcgl_sprkhzb", "06b9f3"});
}
ReportDecl otherIssueSummaryReport()
{
    return moveSummary(false, {"sp_spckhz_frm", "其它出库汇总表", "kcgl_spckhzb", "06c1f3"});
}
ReportDecl adjustmentDetailReport()
{
    return shiftDetail(true, {"sp_kctzmx_frm", "库存调整明细表", "kcgl_kctzmxb", "06a9f2"});
}
ReportDecl transferDetailReport()
{
    return shiftDetail(false, {"sp_spdbmx_frm", "商品调拨明细表", "kcgl_spdbmx", "06a8f2"});
}
ReportDecl adjustmentSummaryReport()
{
    return shiftSummary(true, {"sp_kctzhz_frm", "库存调整汇总表", "kcgl_kctzhzb", "06a9f3"});
}
ReportDecl transferSummaryReport()
{
    return shiftSummary(false, {"sp_spdbhz_frm", "商品调拨汇总表", "kcgl_spdbhz", "06a8f3"});
}

QList<ReportDecl> stockReports()
{
    return {otherReceiptDetailReport(), otherIssueDetailReport(), otherReceiptSummaryReport(),
            otherIssueSummaryReport(),  adjustmentDetailReport(), transferDetailReport(),
            adjustmentSummaryReport(),  transferSummaryReport()};
}

} // namespace qv::reports

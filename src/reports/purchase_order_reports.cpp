/*
 * Declares seven purchase reports: a detail and a summary each for requisitions and orders, and
 * execution details for requisitions, orders and receipts. A detail sets its columns, passes
 * through purchaseLineDetail and then receives its statement and dialog rows; a summary hands
 * statement and rows to purchaseLineSummary. An execution detail starts from a finished detail,
 * and executionReport renames it, inserts progress columns after the quantity and extends formats
 * and select list to match. The table descriptions are shared constants, copied before they are
 * extended.
 */
#include "reports/purchase_order_reports.h"

#include "purchase/purchase_families.h"
#include "reports/goods_line_report.h"
#include "reports/purchase_reports.h"
#include "reports/report_registry.h"

#include <algorithm>

namespace qv::reports {

using qv::docs::DocQueryRow;

namespace {

// Alias a is the header and b the line. Built during static initialisation, so the report builders
// should not be called from another file's static initialiser, which might run first.
const GoodsLineTables kRequisitions{
    .header = QStringLiteral("sp_cgsqb"),
    .lines = QStringLiteral("sp_cgsqjlb"),
    .detailColumns = QStringLiteral(
        "a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, b.wldwlh, a.dz, a.yb, a.dh, a.shouji, a.ze, a.shrxm, a.zfrxm,"
        " a.cz, a.lxr_xm, a.lxr_bm, a.lxr_lxdh, a.lxr_shouji, a.sfsh, a.sfzf, a.bmmc, a.hsl, a.jzfs, a.bbmc, a.jhdhrq,"
        " b.id, b.zk, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc, b.sl, b.dj, b.je, b.bz"),
};

// Beyond the requisition's fields this selects the payment ones (fkqx, sxdj, zffs, zhmc, cxyje,
// cwdh) and the line's source number yddh, but no bmmc. A column added to the order detail's grid
// needs its field here as well.
const GoodsLineTables kOrders{
    .header = QStringLiteral("sp_cgddb"),
    .lines = QStringLiteral("sp_cgddjlb"),
    .detailColumns = QStringLiteral(
        "a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, b.wldwlh, a.dz, a.yb, a.dh, a.shouji, a.fkqx, a.sxdj, a.zffs,"
        " a.zhmc, a.cxyje, a.cwdh, a.ze, a.shrxm, a.zfrxm, a.cz, a.lxr_xm, a.lxr_bm, a.lxr_lxdh, a.lxr_shouji,"
        " a.sfsh, a.sfzf, a.hsl, a.jzfs, a.bbmc, a.jhdhrq,"
        " b.id, b.zk, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc, b.sl, b.dj, b.je, b.bz, b.yddh"),
};

// These four bind the tables, leaving functions of the where part alone, the form in which a
// declaration's statement is called.
QString requisitionDetailSql(const QString &where) { return goodsLineDetailSql(kRequisitions, where); }
QString requisitionSummarySql(const QString &where) { return goodsLineSummarySql(kRequisitions, where); }
QString orderDetailSql(const QString &where) { return goodsLineDetailSql(kOrders, where); }
QString orderSummarySql(const QString &where) { return goodsLineSummarySql(kOrders, where); }

/// 计划到货日期 (DateTimePicker5 到 DateTimePicker6), unticked at the first showing.
DocQueryRow arrivalRow()
{
    // Pickers 5 and 6 keep this row apart from the payment term's 3 and 4, which stand in the same
    // order dialog.
    DocQueryRow r = dateReportRow(QStringLiteral("计划到货日期"), QStringLiteral("a.jhdhrq"),
                                  QStringLiteral("DateTimePicker5"), QStringLiteral("DateTimePicker6"));
    r.ticked = false;
    return r;
}

/// The requisition dialogs: no source number; the requesting department of
/// the requisition list (its picker keeps the code and takes the
/// departments below); 申请日期 and 计划到货日期.
QList<DocQueryRow> requisitionRows(const QString &goods)
{
    // goods is the alias prefix for the goods conditions: "b." from the detail, "hh." from the
    // summary.
    return purchaseQueryRows(goods, false, {headerListRow(qv::purchase::requisitionFamily(), "Edit25")},
                             {dateReportRow(QStringLiteral("申请日期")), arrivalRow()});
}

/// The order dialogs: 订单日期 (ticked), 计划到货日期 and 付款期限.
QList<DocQueryRow> orderRows(const QString &goods)
{
    DocQueryRow due = dateReportRow(QStringLiteral("付款期限"), QStringLiteral("a.fkqx"),
                                    QStringLiteral("DateTimePicker3"), QStringLiteral("DateTimePicker4"));
    due.ticked = false;
    // The true asks for the source number box, which the requisitions go without; order lines
    // carry that number in yddh.
    return purchaseQueryRows(goods, true, {}, {dateReportRow(QStringLiteral("订单日期")), arrivalRow(), due});
}

// Builds the settings key by adding zk to the family's own prefix, so a prefix "x_" would give
// "x_zk".
QString discountKey(const qv::docs::DocFamily &family) { return family.kind.settingsPrefix + QStringLiteral("zk"); }

/// How far a document has been carried out: the columns after 数量, what the
/// detail's select list gains for them, the quantities among them, and
/// whether the header's done flag is shown, filtered (执行情况) and green.
struct Execution {
    // select and quantities are appended to existing lists as they stand, so both must begin with
    // a comma.
    const char *name, *caption, *action, *node;
    QList<ReportColumn> columns;
    const char *select;
    const char *quantities;
    // When true, select must include a.sfone, because the colour rule reads that field from the
    // result row.
    bool done = true;
};

/// `detail` over `tables` as an execution detail.
ReportDecl executionReport(const ReportDecl &detail, const GoodsLineTables &tables, const Execution &e)
{
    ReportDecl d = changedReport(detail, {.name = QString::fromLatin1(e.name),
                                          .caption = QString::fromUtf8(e.caption),
                                          .action = QString::fromLatin1(e.action),
                                          .node = QString::fromLatin1(e.node)});
    // Finds the quantity column, after which the progress columns go. If a detail had no sl
    // column, the search would stop at the end and the new columns would be appended last.
    const auto quantity = std::find_if(d.columns.cbegin(), d.columns.cend(),
                                       [](const ReportColumn &c) { return c.field == QLatin1String("sl"); });
    // With sl at index 7, the first eight columns are kept, e.columns follow, and the rest resumes
    // from index 8. The right side is worked out in full before the assignment; after it the
    // iterator is no longer valid.
    d.columns = d.columns.mid(0, quantity - d.columns.cbegin() + 1) + e.columns
                + d.columns.mid(quantity - d.columns.cbegin() + 1);
    // Changes the width in this report's own column list; the plain detail keeps its own.
    for (ReportColumn &c : d.columns)
        if (c.field == QLatin1String("kcdwmc"))
            c.width = 60;
    // Extends the comma-separated lists, so "sl" with ",ddsl,hssl" becomes "sl,ddsl,hssl", and the
    // progress figures are formatted and totalled like the quantity.
    d.formats.sl += QLatin1String(e.quantities);
    d.formats.sumSl += QLatin1String(e.quantities);
    // Works on a copy, since the plain detail reads the same shared tables and must not gain these
    // columns. The lambda then keeps its own copy and replaces the statement taken over from the
    // detail.
    GoodsLineTables t = tables;
    t.detailColumns += QLatin1String(e.select);
    d.statement = [t](const QString &where) { return goodsLineDetailSql(t, where); };
    if (e.done) {
        // The filter names the column with its table alias, as it goes into the where part, while
        // the colour rule uses the bare field name of the result.
        d.executionColumn = QStringLiteral("a.sfone");
        d.colourRules = {{QStringLiteral("sfone"), QStringLiteral("Y"), Qt::green}}; // a void, done row is green
    }
    return d;
}

/// The order dialogs' rows of four after the goods: 单据编号 and 交易币别 beside
/// 商品规格% and 条码%, the supplier and handler boxes, then 源单单号%, 结帐方式
/// with 审核 and 作废.
QStringList orderTabOrder()
{
    // Serves both the order detail and the order summary, which is possible because both dialogs
    // are built by orderRows.
    return {QStringLiteral("Edit61"), QStringLiteral("ComboBox93"), QStringLiteral("Edit55"),
            QStringLiteral("Edit56"), QStringLiteral("Edit57"),     QStringLiteral("Edit58"),
            QStringLiteral("Edit33"), QStringLiteral("ComboBox92")};
}

} // namespace

ReportDecl purchaseRequisitionDetailReport()
{
    ReportDecl d = purchaseReport("sp_cgsqmx_frm", "采购申请明细表", "cggl_cgsqmx", "采购管理\\采购申请\\", "04a1f2");
    // executionReport later searches this list for the field sl, so the quantity column must keep
    // that name.
    d.columns = QList<ReportColumn>{{"djbh", "单据编号", 80}, {"kdrq", "申请日期", 70}} + purchaseGoodsColumns()
                + purchasePriceColumns()
                + QList<ReportColumn>{{"bmmc", "申请部门", 60}, {"jhdhrq", "计划到货日期", 90}}
                + purchaseContactColumns() + QList<ReportColumn>{{"bz", "备注", 150}};
    purchaseLineDetail(d, discountKey(qv::purchase::requisitionFamily()));
    d.statement = requisitionDetailSql;
    // The detail filters goods on the line itself, hence "b."; the summary passes "hh." instead.
    d.queryRows = requisitionRows(QStringLiteral("b."));
    return d;
}

ReportDecl purchaseRequisitionSummaryReport()
{
    ReportDecl d = purchaseReport("sp_cgsqhz_frm", "采购申请汇总表", "cggl_cgsqhz", "采购管理\\采购申请\\", "04a1f3");
    purchaseLineSummary(d, requisitionSummarySql, requisitionRows(QStringLiteral("hh.")));
    return d;
}

ReportDecl purchaseOrderDetailReport()
{
    ReportDecl d = purchaseReport("sp_cgddmx_frm", "采购订单明细表", "cggl_cgddmx", "采购管理\\采购订单\\", "04a2f4");
    d.columns = QList<ReportColumn>{{"djbh", "单据编号", 80}, {"kdrq", "订单日期", 70}} + purchaseGoodsColumns()
                + purchasePriceColumns()
                + QList<ReportColumn>{{"jhdhrq", "计划到货日期", 90}, {"fkqx", "付款期限", 70},
                                      {"sxdj", "所需订金", 70},       {"zffs", "支付方式", 60},
                                      {"zhmc", "帐户名称", 60},       {"cxyje", "预付款", 70},
                                      {"cwdh", "付款单号", 88}}
                + purchaseContactColumns() + QList<ReportColumn>{{"yddh", "源单单号", 88}, {"bz", "备注", 150}};
    purchaseLineDetail(d, discountKey(qv::purchase::orderFamily()));
    // the header's deposit and advance stand on each of its lines and are summed so
    d.formats.je += QStringLiteral(",sxdj,cxyje");
    // An order with an advance of 500 and three lines thus adds 1500 to the total of cxyje.
    d.formats.sumJe += QStringLiteral(",sxdj,cxyje");
    d.statement = orderDetailSql;
    d.queryRows = orderRows(QStringLiteral("b."));
    d.tabOrder = orderTabOrder();
    return d;
}

ReportDecl purchaseOrderSummaryReport()
{
    ReportDecl d = purchaseReport("sp_cgddhz_frm", "采购订单汇总表", "cggl_cgddhz", "采购管理\\采购订单\\", "04a2f5");
    purchaseLineSummary(d, orderSummarySql, orderRows(QStringLiteral("hh.")));
    d.tabOrder = orderTabOrder();
    return d;
}

ReportDecl purchaseRequisitionExecutionReport()
{
    // A line of 10 with 4 ordered shows ddsl 4 and hssl 6. A null ddsl counts as 0, giving hssl
    // 10; without coalesce the difference would be null too. More ordered than requested gives a
    // negative hssl, as nothing limits it at zero.
    return executionReport(purchaseRequisitionDetailReport(), kRequisitions,
                           {.name = "sp_cgsqzxmx_frm",
                            .caption = "采购申请执行明细表",
                            .action = "cggl_cgsqzxmx",
                            .node = "04a1f4",
                            .columns = {{"ddsl", "已订数量", 60}, {"hssl", "还剩数量", 60}, {"sfone", "已完成", 60}},
                            .select = ", a.sfone, coalesce(b.ddsl, 0) as ddsl, b.sl - coalesce(b.ddsl, 0) as hssl",
                            .quantities = ",ddsl,hssl"});
}

ReportDecl purchaseOrderExecutionReport()
{
    // Same pattern with the received quantity: 25 ordered and 25 received leave hssl 0. The
    // subtraction repeats the coalesce because a select list cannot refer to its own alias jhsl.
    return executionReport(purchaseOrderDetailReport(), kOrders,
                           {.name = "sp_cgddzxmx_frm",
                            .caption = "采购订单执行明细表",
                            .action = "cggl_cgddzxmx",
                            .node = "04a2f6",
                            .columns = {{"jhsl", "已进数量", 60}, {"hssl", "还剩数量", 60}, {"sfone", "已完成", 60}},
                            .select = ", a.sfone, coalesce(b.jhsl, 0) as jhsl, b.sl - coalesce(b.jhsl, 0) as hssl",
                            .quantities = ",jhsl,hssl"});
}

ReportDecl purchaseReceiptExecutionReport()
{
    // Shows returned and exchanged quantities, with null read as 0, and computes no remainder.
    // done is off and a.sfone is not selected, so the execution filter and the green rule are not
    // set.
    return executionReport(purchaseReceiptDetailReport(), purchaseReceiptTables(),
                           {.name = "sp_cgjhzxmx_frm",
                            .caption = "采购进货执行明细表",
                            .action = "cggl_cgjhzxmx",
                            .node = "04a3f6",
                            .columns = {{"thsl", "已退数量", 60}, {"hhsl", "已换数量", 60}},
                            .select = ", coalesce(b.thsl, 0) as thsl, coalesce(b.hhsl, 0) as hhsl",
                            .quantities = ",thsl,hhsl",
                            .done = false});
}

QList<ReportDecl> purchaseOrderReports()
{
    // The execution details come last. The receipt one is listed here although its base detail and
    // tables come from the purchase reports.
    return {purchaseRequisitionDetailReport(),    purchaseRequisitionSummaryReport(),
            purchaseOrderDetailReport(),          purchaseOrderSummaryReport(),
            purchaseRequisitionExecutionReport(), purchaseOrderExecutionReport(),
            purchaseReceiptExecutionReport()};
}

} // namespace qv::reports

#include "reports/period_reports.h"

#include "purchase/purchase_families.h"
#include "reports/goods_line_report.h"
#include "reports/performance_reports.h"
#include "reports/purchase_order_reports.h"
#include "reports/purchase_reports.h"
#include "reports/report_registry.h"
#include "reports/sales_reports.h"
#include "sales/shipment_families.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace qv::reports {

using qv::docs::DocQueryRow;

namespace {

/// `columns` (a select list) with each of `figures` ("a.ze") multiplied by
/// `sign` under its own name.
QString signedColumns(QString columns, const QString &sign, const QStringList &figures)
{
    for (const QString &figure : figures) {
        const QRegularExpression bare(QStringLiteral("\\b") + QRegularExpression::escape(figure)
                                      + QStringLiteral("(?=,|$)"));
        Q_ASSERT(columns.contains(bare));
        columns.replace(bare, QStringLiteral("%1 * %2 as %3").arg(sign, figure, figure.section(QLatin1Char('.'), 1)));
    }
    return columns;
}

/// The receipt tables with returns and exchanges negated.
const GoodsLineTables &purchaseStatisticsTables()
{
    static const GoodsLineTables t = [] {
        GoodsLineTables s = purchaseReceiptTables();
        s.sign = purchaseSign();
        s.detailColumns = signedColumns(s.detailColumns, s.sign,
                                        {QStringLiteral("a.ze"), QStringLiteral("b.sl"), QStringLiteral("b.je")});
        return s;
    }();
    return t;
}

/// The shipment tables with returns negated.
GoodsLineTables salesStatisticsTables()
{
    GoodsLineTables t = shipmentLineTables();
    t.sign = salesSign();
    return t;
}

/// One row per goods and grouping attribute values with the signed sums of
/// `t`; a line without an amount adds none, so a goods whose lines carry no
/// amount has none (the averages over the group's signed stock quantity, 0
/// without one).
QString statisticsGroupedSql(const GoodsLineTables &t, const QString &where)
{
    const QString amount = QStringLiteral("b.je * coalesce(w.hl, 1)");
    const QString sums =
        QStringLiteral("sum(%1 * %2) as sumsl, sum(%1 * %3) as sumwqsje,"
                       " sum(%1 * %3 * 100 / nullif(100 + coalesce(a.hsl, 0), 0)) as sumyqsje")
            .arg(t.sign, lineStockQuantity(), amount);
    const QString averages =
        QStringLiteral(", (case when a.sumsl = 0 then 0 else a.sumwqsje / a.sumsl end) as avgwqsdj,"
                       " (case when a.sumsl = 0 then 0 else a.sumyqsje / a.sumsl end) as avgyqsdj");
    return goodsLineSumsSql(t, sums, averages, where);
}

struct Names {
    const char *name, *caption, *action, *node;
};

ReportDecl renamed(const ReportDecl &base, const Names &n, const char *helpFolder)
{
    ReportChanges c;
    c.name = QString::fromLatin1(n.name);
    c.caption = QString::fromUtf8(n.caption);
    c.action = QString::fromLatin1(n.action);
    c.helpFolder = QString::fromUtf8(helpFolder);
    c.node = QString::fromLatin1(n.node);
    return changedReport(base, c);
}

/// The warehouse list of `family`'s list dialog, as the period dialogs name it.
DocQueryRow periodWarehouseRow(const qv::docs::DocFamily &family)
{
    DocQueryRow row = headerListRow(family, "ComboBox120");
    row.pickerName = QStringLiteral("SpeedButton3");
    row.labelName = QStringLiteral("Label1");
    return row;
}

/// What a daily or monthly report differs in: its documents' number prefix
/// (none: every kind of its tables), its warehouse list and kind list.
struct PeriodShape {
    const char *prefix = nullptr;
    std::optional<DocQueryRow> warehouse{};
    const KindListBox *kinds = nullptr;
};

/// The daily or monthly report of `summary`'s statement and window: 审核,
/// the shape's boxes and the period box under `caption` ("进货日期"); void
/// documents never counted; 查询 leaves the attributes on offer as they are
/// (the dialog has no attribute rows).
ReportDecl periodReport(const ReportDecl &summary, const Names &n, const char *helpFolder, ReportBoxKind period,
                        const QString &caption, const PeriodShape &shape)
{
    ReportDecl d = renamed(summary, n, helpFolder);
    d.queryAttributeMode.clear();
    d.fixedCondition =
        shape.prefix ? kindPrefixTest() + QStringLiteral(" and a.sfzf = 'N'") : QStringLiteral("a.sfzf = 'N'");
    d.fixedValues = shape.prefix ? QVariantList{kindPrefixValue(QString::fromLatin1(shape.prefix))} : QVariantList{};
    DocQueryRow approved = stateReportRows().first();
    approved.labelName = QStringLiteral("Label5");
    d.queryRows = {approved};
    // 审核 drops its list as it is typed into, whatever the summary's lists do
    d.listsDropOnTyping.boxes << approved.name;
    d.tabOrder.clear(); // the small dialog has its own order
    if (shape.warehouse)
        d.queryRows << *shape.warehouse;
    d.boxes.clear();
    if (shape.kinds)
        d.boxes << kindBox(*shape.kinds);
    d.boxes << periodBox(period, caption);
    d.executionColumn.clear();
    d.runningCaption.clear();
    d.firstRows.clear();
    d.buttons.clear();
    d.speed = period == ReportBoxKind::Day ? ReportSpeed::Daily : ReportSpeed::Monthly;
    d.grouped = true;
    return d;
}

/// The daily and the monthly report of one summary, their period boxes
/// `word` + "日期" and `word` + "月份".
QList<ReportDecl> periodPair(const ReportDecl &summary, const Names &daily, const Names &monthly,
                             const char *helpFolder, const char *word, const PeriodShape &shape)
{
    const QString w = QString::fromUtf8(word);
    return {periodReport(summary, daily, helpFolder, ReportBoxKind::Day, w + QStringLiteral("日期"), shape),
            periodReport(summary, monthly, helpFolder, ReportBoxKind::Month, w + QStringLiteral("月份"), shape)};
}

constexpr const char *kPurchaseStatistics = "采购管理\\采购进退换货统计\\";
constexpr const char *kSalesStatistics = "销售管理\\销售出退换货统计\\";

/// A statistics report under the full dialog of `base`: every kind of its
/// tables, the kind list after its boxes.
ReportDecl statisticsReport(const ReportDecl &base, const Names &n, const char *helpFolder,
                            const std::function<QString(const QString &)> &statement, const KindListBox &kinds)
{
    ReportDecl d = renamed(base, n, helpFolder);
    d.fixedCondition.clear();
    d.fixedValues.clear();
    d.statement = statement;
    d.boxes << kindBox(kinds);
    return d;
}

ReportDecl purchaseStatisticsDetail()
{
    return statisticsReport(purchaseReceiptDetailReport(),
                            {"sp_cgjthhmx_frm", "采购进退换货明细表", "cggl_cgjthhmx", "04a6f3"}, kPurchaseStatistics,
                            purchaseStatisticsDetailSql, purchaseKinds());
}

ReportDecl purchaseStatisticsSummary()
{
    return statisticsReport(purchaseReceiptSummaryReport(),
                            {"sp_cgjthhhz_frm", "采购进退换货汇总表", "cggl_cgjthhhz", "04a6f4"}, kPurchaseStatistics,
                            purchaseStatisticsGroupedSql, purchaseKinds());
}

/// A sales statistics report under the shipment dialog, its boxes named as
/// these dialogs name them: 客户单号% Edit77, 多仓库 SpeedButton81.
ReportDecl salesStatisticsReport(const ReportDecl &shipments, const Names &n,
                                 const std::function<QString(const QString &)> &statement)
{
    ReportDecl d = statisticsReport(shipments, n, kSalesStatistics, statement, salesKinds());
    for (DocQueryRow &row : d.queryRows) {
        if (row.name == QLatin1String("Edit67"))
            row.name = QStringLiteral("Edit77");
        else if (row.name == QLatin1String("ComboBox120"))
            row.pickerName = QStringLiteral("SpeedButton81");
    }
    // the handler's boxes before the customer's; their fourth row: the
    // warehouse list, 客户单号%, 源单单号% and 结帐方式; 审核, 作废 and 销售单据 below
    QStringList order = salesAnalysisTabOrder();
    const qsizetype customer = order.indexOf(QStringLiteral("Edit55"));
    order.move(order.indexOf(QStringLiteral("Edit57")), customer);
    order.move(order.indexOf(QStringLiteral("Edit58")), customer + 1);
    d.tabOrder = order << QStringLiteral("ComboBox51") << QStringLiteral("ComboBox52") << QStringLiteral("ComboBox78");
    return d;
}

ReportDecl salesStatisticsDetail()
{
    ReportDecl d = salesStatisticsReport(shipmentDetailReport(),
                                         {"sp_xscthhmx_frm", "销售出退换货明细表", "xsgl_xscthhmx", "05a6f3"},
                                         salesStatisticsDetailSql);
    // the shipment's points and stored-value columns are not shown here
    const QStringList dropped{QStringLiteral("jfzfje"), QStringLiteral("hysyje"), QStringLiteral("czkh"),
                              QStringLiteral("xsch_y")};
    d.columns.removeIf([&dropped](const ReportColumn &c) { return dropped.contains(c.field); });
    // 客户单号 stands after the money columns here, not after 总额
    const auto number = std::find_if(d.columns.begin(), d.columns.end(),
                                     [](const ReportColumn &c) { return c.field == QLatin1String("wldwdh"); });
    const ReportColumn customerNumber = *number;
    d.columns.erase(number);
    const auto voucher = std::find_if(d.columns.begin(), d.columns.end(),
                                      [](const ReportColumn &c) { return c.field == QLatin1String("cwdh"); });
    d.columns.insert(voucher + 1, customerNumber);
    d.settingHidden.clear();
    d.formats = goodsLineDetailFormats(true);
    // the header's received money stands on each of its lines and is summed so
    d.formats.je += QStringLiteral(",cxyje");
    d.formats.sumJe += QStringLiteral(",cxyje");
    return d;
}

ReportDecl salesStatisticsSummary()
{
    return salesStatisticsReport(shipmentSummaryReport(),
                                 {"sp_xscthhhz_frm", "销售出退换货汇总表", "xsgl_xscthhhz", "05a6f4"},
                                 salesStatisticsGroupedSql);
}

} // namespace

QString purchaseStatisticsDetailSql(const QString &where)
{
    return goodsLineDetailSql(purchaseStatisticsTables(), where);
}

QString purchaseStatisticsGroupedSql(const QString &where)
{
    return statisticsGroupedSql(purchaseStatisticsTables(), where);
}

QString salesStatisticsDetailSql(const QString &where)
{
    return salesLineDetailSql(QStringLiteral("sl"), false, QStringLiteral("a.djbh, a.id"), where);
}

QString salesStatisticsGroupedSql(const QString &where)
{
    return statisticsGroupedSql(salesStatisticsTables(), where);
}

QList<ReportDecl> periodReports()
{
    const DocQueryRow receiptWarehouse = periodWarehouseRow(qv::purchase::receiptFamily());
    const DocQueryRow shipmentWarehouse = periodWarehouseRow(qv::sales::shipmentFamily());
    const ReportDecl purchaseSummary = purchaseStatisticsSummary(), salesSummary = salesStatisticsSummary();
    return periodPair(purchaseOrderSummaryReport(), {"sp_cgddrbb_frm", "采购订单日报表", "cggl_cgddrbb", "04a2f2"},
                      {"sp_cgddybb_frm", "采购订单月报表", "cggl_cgddybb", "04a2f3"}, "采购管理\\采购订单\\", "订单", {})
           + periodPair(purchaseReceiptSummaryReport(),
                        {"sp_cgjhrbb_frm", "采购进货日报表", "cggl_cgjhrbb", "04a3f2"},
                        {"sp_cgjhybb_frm", "采购进货月报表", "cggl_cgjhybb", "04a3f3"}, "采购管理\\采购进货\\", "进货",
                        {.prefix = "CJ", .warehouse = receiptWarehouse})
           + periodPair(purchaseSummary, {"sp_cgjthhrbb_frm", "采购进退换货日报表", "cggl_cgjthhrbb", "04a6f1"},
                        {"sp_cgjthhybb_frm", "采购进退换货月报表", "cggl_cgjthhybb", "04a6f2"}, kPurchaseStatistics,
                        "进货", {.warehouse = receiptWarehouse, .kinds = &purchaseKinds()})
           + QList<ReportDecl>{purchaseStatisticsDetail(), purchaseSummary}
           + periodPair(salesOrderSummaryReport(), {"sp_xsddrbb_frm", "销售订单日报表", "xsgl_xsddrbb", "05a2f2"},
                        {"sp_xsddybb_frm", "销售订单月报表", "xsgl_xsddybb", "05a2f3"}, "销售管理\\销售订单\\", "订单",
                        {})
           + periodPair(shipmentSummaryReport(), {"sp_xschrbb_frm", "销售出货日报表", "xsgl_xschrbb", "05a3f2"},
                        {"sp_xschybb_frm", "销售出货月报表", "xsgl_xschybb", "05a3f3"}, "销售管理\\销售出货\\", "出货",
                        {.prefix = "XC", .warehouse = shipmentWarehouse})
           + periodPair(salesSummary, {"sp_xscthhrbb_frm", "销售出退换货日报表", "xsgl_xscthhrbb", "05a6f1"},
                        {"sp_xscthhybb_frm", "销售出退换货月报表", "xsgl_xscthhybb", "05a6f2"}, kSalesStatistics,
                        "出货", {.warehouse = shipmentWarehouse, .kinds = &salesKinds()})
           + QList<ReportDecl>{salesStatisticsDetail(), salesSummary};
}

} // namespace qv::reports

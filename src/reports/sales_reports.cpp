#include "reports/sales_reports.h"

#include "reports/quotation_reports.h"
#include "reports/report_registry.h"
#include "sales/exchange_families.h"
#include "sales/quotation_kind.h"
#include "sales/return_families.h"
#include "sales/sales_families.h"
#include "sales/shipment_families.h"
#include "sales/xsch_tables.h"
#include "shell/cur_sz.h"

#include <algorithm>

namespace qv::reports {

using qv::docs::DocFamily;
using qv::docs::DocQueryRow;
using qv::sales::ShipmentTableWords;

namespace {

/// The detail select list of the orders and the shipment tables: the header's
/// columns with `own` (the family's own ones, each followed by a comma)
/// before the line's.
QString salesDetailSelect(const char *own)
{
    return QStringLiteral(
               "a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, b.wldwlh, a.dz, a.yb, a.dh, a.shouji, a.fkqx, a.zffs,"
               " a.zhmc, a.cxyje, a.cwdh, a.ze, a.shrxm, a.zfrxm, a.cz, a.lxr_xm, a.lxr_bm, a.lxr_lxdh, a.lxr_shouji,"
               " a.sfsh, a.sfzf, a.hsl, a.jzfs, a.bbmc, a.zrxm, a.kfyxm, a.gdyxm, a.ywyxm, a.bmmc, a.wldwdh, %1"
               " b.id, b.zk, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc, b.sl, b.dj, b.je, b.bz, b.yddh")
        .arg(QLatin1String(own));
}

GoodsLineTables orderLineTables()
{
    return {.header = QStringLiteral("sp_xsddb"), .lines = QStringLiteral("sp_xsddjlb"),
            .detailColumns = salesDetailSelect("a.sxdj,")};
}

/// `t` with what later documents executed of each line: the quantities of
/// `columns` as read (0 when empty), in the line's unit; with `remainder`
/// also what is left of the line, hssl = sl less the first of them (not
/// clamped: a line executed beyond its quantity leaves less than 0), and the
/// header's done flag sfone.
GoodsLineTables withExecuted(GoodsLineTables t, const QStringList &columns, bool remainder)
{
    for (const QString &column : columns)
        t.detailColumns += QStringLiteral(", coalesce(b.%1, 0) as %1").arg(column);
    if (remainder)
        t.detailColumns += QStringLiteral(", b.sl - coalesce(b.%1, 0) as hssl, a.sfone").arg(columns.first());
    return t;
}

/// The detail columns of an order or a shipment-table document: the dates
/// and (shipment tables) the warehouse worded as the family words them;
/// `money` the money settled on the document with what goes with it.
QList<ReportColumn> salesDetailColumns(const QString &date, const QString &warehouse, const QString &due,
                                       const QList<ReportColumn> &money)
{
    QList<ReportColumn> c{{"djbh", "单据编号", 100}, {"kdrq", date, 70}};
    if (!warehouse.isEmpty())
        c << ReportColumn{"ckmc", warehouse, 80};
    c << QList<ReportColumn>{
        {"spbh", "商品编号", 60},          {"spmc", "商品名称", 150},         {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80},        {"spdwmc", "单位", 60},            {"sl", "数量", 60},
        {"dj", "单价", 60},                {"zk", "折扣", 40},                {"je", "金额", 70},
        {"bbmc", "交易币别", 60},          {"hsl", "税率(%)", 60},            {"avgwqsdj", "本位币未去税|单价", 80},
        {"sumwqsje", "本位币未去税|金额", 80}, {"avgyqsdj", "本位币已去税|单价", 80},
        {"sumyqsje", "本位币已去税|金额", 80}, {"kcdwmc", "库存单位", 60},     {"sumsl", "转为库存数量", 80},
        {"jzfs", "结帐方式", 60},          {"sptxm", "条码", 100},            {"wldwlh", "客户料号", 80},
        {"wldwbh", "客户编号", 70},        {"wldwmc", "客户名称", 120},       {"ze", "总额", 70},
        {"wldwdh", "客户单号", 88},        {"fkqx", due, 70},
    };
    c << money;
    c << QList<ReportColumn>{
        {"dz", "地址", 120},               {"yb", "邮编", 60},                {"dh", "座机", 100},
        {"shouji", "手机", 100},           {"cz", "传真", 100},               {"zrxm", "业务员1", 60},
        {"kfyxm", "业务员2", 60},          {"gdyxm", "业务员3", 60},          {"ywyxm", "业务员4", 60},
        {"bmmc", "所属部门", 80},          {"lxr_xm", "联系人", 60},          {"lxr_bm", "联系人部门", 60},
        {"lxr_lxdh", "联系人座机", 100},   {"lxr_shouji", "联系人手机", 100}, {"jbrxm", "经办人", 60},
        {"sfsh", "审核", 40},              {"shrxm", "审核人", 50},           {"sfzf", "作废", 40},
        {"zfrxm", "作废人", 50},           {"yddh", "源单单号", 88},          {"bz", "备注", 150},
    };
    return c;
}

/// `columns` with `added` after the column of `field`.
QList<ReportColumn> columnsAfter(QList<ReportColumn> columns, const char *field, const QList<ReportColumn> &added)
{
    auto at = std::find_if(columns.begin(), columns.end(),
                           [field](const ReportColumn &c) { return c.field == QLatin1String(field); });
    Q_ASSERT(at != columns.end());
    const qsizetype i = at - columns.begin() + 1;
    for (qsizetype k = 0; k < added.size(); ++k)
        columns.insert(i + k, added.at(k));
    return columns;
}

/// A report of a sales family's documents: its names, the help folder of
/// `kind`, the base-currency titles losing "本位币" while currencies are off.
ReportDecl salesReport(const qv::DocKind &kind, const char *name, const char *caption, const char *action,
                       const char *node)
{
    ReportDecl d = namedReport(QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(action),
                               QStringLiteral("销售管理\\") + kind.name + QLatin1Char('\\'), QString::fromLatin1(node));
    d.currencyStripped = {QStringLiteral("avgwqsdj"), QStringLiteral("sumwqsje"), QStringLiteral("avgyqsdj"),
                          QStringLiteral("sumyqsje")};
    d.currencyStrip = 3; // "本位币"
    d.listsDropOnTyping = TypingDrop::all();
    return d;
}

/// Makes `d` a detail over the lines of `kind`'s documents: every attribute
/// from the line, the detail formats with the header's money `headerSums`
/// (",cxyje" …: it stands on each line of its document and is summed so),
/// rows blue and red by state, 折扣 by the kind's setting, 交易币别 and the
/// salesmen by their rules.
void salesDetail(ReportDecl &d, const qv::DocKind &kind, const char *headerSums)
{
    d.attributeMode = QStringLiteral("djmx");
    d.formats = goodsLineDetailFormats(true);
    d.formats.je += QLatin1String(headerSums);
    d.formats.sumJe += QLatin1String(headerSums);
    d.rowColours = RowColours::ApprovedVoid;
    d.discountSetting = kind.settingsPrefix + QStringLiteral("zk");
    d.currencyHidden = {QStringLiteral("bbmc")};
    d.staffColumns = true;
    d.attributeAlias = lineAttributeAlias;
}

/// Makes `d` the goods summary in base currency over `statement`.
void salesSummary(ReportDecl &d, std::function<QString(const QString &)> statement, QList<DocQueryRow> rows)
{
    baseCurrencySummary(d);
    d.columns = goodsSummaryColumns(baseCurrencySummaryAmounts());
    d.statement = std::move(statement);
    d.queryRows = std::move(rows);
}

/// The detail `detail` followed into what later documents executed of its
/// lines: its own names, `added` after the quantity (quantities formatted and
/// summed as such, sfone the done flag: 执行情况 on it, its rows green), the
/// rows of `tables`.
ReportDecl executionReport(const ReportDecl &detail, const char *name, const char *caption, const char *action,
                           const char *node, const QList<ReportColumn> &added, const GoodsLineTables &tables)
{
    ReportDecl d = changedReport(detail, {.name = QString::fromLatin1(name),
                                          .caption = QString::fromUtf8(caption),
                                          .action = QString::fromLatin1(action),
                                          .node = QString::fromLatin1(node)});
    d.columns = columnsAfter(d.columns, "sl", added);
    for (const ReportColumn &c : added) {
        if (c.field == QLatin1String("sfone")) {
            d.executionColumn = QStringLiteral("a.sfone");
            d.colourRules << RowColourRule{QStringLiteral("sfone"), QStringLiteral("Y"), Qt::green};
            continue;
        }
        d.formats.sl += QLatin1Char(',') + c.field;
        d.formats.sumSl += QLatin1Char(',') + c.field;
    }
    d.statement = [tables](const QString &where) { return goodsLineDetailSql(tables, where); };
    return d;
}

/// The order and shipment-table dialogs' rows of four after the goods boxes:
/// 单据编号 and 交易币别 beside 商品规格% and 条码%, the customer and handler
/// boxes, 客户单号% with 结帐方式, 审核 and 作废, then 源单单号% (and the
/// warehouse list beside it).
QStringList salesDialogTabOrder(bool warehouse)
{
    QStringList order{QStringLiteral("Edit61"), QStringLiteral("ComboBox93"), QStringLiteral("Edit55"),
                      QStringLiteral("Edit56"), QStringLiteral("Edit57"),     QStringLiteral("Edit58"),
                      QStringLiteral("Edit67"), QStringLiteral("ComboBox92"), QStringLiteral("ComboBox51"),
                      QStringLiteral("ComboBox52"), QStringLiteral("Edit33")};
    if (warehouse)
        order << QStringLiteral("ComboBox120");
    return order;
}

/// The boxes of the order dialogs; the goods boxes but 商品编号 test `goods`
/// ("b." the line, "hh." the goods master).
QList<DocQueryRow> orderQueryRows(const QString &goods)
{
    return documentReportRows(goodsReportRows(goods, QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8")),
                              {.partner = QStringLiteral("客户"),
                               .partnerNumber = QStringLiteral("Edit67"),
                               .date = QStringLiteral("订单日期"),
                               .due = QStringLiteral("出货期限")});
}

/// The boxes of the dialogs over `family`'s documents in the shipment
/// tables, worded by `words`; its warehouse list is the family list's.
QList<DocQueryRow> shipmentTableQueryRows(const DocFamily &family, const ShipmentTableWords &words,
                                          const QString &goods)
{
    DocQueryRow warehouse = headerListRow(family, "ComboBox120");
    warehouse.pickerName = QStringLiteral("SpeedButton5");
    warehouse.labelName = QStringLiteral("Label120");
    return documentReportRows(goodsReportRows(goods, QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8")),
                              {.partner = QStringLiteral("客户"),
                               .partnerNumber = QStringLiteral("Edit67"),
                               .warehouse = warehouse,
                               .date = QString::fromUtf8(words.date),
                               .due = QString::fromUtf8(words.due)});
}

/// A report over `family`'s documents in the shipment tables: its documents
/// alone (a return or an exchange never reaches a shipment report, whatever
/// number is typed).
ReportDecl shipmentTableReport(const DocFamily &family, const char *name, const char *caption, const char *action,
                               const char *node)
{
    ReportDecl d = salesReport(family.kind, name, caption, action, node);
    d.fixedCondition = kindPrefixTest();
    d.fixedValues = {kindPrefixValue(family.kind.prefix)};
    return d;
}

/// The detail over `family`'s lines in the shipment tables, worded by `words`.
ReportDecl shipmentTableDetail(const DocFamily &family, const ShipmentTableWords &words, const char *name,
                               const char *caption, const char *action, const char *node)
{
    ReportDecl d = shipmentTableReport(family, name, caption, action, node);
    d.columns = salesDetailColumns(QString::fromUtf8(words.date), QString::fromUtf8(words.warehouse),
                                   QString::fromUtf8(words.due),
                                   {{"zffs", "支付方式", 60},
                                    {"zhmc", "帐户名称", 60},
                                    {"cxyje", words.money, 70},
                                    {"jfzfje", "积分支付金额", 80},
                                    {"cwdh", "收款单号", 88},
                                    {"hysyje", "客户余额", 70},
                                    {"czkh", "从客户余额扣除", 90},
                                    {"xsch_y", "允许透支交易", 80}});
    salesDetail(d, family.kind, ",cxyje,hysyje,jfzfje");
    // points may not pay for these documents: the points column goes
    d.settingHidden = {{QStringLiteral("jfzfje"), [] { return cur_sz.jf_kyyzf_xschb == QLatin1String("Y"); }}};
    d.statement = [](const QString &where) { return goodsLineDetailSql(shipmentLineTables(), where); };
    d.queryRows = shipmentTableQueryRows(family, words, QStringLiteral("b."));
    d.tabOrder = salesDialogTabOrder(true);
    return d;
}

/// The summary over `family`'s lines in the shipment tables, worded by `words`.
ReportDecl shipmentTableSummary(const DocFamily &family, const ShipmentTableWords &words, const char *name,
                                const char *caption, const char *action, const char *node)
{
    ReportDecl d = shipmentTableReport(family, name, caption, action, node);
    salesSummary(
        d, [](const QString &where) { return goodsLineSummarySql(shipmentLineTables(), where); },
        shipmentTableQueryRows(family, words, QStringLiteral("hh.")));
    d.tabOrder = salesDialogTabOrder(true);
    return d;
}

} // namespace

GoodsLineTables shipmentLineTables()
{
    return {.header = QStringLiteral("sp_xschb"), .lines = QStringLiteral("sp_xschjlb"),
            .detailColumns = salesDetailSelect("a.jfzfje, a.ckmc, a.hysyje, a.czkh, a.xsch_y,")};
}

ReportDecl salesOrderDetailReport()
{
    const qv::DocKind &kind = qv::sales::orderFamily().kind;
    ReportDecl d = salesReport(kind, "sp_xsddmx_frm", "销售订单明细表", "xsgl_xsddmx", "05a2f4");
    d.columns = salesDetailColumns(QStringLiteral("订单日期"), QString(), QStringLiteral("出货期限"),
                                   {{"sxdj", "所需订金", 70},
                                    {"zffs", "支付方式", 60},
                                    {"zhmc", "帐户名称", 60},
                                    {"cxyje", "预收款", 70},
                                    {"cwdh", "收款单号", 88}});
    salesDetail(d, kind, ",sxdj,cxyje");
    d.statement = [](const QString &where) { return goodsLineDetailSql(orderLineTables(), where); };
    d.queryRows = orderQueryRows(QStringLiteral("b."));
    d.tabOrder = salesDialogTabOrder(false);
    return d;
}

ReportDecl salesOrderSummaryReport()
{
    ReportDecl d =
        salesReport(qv::sales::orderFamily().kind, "sp_xsddhz_frm", "销售订单汇总表", "xsgl_xsddhz", "05a2f5");
    salesSummary(
        d, [](const QString &where) { return goodsLineSummarySql(orderLineTables(), where); },
        orderQueryRows(QStringLiteral("hh.")));
    d.tabOrder = salesDialogTabOrder(false);
    return d;
}

ReportDecl salesOrderExecutionReport()
{
    return executionReport(salesOrderDetailReport(), "sp_xsddzxmx_frm", "销售订单执行明细表", "xsgl_xsddzxmx",
                           "05a2f6", {{"chsl", "已出数量", 70}, {"hssl", "还剩数量", 70}, {"sfone", "已完成", 50}},
                           withExecuted(orderLineTables(), {QStringLiteral("chsl")}, true));
}

ReportDecl shipmentDetailReport()
{
    return shipmentTableDetail(qv::sales::shipmentFamily(), ShipmentTableWords::shipment(), "sp_xschmx_frm",
                               "销售出货明细表", "xsgl_xschmx", "05a3f4");
}

ReportDecl shipmentSummaryReport()
{
    return shipmentTableSummary(qv::sales::shipmentFamily(), ShipmentTableWords::shipment(), "sp_xschhz_frm",
                                "销售出货汇总表", "xsgl_xschhz", "05a3f5");
}

ReportDecl shipmentExecutionReport()
{
    return executionReport(shipmentDetailReport(), "sp_xschzxmx_frm", "销售出货执行明细表", "xsgl_xschzxmx",
                           "05a3f6", {{"thsl", "已退数量", 70}, {"hhsl", "已换数量", 70}},
                           withExecuted(shipmentLineTables(), {QStringLiteral("thsl"), QStringLiteral("hhsl")}, false));
}

ReportDecl salesReturnDetailReport()
{
    return shipmentTableDetail(qv::sales::returnFamily(), ShipmentTableWords::refunded(), "sp_xsthmx_frm",
                               "销售退货明细表", "xsgl_xsthmx", "05a4f2");
}

ReportDecl salesReturnSummaryReport()
{
    return shipmentTableSummary(qv::sales::returnFamily(), ShipmentTableWords::refunded(), "sp_xsthhz_frm",
                                "销售退货汇总表", "xsgl_xsthhz", "05a4f3");
}

ReportDecl salesExchangeDetailReport()
{
    return shipmentTableDetail(qv::sales::exchangeFamily(), ShipmentTableWords::exchanged(), "sp_xshhmx_frm",
                               "销售换货明细表", "xsgl_xshhmx", "05a5f2");
}

ReportDecl salesExchangeSummaryReport()
{
    return shipmentTableSummary(qv::sales::exchangeFamily(), ShipmentTableWords::exchanged(), "sp_xshhhz_frm",
                                "销售换货汇总表", "xsgl_xshhhz", "05a5f3");
}

ReportDecl quotationExecutionReport()
{
    ReportDecl d = executionReport(quotationDetailReport(), "sp_xsbjzxmx_frm", "销售报价执行明细表",
                                   "xsgl_xsbjzxmx", "05a1f4",
                                   {{"ddsl", "已订数量", 70}, {"hssl", "还剩数量", 70}, {"sfone", "已完成", 50}},
                                   withExecuted(quotationLineTables(), {QStringLiteral("ddsl")}, true));
    // a sales report's dialog, not the quotation reports'
    d.listsDropOnTyping = TypingDrop::all();
    // the execution dialog names its pickers as the other sales dialogs do
    d.queryRows =
        documentReportRows(goodsReportRows(QStringLiteral("b."), QStringLiteral("SpeedButton6"),
                                           QStringLiteral("SpeedButton8")),
                           {.partner = QStringLiteral("客户"), .sourceNumber = false, .date = QStringLiteral("报价日期")});
    // 单据编号 and 交易币别 beside 商品规格% and 条码%, the customer and handler
    // boxes, then 结帐方式 with 审核 and 作废
    d.tabOrder = {QStringLiteral("Edit61"), QStringLiteral("ComboBox93"), QStringLiteral("Edit55"),
                  QStringLiteral("Edit56"), QStringLiteral("Edit57"),     QStringLiteral("Edit58"),
                  QStringLiteral("ComboBox92")};
    return d;
}

QList<ReportDecl> salesReports()
{
    return {quotationExecutionReport(), salesOrderDetailReport(),  salesOrderSummaryReport(),
            salesOrderExecutionReport(), shipmentDetailReport(),    shipmentSummaryReport(),
            shipmentExecutionReport(),  salesReturnDetailReport(), salesReturnSummaryReport(),
            salesExchangeDetailReport(), salesExchangeSummaryReport()};
}

} // namespace qv::reports

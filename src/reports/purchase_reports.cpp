/*
 * Builds the declarations of the six reports over purchase receipts, returns and exchanges.
 * Nothing is queried here: each declaration carries a statement function that later turns a where
 * part into SQL. purchaseReport sets the names and currency titles, receiptReport adds the
 * document prefix, and purchaseLineDetail or purchaseLineSummary fills in what a detail or a
 * summary needs. The returns and exchanges are derived by answerReport from a finished receipt
 * declaration, so a change to the receipt detail or summary reaches them too.
 */
#include "reports/purchase_reports.h"

#include "documents/doc_standard_rows.h"
#include "purchase/purchase_columns.h"
#include "reports/goods_line_report.h"
#include "reports/report_registry.h"

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::purchase::ReceiptTableWords;

namespace {

// In the column list a is the header and b the line. The detail also shows avgwqsdj, sumwqsje,
// avgyqsdj, sumyqsje, kcdwmc and sumsl, which are not listed, so goodsLineDetailSql has to add
// them. A new column taken straight from either table must be named here as well as in the
// report's columns.
const GoodsLineTables kReceipts{
    .header = QStringLiteral("sp_cgjhb"),
    .lines = QStringLiteral("sp_cgjhjlb"),
    .detailColumns = QStringLiteral(
        "a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, b.wldwlh, a.dz, a.yb, a.dh, a.shouji, a.fkqx, a.zffs,"
        " a.zhmc, a.cxyje, a.cwdh, a.ze, a.shrxm, a.zfrxm, a.cz, a.lxr_xm, a.lxr_bm, a.lxr_lxdh, a.lxr_shouji,"
        " a.sfsh, a.sfzf, a.hsl, a.jzfs, a.bbmc, a.ckmc, a.wldwdh,"
        " b.id, b.zk, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc, b.sl, b.dj, b.je, b.bz, b.yddh"),
};

// detailSql and summarySql bind kReceipts, so that they fit the statement member, which is handed
// the where part alone.
QString detailSql(const QString &where) { return goodsLineDetailSql(kReceipts, where); }
QString summarySql(const QString &where) { return goodsLineSummarySql(kReceipts, where); }

} // namespace

// sl counts in the line's own unit spdwmc; the same quantity in stock units is sumsl, which stands
// beside kcdwmc in purchasePriceColumns.
QList<ReportColumn> purchaseGoodsColumns()
{
    return {{"spbh", "商品编号", 60}, {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
            {"spflmc", "分类名称", 80}, {"spdwmc", "单位", 60},      {"sl", "数量", 60}};
}

// stockUnitWidth is the one width a caller can choose; the receipt detail passes none and takes
// the default.
QList<ReportColumn> purchasePriceColumns(int stockUnitWidth)
{
    return {
        {"dj", "单价", 60},              {"zk", "折扣", 40},              {"je", "金额", 70},
        {"bbmc", "交易币别", 60},        {"hsl", "税率(%)", 60},          {"avgwqsdj", "本位币未去税|单价", 80},
        {"sumwqsje", "本位币未去税|金额", 80}, {"avgyqsdj", "本位币已去税|单价", 80},
        {"sumyqsje", "本位币已去税|金额", 80}, {"kcdwmc", "库存单位", stockUnitWidth},
        {"sumsl", "转为库存数量", 80},   {"jzfs", "结帐方式", 60},        {"sptxm", "条码", 100},
        {"wldwlh", "供应商料号", 100},   {"wldwbh", "供应商编号", 80},    {"wldwmc", "供应商名称", 100},
        {"ze", "总额", 70},
    };
}

// These fields come from the header, so they repeat on every line of one document.
QList<ReportColumn> purchaseContactColumns()
{
    return {
        {"dz", "地址", 120},          {"yb", "邮编", 60},              {"dh", "座机", 100},
        {"shouji", "手机", 100},      {"cz", "传真", 100},             {"lxr_xm", "联系人", 60},
        {"lxr_bm", "联系人部门", 60}, {"lxr_lxdh", "联系人座机", 100}, {"lxr_shouji", "联系人手机", 100},
        {"jbrxm", "经办人", 60},      {"sfsh", "审核", 40},            {"shrxm", "审核人", 50},
        {"sfzf", "作废", 40},         {"zfrxm", "作废人", 50},
    };
}

// goods is a table alias with its dot, such as "b.", for the goods boxes to test. The caller
// supplies its own rows and date rows, whereas receiptQueryRows fixes the warehouse and date boxes
// itself.
QList<DocQueryRow> purchaseQueryRows(const QString &goods, bool sourceNumber, const QList<DocQueryRow> &own,
                                     const QList<DocQueryRow> &dates)
{
    return documentReportRows(goodsReportRows(goods, QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8")),
                              {.partner = QStringLiteral("供应商"), .sourceNumber = sourceNumber, .more = own,
                               .dates = dates});
}

// The caption and help folder hold Chinese text and go through fromUtf8; the other names must stay
// plain Latin, as fromLatin1 would garble anything else.
ReportDecl purchaseReport(const char *name, const char *caption, const char *action, const char *helpFolder,
                          const char *node)
{
    ReportDecl d = namedReport(QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(action),
                               QString::fromUtf8(helpFolder), QString::fromLatin1(node));
    d.currencyStripped = {QStringLiteral("avgwqsdj"), QStringLiteral("sumwqsje"), QStringLiteral("avgyqsdj"),
                          QStringLiteral("sumyqsje")};
    // Cuts three characters, so 本位币未去税|单价 becomes 未去税|单价. Each field in currencyStripped needs a
    // title that starts with 本位币, or the cut would eat other text.
    d.currencyStrip = 3; // "本位币"
    d.rowSelectOnClick = true; // a click marks its whole row until the cursor moves
    return d;
}

// Assigns the formats outright, so a caller with extra fields to format must append them
// afterwards. Columns, statement and query rows are left to the caller.
void purchaseLineDetail(ReportDecl &d, const QString &discountSetting)
{
    d.attributeMode = QStringLiteral("djmx");
    d.formats = goodsLineDetailFormats(true);
    d.rowColours = RowColours::ApprovedVoid;
    d.discountSetting = discountSetting;
    d.currencyHidden = {QStringLiteral("bbmc")};
    d.attributeAlias = lineAttributeAlias;
}

// The columns, statement and query rows are assigned after baseCurrencySummary, so they stand
// whatever that call has set. The query rows may test only aliases that occur in the statement,
// such as hh. for the goods master.
void purchaseLineSummary(ReportDecl &d, const std::function<QString(const QString &)> &statement,
                         const QList<DocQueryRow> &queryRows)
{
    baseCurrencySummary(d);
    d.columns = goodsSummaryColumns(baseCurrencySummaryAmounts());
    d.statement = statement;
    d.queryRows = queryRows;
}

// The reference stays valid for the whole run, as kReceipts is a constant at namespace scope.
const GoodsLineTables &purchaseReceiptTables() { return kReceipts; }

namespace {

/// The boxes of both receipt dialogs in the window's order; the goods boxes
/// but 商品编号 test `goods` ("b." the copies on the line, "hh." the goods
/// master).
QList<DocQueryRow> receiptQueryRows(const QString &goods)
{
    // The general warehouse box is pointed at the warehouse name on the header, a.ckmc. The
    // captions come from ReceiptTableWords, the same source from which answerReport takes the
    // words for a return or an exchange.
    const ReceiptTableWords words = ReceiptTableWords::receipt();
    DocQueryRow warehouse = qv::docs::warehouseQueryRow(QString::fromUtf8(words.warehouse));
    warehouse.column = QStringLiteral("a.ckmc");
    warehouse.labelName = QStringLiteral("Label120");
    return documentReportRows(goodsReportRows(goods, QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8")),
                              {.partner = QStringLiteral("供应商"),
                               .partnerNumber = QStringLiteral("Edit77"),
                               .warehouse = warehouse,
                               .date = QString::fromUtf8(words.date),
                               .due = QString::fromUtf8(words.due)});
}

/// What both receipt reports share: names, the CJ documents alone, the
/// base-currency titles losing "本位币" while currencies are off.
ReportDecl receiptReport(const char *name, const char *caption, const char *action, const char *node)
{
    ReportDecl d = purchaseReport(name, caption, action, "采购管理\\采购进货\\", node);
    // The receipt tables hold receipts, returns and exchanges together, told apart by the start of
    // the document number. answerReport swaps the value CJ for CT or CH but leaves the condition
    // alone, so the condition must keep taking exactly one value.
    d.fixedCondition = kindPrefixTest();
    d.fixedValues = {kindPrefixValue(QStringLiteral("CJ"))};
    return d;
}

/// A return or exchange report: the receipt report `receipt` over the
/// documents numbered `prefix`, worded by `words`, its discount column on
/// `discount` (detail) and its own names.
ReportDecl answerReport(const ReportDecl &receipt, const char *name, const char *caption, const char *action,
                        const char *node, const char *helpFolder, const char *prefix, const ReceiptTableWords &words,
                        const char *discount)
{
    const QString date = QString::fromUtf8(words.date), warehouse = QString::fromUtf8(words.warehouse),
                  due = QString::fromUtf8(words.due);
    // What is not listed here stays as in the receipt: statement, columns, formats and query
    // fields. Titles are keyed by field name and captions by control name, so renaming a field or
    // box in the receipt report means renaming it here too. An empty discountSetting in the
    // receipt stays empty, whatever discount is passed.
    return changedReport(
        receipt, {.name = QString::fromLatin1(name),
                  .caption = QString::fromUtf8(caption),
                  .action = QString::fromLatin1(action),
                  .helpFolder = QString::fromUtf8(helpFolder),
                  .node = QString::fromLatin1(node),
                  .fixedValues = {kindPrefixValue(QString::fromLatin1(prefix))},
                  .titles = {{QStringLiteral("kdrq"), date},
                             {QStringLiteral("fkqx"), due},
                             {QStringLiteral("cxyje"), QString::fromUtf8(words.money)},
                             {QStringLiteral("ckmc"), warehouse}},
                  .captions = {{QStringLiteral("ComboBox120"), warehouse},
                               {QStringLiteral("DateTimePicker1"), date},
                               {QStringLiteral("DateTimePicker3"), due}},
                  .discountSetting = receipt.discountSetting.isEmpty() ? QString() : QString::fromLatin1(discount)});
}

} // namespace


ReportDecl purchaseReceiptDetailReport()
{
    const ReceiptTableWords words = ReceiptTableWords::receipt();
    ReportDecl d = receiptReport("sp_cgjhmx_frm", "采购进货明细表", "cggl_cgjhmx", "04a3f4");
    // The titles of kdrq, ckmc, fkqx and cxyje come from the receipt words; answerReport gives new
    // ones for exactly these four fields.
    d.columns = QList<ReportColumn>{{"djbh", "单据编号", 80}, {"kdrq", words.date, 70}, {"ckmc", words.warehouse, 80}}
                + purchaseGoodsColumns() + purchasePriceColumns()
                + QList<ReportColumn>{{"fkqx", words.due, 70},    {"zffs", "支付方式", 60},
                                      {"zhmc", "帐户名称", 60},   {"cxyje", words.money, 70},
                                      {"cwdh", "付款单号", 88},   {"wldwdh", "供应商单号", 88}}
                + purchaseContactColumns() + QList<ReportColumn>{{"yddh", "源单单号", 88}, {"bz", "备注", 150}};
    // Has to run before the two additions below, because it assigns d.formats afresh and would
    // wipe them.
    purchaseLineDetail(d, QStringLiteral("cgjhgl_zk"));
    // the header's paid amount stands on each of its lines and is summed so
    d.formats.je += QStringLiteral(",cxyje");
    // A receipt with 100 paid and three lines therefore adds 300 to this total.
    d.formats.sumJe += QStringLiteral(",cxyje");
    d.statement = detailSql;
    d.queryRows = receiptQueryRows(QStringLiteral("b."));
    return d;
}

// The goods boxes test the goods master here but the line's copies in the detail, so where master
// and line differ the same query can find different goods in the two reports.
ReportDecl purchaseReceiptSummaryReport()
{
    ReportDecl d = receiptReport("sp_cgjhhz_frm", "采购进货汇总表", "cggl_cgjhhz", "04a3f5");
    purchaseLineSummary(d, summarySql, receiptQueryRows(QStringLiteral("hh.")));
    return d;
}

// Keeps the receipt's cxyje formats and moves the discount column from the setting cgjhgl_zk to
// cgthgl_zk.
ReportDecl purchaseReturnDetailReport()
{
    return answerReport(purchaseReceiptDetailReport(), "sp_cgthmx_frm", "采购退货明细表", "cggl_cgthmx", "04a4f2",
                        "采购管理\\采购退货\\", "CT", ReceiptTableWords::returned(), "cgthgl_zk");
}

ReportDecl purchaseReturnSummaryReport()
{
    return answerReport(purchaseReceiptSummaryReport(), "sp_cgthhz_frm", "采购退货汇总表", "cggl_cgthhz", "04a4f3",
                        "采购管理\\采购退货\\", "CT", ReceiptTableWords::returned(), "cgthgl_zk");
}

ReportDecl purchaseExchangeDetailReport()
{
    return answerReport(purchaseReceiptDetailReport(), "sp_cghhmx_frm", "采购换货明细表", "cggl_cghhmx", "04a5f2",
                        "采购管理\\采购换货\\", "CH", ReceiptTableWords::exchanged(), "cghhgl_zk");
}

ReportDecl purchaseExchangeSummaryReport()
{
    return answerReport(purchaseReceiptSummaryReport(), "sp_cghhhz_frm", "采购换货汇总表", "cggl_cghhhz", "04a5f3",
                        "采购管理\\采购换货\\", "CH", ReceiptTableWords::exchanged(), "cghhgl_zk");
}

// Each call builds the declarations anew, so a caller may change its copies without touching
// another's.
QList<ReportDecl> purchaseReports()
{
    return {purchaseReceiptDetailReport(), purchaseReceiptSummaryReport(), purchaseReturnDetailReport(),
            purchaseReturnSummaryReport(),  purchaseExchangeDetailReport(), purchaseExchangeSummaryReport()};
}

} // namespace qv::reports

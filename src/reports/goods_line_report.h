#pragma once
// Reports over the goods lines of one document family: a detail with one row
// per line (the header's columns beside it) and a summary with one row per
// goods and grouping attribute values. Both read the header `a`, its lines
// `b`, the goods master `hh` and the goods' unit row `d` (the line's
// quantity in stock units: b.sl × sntwo / snone, factor 1 without a unit
// row); a family that keeps money in currencies also reads the rate `w` of
// the header's currency (rate 1 without a row) and its tax rate a.hsl.
//
// The statements are the `statement` of a ReportDecl; goodsReportRows are
// the goods boxes the report dialogs of these families share.
#include "documents/doc_family_descriptor.h"
#include "reports/report_window.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv::reports {

/// One of several line tables of a document (an assembly's OUT lines), with
/// the text its rows carry in GoodsLineTables::partColumn ("出库商品").
struct LinePart {
    QString table;
    QString tag;
};

struct GoodsLineTables {
    QString header; ///< "sp_sprkb"
    QString lines;  ///< "sp_sprkjlb"
    /// Detail select list: the header's and the lines' columns, with their
    /// aliases ("a.djbh, a.kdrq, …, b.id, b.spbh, …"); must carry b.id.
    QString detailColumns;
    /// Amounts in the header's currency with tax (sumwqsje the base-currency
    /// amount, sumyqsje net of a.hsl, with their averages avgwqsdj and
    /// avgyqsdj); false: the stored amounts as they are (sumwqsje = b.je, the
    /// summary's avgwqsdj per stock unit, the detail without averages).
    bool money = true;
    /// The detail's stock unit kcdwmc and quantity in stock units sumsl (the
    /// lines carry sl and spdwmc); false: neither, and no unit row `d`.
    bool stockUnits = true;
    /// Lines kept in several tables of the same columns (the OUT and IN
    /// lines of an assembly), each row tagged with its table's text in the
    /// column `partColumn`; empty: the lines are `lines` alone.
    ///  - detail: one half per table, every selected header in each (a
    ///    document without lines of a table still gives that table's row,
    ///    its goods columns empty), ordered by document, table in the order
    ///    given, line; conditions on "k.<partColumn>" keep the halves of
    ///    those tables (the tag belongs to the half, not to a line).
    ///  - summary: the tables' lines united as `b`, each carrying
    ///    `partLineColumns` and every attribute column, named in each table
    ///    (a column added to one table later shifts nothing);
    ///    "b.<partColumn>" tests the lines' table.
    QList<LinePart> parts{};
    QString partColumn{};
    QString partLineColumns = QStringLiteral("djbh, spbh, spdwmc, sl, je");
    /// The detail's order over its rows `a` (one line table); empty: by
    /// document and line ("a.djbh, a.id").
    QString detailOrder{};
    /// Where kinds that go opposite ways are added together: the factor of
    /// a line's figures by its document (purchaseSign(), salesSign()), taken
    /// into the detail's base-currency amounts and stock quantity and into
    /// goodsLineSummarySql's sums (the detail's own columns sign themselves
    /// in `detailColumns`). Empty: every figure as stored.
    QString sign{};
    /// The lines carry a column of every attribute, which the detail selects;
    /// false: only those the summaries group by (entered with the goods and
    /// kept per warehouse), and the detail selects those from the lines.
    bool everyAttribute = true;
};

/// The display formats of a goods-line detail report over the detail
/// statement's columns (quantities, prices in the document and in the base
/// currency, amounts, the unit factor; `discount`: the lines' 折扣 too).
ReportFormats goodsLineDetailFormats(bool discount);

/// The summary's columns: the goods, its stock unit and quantity, then
/// `amounts`, then the barcode.
QList<ReportColumn> goodsSummaryColumns(const QList<ReportColumn> &amounts);
/// The four base-currency price and amount columns of a summary, with and
/// without tax ("本位币未去税|单价" …).
QList<ReportColumn> baseCurrencySummaryAmounts();
/// Makes `d` a goods-line summary in base currency: grouped, the summary's
/// attribute columns, the formats and footers of its quantity, prices and
/// amounts, the column rules not applied again after 网格列, goods-entered
/// attributes tested on the goods master.
void baseCurrencySummary(ReportDecl &d);

/// One row per line, ordered by document number and line; the detail's
/// averages are per line unit (sl); every attribute from the line.
QString goodsLineDetailSql(const GoodsLineTables &t, const QString &where);
/// One row per goods and values of the attributes kept per warehouse (from
/// the lines) and entered with the goods (from the goods master); goods
/// columns from the goods master, averages per stock unit.
QString goodsLineSummarySql(const GoodsLineTables &t, const QString &where);

/// The summary's shape with other sums: one row per goods and values of the
/// attributes kept per warehouse (from the lines) and entered with the goods
/// (from the goods master), `sums` the select list of the aggregates
/// ("sum(coalesce(b.kcsl, 0)) as sumkcsl, …"), `outer` what is computed over
/// them (", (case … end) as avgwqsdj"; empty: nothing).
QString goodsLineSumsSql(const GoodsLineTables &t, const QString &sums, const QString &outer, const QString &where);

// Measures the reports of both sides compose into their select lists, over
// the header `a`, its lines `b` and the unit row `d` (the summaries' outer
// measures over their sums, alias `a`).
/// The sign of a purchase document's figures where receipts and what goes
/// back are added together: -1 for returns (CT) and exchanges (CH), else 1.
QString purchaseSign();
/// The sign of a sales document's figures: -1 for returns (XT), else 1.
QString salesSign();
/// How a line without an amount (b.je null, or no line under a header)
/// counts: as 0 in the reports that add lines up unsigned, as no amount in
/// the signed ones (returns negated), where a goods without amounts shows
/// none and ranks last, and a document without lines shows none.
enum class MissingAmount { Zero, None };
/// The documents of the header `a` of one kind, its two-letter number prefix
/// bound as ":%<slot>" by kindPrefixValue(): the number's first two letters
/// in upper case, an expression the shared header tables keep statistics on
/// (LIKE on a citext number has no estimate of a prefix's share). The same
/// documents as "a.djbh like 'XC%'" for the program's ASCII prefixes.
QString kindPrefixTest(int slot = 1);
QString kindPrefixValue(const QString &prefix);
/// A line's quantity in stock units (b.sl × sntwo / snone of its unit row
/// `d`, factor 1 without one) and its amount in base currency (b.je × the
/// rate of the header's currency `w`, rate 1 without one).
QString lineStockQuantity();
QString lineBaseAmount(MissingAmount missing = MissingAmount::Zero);
/// A shipment line's cost: its quantity in stock units times the line's cost
/// price per stock unit (cbj, built by the posting; none without it); summed
/// as sumcbje, where a line without cost adds nothing.
QString lineCost();
/// Over a summary's sumsl, sumcbje, sumwqsje and sumyqsje: the average cost
/// price avgcbj (0 without a quantity) and the margins of marginMeasures()
/// (", … as avgcbj, … as xsmlwqs, …").
QString costMeasures();
/// Over sumcbje, sumwqsje and sumyqsje: the gross margins with and without
/// tax, xsmlwqs and xsmlyqs, a missing figure counting 0.
QString marginMeasures();
/// A line's base-currency amount (lineBaseAmount) net of the header's tax
/// rate a.hsl.
QString netAmount(MissingAmount missing = MissingAmount::Zero);
/// The statements' tables: " from <header> as a left join <lines> as b …"
/// with the goods master hh, and the rate w and unit row d as `t` keeps them.
QString goodsLineFromSql(const GoodsLineTables &t);

/// The alias of an attribute row's column in a detail: every attribute on
/// the line ("b.").
QString lineAttributeAlias(const QString &sjlrfs);
/// In a summary: goods-entered attributes on the goods master ("hh."), the
/// others on the line ("b.").
QString summaryAttributeAlias(const QString &sjlrfs);

/// The box of the family's list dialog named `name` (its value list and
/// chooser), testing the header's column (a.<column>).
qv::docs::DocQueryRow headerListRow(const qv::docs::DocFamily &family, const char *name);
/// The same from a list dialog's configuration (a family not registered yet).
qv::docs::DocQueryRow headerListRow(const qv::docs::DocQueryConfig &query, const char *name);

/// The goods boxes of a report dialog, as they stand in its first rows of
/// four (and so in tab order): 商品编号, 商品名称%, 分类名称, 单位, then
/// 商品规格%, 条码%. 商品编号 tests the line's spbh, the others `goods` ("b."
/// the copies on the line, "hh." the goods master); the pickers' button
/// names as the window names them.
QList<qv::docs::DocQueryRow> goodsReportRows(const QString &goods, const QString &goodsPicker,
                                             const QString &categoryPicker);

/// The boxes of a document report's dialog after its goods boxes, as the
/// dialogs of the purchase and sales documents share them.
struct DocumentReportBoxes {
    /// "客户" or "供应商": 编号 Edit55 (its picker `partnerPicker`) and
    /// 名称% Edit56 on the header's wldwbh and wldwmc.
    QString partner;
    QString partnerPicker = QStringLiteral("SpeedButton3");
    /// The picker of 经办人编号 Edit57 (经办人姓名 Edit58 beside it).
    QString staffPicker = QStringLiteral("SpeedButton4");
    /// 源单单号% Edit33 on the line's yddh.
    bool sourceNumber = true;
    /// The box of partner + "单号%" on the header's wldwdh ("Edit67"); empty: none.
    QString partnerNumber{};
    /// The warehouse list on the header (after the partner's number); unset: none.
    std::optional<qv::docs::DocQueryRow> warehouse{};
    /// Further boxes after the warehouse, in the dialog's order.
    QList<qv::docs::DocQueryRow> more{};
    /// The date ranges, when the dialog has its own (then `date` and `due`
    /// are not read).
    QList<qv::docs::DocQueryRow> dates{};
    /// DateTimePicker1 到 DateTimePicker2 on a.kdrq (label Label10), ticked at
    /// the first showing.
    QString date{};
    /// DateTimePicker3 到 DateTimePicker4 on a.fkqx (label Label19), unticked
    /// at the first showing; empty: none.
    QString due{};
};
/// `goods`, then 单据编号 Edit61, the partner, the handler, 源单单号%,
/// 结帐方式 ComboBox92, 交易币别 ComboBox93, 审核, 作废, the partner's
/// number, the warehouse, the dates and the attribute rows: the order in
/// which 确定 reads them.
QList<qv::docs::DocQueryRow> documentReportRows(const QList<qv::docs::DocQueryRow> &goods,
                                                const DocumentReportBoxes &boxes);

} // namespace qv::reports

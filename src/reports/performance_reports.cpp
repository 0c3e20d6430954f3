/*
 * Declares the sales performance reports by salesman and department and the sales analyses by
 * goods and customer, read from the shipment tables sp_xschb and sp_xschjlb. salesReport() fills
 * in what they share; performanceDetail(), performanceSummary(), profitDetail() or the report
 * function itself then adds columns, formats and a statement lambda. That lambda receives the
 * where text and calls salesLineDetailSql(), salesGroupedSql() or goodsLineSumsSql(). Quantities
 * and amounts are signed line by line before they are summed, so returns lower the totals. The
 * field names of the columns must match the aliases these statements produce.
 */
#include "reports/performance_reports.h"

#include "documents/doc_standard_rows.h"
#include "login/login_state.h"

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;
using qv::docs::QueryPicker;
using qv::login::tssx_fragment;

namespace {

// The sign member stays empty: goodsLineFromSql() and goodsLineSumsSql() do not read it, and
// sign() below signs the figures instead. money and stockUnits keep their default true, which
// brings in the joins w and d that the amount and quantity expressions name.
const GoodsLineTables kShipmentLines{
    .header = QStringLiteral("sp_xschb"),
    .lines = QStringLiteral("sp_xschjlb"),
};

/// A line's figures signed by its document's kind (a return's count negative).
QString sign(const QString &figure) { return salesSign() + QStringLiteral(" * ") + figure; }

/// The line detail's columns: the header's and the line's, the quantity,
/// amount and total signed.
QString detailColumns()
{
    // sl is signed because salesLineDetailSql() may divide the signed amounts by it: a return of 4
    // for 200 gives -200 / -4 = 50, a positive price like b.dj. b.id must stay in the list, as the
    // details sort by it.
    return QStringLiteral(
               "a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, b.wldwlh, a.dz, a.yb, a.dh, a.shouji, a.fkqx, a.zffs,"
               " a.zhmc, a.cxyje, a.cwdh, a.shrxm, a.zfrxm, a.cz, a.lxr_xm, a.lxr_bm, a.lxr_lxdh, a.lxr_shouji,"
               " a.sfsh, a.sfzf, a.hsl, a.jzfs, a.bbmc, a.ckmc, a.wldwdh, a.zrxm, a.kfyxm, a.gdyxm, a.ywyxm, a.bmmc,"
               " b.id, b.zk, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc, b.dj, b.bz, b.yddh,"
               " %1 as ze, %2 as sl, %3 as je")
        .arg(sign(QStringLiteral("a.ze")), sign(QStringLiteral("b.sl")), sign(QStringLiteral("b.je")));
}

/// The sums of a grouped statement (SalesSum flags), signed.
QString salesSums(int sums)
{
    // At least one flag must be set, because the statements write a comma before this list.
    // SalesAmounts | SalesCost gives sumcbje, sumwqsje, sumyqsje.
    QStringList out;
    if (sums & SalesQuantity)
        out << QStringLiteral("sum(%1) as sumsl").arg(sign(lineStockQuantity()));
    if (sums & SalesCost)
        out << QStringLiteral("sum(%1) as sumcbje").arg(sign(lineCost()));
    // With None the sum stays null when no line of the group has an amount; averages and margins
    // then count it as 0, while the sum itself is shown empty.
    if (sums & SalesAmounts)
        out << QStringLiteral("sum(%1) as sumwqsje, sum(%2) as sumyqsje")
                   .arg(sign(lineBaseAmount(MissingAmount::None)), sign(netAmount(MissingAmount::None)));
    return out.join(QStringLiteral(", "));
}

/// The names of the sums of salesSums(sums) over the alias `alias`, in its order.
QString salesSumNames(int sums, const QString &alias)
{
    // Has to name what salesSums() produces for the same flags. A sum added only there would be
    // lost in the outer select, and one added only here would be an unknown column.
    QStringList out;
    if (sums & SalesQuantity)
        out << alias + QStringLiteral(".sumsl");
    if (sums & SalesCost)
        out << alias + QStringLiteral(".sumcbje");
    if (sums & SalesAmounts)
        out << alias + QStringLiteral(".sumwqsje") << alias + QStringLiteral(".sumyqsje");
    return out.join(QStringLiteral(", "));
}

/// The average prices over `divisor` of the alias a: 0 without a quantity.
QString averages(const QString &divisor)
{
    // The divisor stands in the text four times and one arg() replaces them all. It must be a
    // column of the inner select: "sl" gives prices per line unit, "sumsl" per stock unit, so 2
    // cartons of 12 for 240 come to 120 or to 10.
    return QStringLiteral(", (case when coalesce(a.%1, 0) = 0 then 0 else coalesce(a.sumwqsje, 0) / a.%1 end)"
                          " as avgwqsdj,"
                          " (case when coalesce(a.%1, 0) = 0 then 0 else coalesce(a.sumyqsje, 0) / a.%1 end)"
                          " as avgyqsdj")
        .arg(divisor);
}

/// What is computed over the sums of `sums`.
QString outerMeasures(int sums)
{
    QString out;
    // A measure is added only when the sums it reads were asked for; otherwise it would name an
    // unknown column.
    if ((sums & SalesQuantity) && (sums & SalesAmounts))
        out += averages(QStringLiteral("sumsl"));
    // costMeasures() includes the margins and needs sumsl for the average cost, so without a
    // quantity the margins are taken alone. SalesAmounts by itself adds nothing to the sums.
    if ((sums & SalesAmounts) && (sums & SalesCost))
        out += (sums & SalesQuantity) ? costMeasures() : marginMeasures();
    return out;
}

// --- columns ---------------------------------------------------------------------------------

/// Every column of the line details, by field.
const QList<ReportColumn> &lineColumns()
{
    // Titles and widths of the line details are kept once, built on first use. Changing an entry
    // changes each detail that names the field, except for the two titles performanceDetail() sets
    // on its copy.
    static const QList<ReportColumn> columns{
        {"spbh", "商品编号", 60},        {"spmc", "商品名称", 150},          {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80},      {"kcdwmc", "库存单位", 80},         {"sumsl", "转为库存数量", 80},
        {"cbj", "本位币|成本价", 70},    {"sumcbje", "本位币|成本额", 70},   {"avgwqsdj", "本位币未去税|单价", 80},
        {"sumwqsje", "本位币未去税|销售额", 80}, {"xsmlwqs", "本位币未去税|销售利润", 70},
        {"avgyqsdj", "本位币已去税|单价", 80}, {"sumyqsje", "本位币已去税|销售额", 80},
        {"xsmlyqs", "本位币已去税|销售利润", 70}, {"spdwmc", "单位", 60},    {"sl", "数量", 60},
        {"dj", "单价", 60},              {"zk", "折扣", 40},                 {"je", "金额", 70},
        {"bbmc", "交易币别", 60},        {"hsl", "税率(%)", 60},             {"djbh", "单据编号", 80},
        {"kdrq", "出货日期", 70},        {"ckmc", "出库仓库", 80},           {"jzfs", "结帐方式", 60},
        {"sptxm", "条码", 100},          {"wldwlh", "客户料号", 100},        {"wldwbh", "客户编号", 80},
        {"wldwmc", "客户名称", 100},     {"ze", "总额", 70},                 {"fkqx", "收款期限", 70},
        {"zffs", "支付方式", 60},        {"zhmc", "帐户名称", 60},           {"cxyje", "收款金额", 70},
        {"cwdh", "收款单号", 88},        {"wldwdh", "客户单号", 88},         {"dz", "地址", 120},
        {"yb", "邮编", 60},              {"dh", "座机", 100},                {"shouji", "手机", 100},
        {"cz", "传真", 100},             {"zrxm", "业务员1", 60},            {"kfyxm", "业务员2", 60},
        {"gdyxm", "业务员3", 60},        {"ywyxm", "业务员4", 60},           {"bmmc", "所属部门", 60},
        {"lxr_xm", "联系人", 60},        {"lxr_bm", "联系人部门", 60},       {"lxr_lxdh", "联系人座机", 100},
        {"lxr_shouji", "联系人手机", 100}, {"jbrxm", "经办人", 60},          {"sfsh", "审核", 40},
        {"shrxm", "审核人", 50},         {"sfzf", "作废", 40},               {"zfrxm", "作废人", 50},
        {"yddh", "源单单号", 88},        {"bz", "备注", 150},
    };
    return columns;
}

/// The columns named in `fields` (space-separated), in that order.
QList<ReportColumn> columnsOf(const char *fields)
{
    // The outer loop runs over the names, so they set the column order. A name that is not in the
    // table gives no column and no message.
    QList<ReportColumn> out;
    for (const QString &f : QString::fromLatin1(fields).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        for (const ReportColumn &c : lineColumns())
            if (c.field == f)
                out << c;
    return out;
}

// the columns of the header and the line between the goods and the staff,
// in the goods and customer details' order
constexpr const char *kCustomerTail =
    " ze fkqx zffs zhmc cxyje cwdh wldwdh dz yb dh shouji cz zrxm kfyxm gdyxm ywyxm bmmc lxr_xm lxr_bm"
    " lxr_lxdh lxr_shouji jbrxm sfsh shrxm sfzf zfrxm yddh bz";
// Starts with a space, like the tail above, because it is joined directly to the names before it;
// otherwise "spflmc" and "kcdwmc" would run together into one unknown name.
constexpr const char *kProfitColumns =
    " kcdwmc sumsl cbj sumcbje avgwqsdj sumwqsje xsmlwqs avgyqsdj sumyqsje xsmlyqs spdwmc sl dj zk je bbmc hsl";

// --- dialogs ---------------------------------------------------------------------------------

/// The boxes of the sales analyses' dialogs in the order 确定 reads them:
/// the goods boxes (on `goods`: "b." the line's copies, "hh." the goods
/// master), the document, customer, handler, source, settlement, currency
/// and customer's number, 所属部门 where `department`, the warehouse list,
/// 出货日期 (ticked) and 收款期限 (unticked), the attribute rows.
QList<DocQueryRow> salesQueryRows(const QString &goods, bool department)
{
    // goodsLineFromSql() joins both b and hh, so either alias works in the line details and in the
    // grouped statements.
    QList<DocQueryRow> rows = goodsReportRows(goods, QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8"));
    rows << DocQueryRow{.name = "Edit61", .caption = "单据编号", .column = "a.djbh", .upperCase = true}
         << DocQueryRow{.name = "Edit55", .caption = "客户编号", .column = "a.wldwbh", .picker = QueryPicker::Partner,
                        .pickerName = "SpeedButton3"}
         << DocQueryRow{.name = "Edit56", .caption = "客户名称%", .column = "a.wldwmc", .match = QueryMatch::Contains}
         << staffReportRows()
         << DocQueryRow{.name = "Edit33", .caption = "源单单号%", .column = "b.yddh", .match = QueryMatch::Contains}
         << DocQueryRow{.name = "ComboBox92", .caption = "结帐方式", .column = "a.jzfs",
                        .listSql = "select jzfs from sp_jzfsb order by jzfs"}
         << DocQueryRow{.name = "ComboBox93", .caption = "交易币别", .column = "a.bbmc",
                        .listSql = "select bbmc from sp_bbyhlb order by bbmc", .currency = true,
                        .labelName = "Label93"}
         << DocQueryRow{.name = "Edit77", .caption = "客户单号%", .column = "a.wldwdh", .match = QueryMatch::Contains};
    // Tests the department number by prefix, so choosing 01 also takes in a department numbered
    // 0102. The box is read-only and filled through its picker.
    if (department)
        rows << DocQueryRow{.name = "Edit25", .caption = "所属部门", .column = "a.bmbh", .match = QueryMatch::Prefix,
                            .picker = QueryPicker::Department, .pickerName = "SpeedButton17", .readOnly = true};
    // The shared warehouse row is pointed at the header's ckmc, the same column the details show.
    DocQueryRow warehouse = qv::docs::warehouseQueryRow(QStringLiteral("出库仓库"));
    warehouse.column = QStringLiteral("a.ckmc");
    warehouse.labelName = QStringLiteral("Label120");
    DocQueryRow dates = dateReportRow(QStringLiteral("出货日期"));
    dates.labelName = QStringLiteral("Label10");
    DocQueryRow due = dateReportRow(QStringLiteral("收款期限"), QStringLiteral("a.fkqx"),
                                    QStringLiteral("DateTimePicker3"), QStringLiteral("DateTimePicker4"));
    due.labelName = QStringLiteral("Label19");
    due.ticked = false;
    return rows << warehouse << dates << due << attributeReportRow();
}

/// What the eight share: names, the approved and not void documents of the
/// three kinds, the dialog's boxes and the document kinds; the salesman
/// reports' staff-role group.
ReportDecl salesReport(const char *name, const char *caption, const char *action, const char *folder,
                       const char *node, const QString &goods, bool department, bool staff)
{
    // caption and folder hold Chinese text and are read as UTF-8; the other names are plain ASCII,
    // for which Latin-1 is enough.
    ReportDecl d = namedReport(QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(action),
                               QString::fromUtf8(folder), QString::fromLatin1(node));
    // Written for the header alias a, which each of the statement builders used here provides.
    d.fixedCondition = QStringLiteral("a.sfsh = 'Y' and a.sfzf = 'N'");
    d.listsDropOnTyping = TypingDrop::all();
    d.queryRows = salesQueryRows(goods, department);
    // the model dialog's rows of four; after 结帐方式 the salesman boxes (the
    // department box in the department dialogs) and 销售单据, then the dates
    d.tabOrder = salesAnalysisTabOrder();
    // Edit25 exists only when salesQueryRows() was given the same flag, so its tab stop depends on
    // it too.
    if (department)
        d.tabOrder << QStringLiteral("Edit25");
    // The staff-role box takes two tab stops, Edit2 and Edit3. They are added before ComboBox78 so
    // that the kind box ends this list.
    if (staff) {
        d.boxes << staffRoleBox();
        d.tabOrder << QStringLiteral("Edit2") << QStringLiteral("Edit3");
    }
    d.boxes << kindBox(salesKinds());
    d.tabOrder << QStringLiteral("ComboBox78");
    return d;
}

constexpr const char *kPerformance = "销售管理\\销售业绩分析\\";
constexpr const char *kAnalysis = "销售管理\\销售分析\\";

/// A performance detail: the columns in `fields`, ordered by `order`.
ReportDecl performanceDetail(ReportDecl d, const char *fields, const char *order)
{
    d.columns = columnsOf(fields);
    // d.columns holds copies, so the new titles stay in this report and the profit details keep
    // 销售额.
    for (ReportColumn &c : d.columns) {
        if (c.field == QLatin1String("sumwqsje"))
            c.title = QStringLiteral("本位币未去税|金额");
        else if (c.field == QLatin1String("sumyqsje"))
            c.title = QStringLiteral("本位币已去税|金额");
    }
    d.attributeMode = QStringLiteral("djmx");
    d.formats = goodsLineDetailFormats(true);
    // the header's received money stands on each of its lines and is summed so
    d.formats.je += QStringLiteral(",cxyje");
    d.formats.sumJe += QStringLiteral(",cxyje");
    d.discountSetting = QStringLiteral("xschgl_zk");
    d.currencyHidden = {QStringLiteral("bbmc")};
    // Works from the titles in d.columns, so the columns have to be set before this call.
    stripCurrencyTitles(d);
    d.attributeAlias = lineAttributeAlias;
    // The order is captured by value as a QString because the lambda is run after this function
    // has returned. "sl" makes the averages prices per line unit, comparable with dj, and false
    // leaves out cost and margins.
    d.statement = [order = QString::fromLatin1(order)](const QString &where) {
        return salesLineDetailSql(QStringLiteral("sl"), false, order, where);
    };
    return d;
}

/// A performance summary: one row per `keys`, the two sales amounts.
ReportDecl performanceSummary(ReportDecl d, const QList<ReportColumn> &keys)
{
    fiveCodeReport(d);
    d.columns = keys + QList<ReportColumn>{{"sumwqsje", "本位币未去税|销售额", 80}, {"sumyqsje", "本位币已去税|销售额", 80}};
    d.formats = {.je = "sumwqsje,sumyqsje", .sumJe = "sumwqsje,sumyqsje"};
    stripCurrencyTitles(d);
    d.attributeAlias = summaryAttributeAlias;
    // Each key becomes a.<field>, which names the header inside the grouped select and the
    // finished rows in the outer order; this works because the fields are named like the header's
    // columns. zrxm and kfyxm give "a.zrxm, a.kfyxm".
    QStringList fields, order;
    for (const ReportColumn &c : keys) {
        fields << QStringLiteral("a.") + c.field;
        // the row of documents without a salesman or department comes first
        order << QStringLiteral("a.") + c.field + QStringLiteral(" nulls first");
    }
    const QString list = fields.join(QStringLiteral(", "));
    // group is left empty, so the statement groups by the same list it selects. With SalesAmounts
    // alone there is no quantity, cost or average.
    d.statement = [list, order = order.join(QStringLiteral(", "))](const QString &where) {
        return salesGroupedSql({.keys = list, .sums = SalesAmounts, .order = order}, where);
    };
    return d;
}

/// A goods or customer line detail with cost and profit: the columns in
/// `fields`, ordered by `head`, the warehouse-distinguished attributes and
/// `tail`.
ReportDecl profitDetail(ReportDecl d, const QString &fields, const char *head, const char *tail)
{
    // The temporary byte array lives until the end of this statement, long enough because
    // columnsOf() copies what it reads.
    d.columns = columnsOf(fields.toLatin1().constData());
    d.attributeMode = QStringLiteral("djmx");
    d.formats = goodsLineDetailFormats(true);
    // Appends to lists that goodsLineDetailFormats() has already filled, hence the leading commas;
    // assigning would drop the formats of the other fields.
    d.formats.dj += QStringLiteral(",cbj");
    d.formats.groupDj += QStringLiteral(",cbj");
    d.formats.je += QStringLiteral(",cxyje,xsmlyqs,xsmlwqs,sumcbje");
    d.formats.sumJe += QStringLiteral(",cxyje,xsmlyqs,xsmlwqs,sumcbje");
    d.rowColours = RowColours::ApprovedVoid;
    d.discountSetting = QStringLiteral("xschgl_zk");
    d.currencyHidden = {QStringLiteral("bbmc")};
    stripCurrencyTitles(d);
    d.staffColumns = true;
    d.attributeAlias = lineAttributeAlias;
    // The attribute part of the order is looked up each time a statement is built, as the select
    // list does, so both follow the same attributes. The fragment brings its own leading comma and
    // tail starts with one, so the list stays correct even when the fragment is empty. "sumsl"
    // makes the averages comparable with the cost price per stock unit.
    d.statement = [head = QString::fromLatin1(head), tail = QString::fromLatin1(tail)](const QString &where) {
        return salesLineDetailSql(QStringLiteral("sumsl"), true,
                                  head + tssx_fragment(qv::login::WarehouseGroup, QStringLiteral("a")) + tail, where);
    };
    return d;
}

} // namespace

QString salesLineDetailSql(const QString &divisor, bool cost, const QString &order, const QString &where)
{
    // cbj stays unsigned as a price, while sumcbje is signed like the other figures. The margins
    // in the outer select read sumcbje and are therefore added under the same flag.
    const QString costColumns =
        cost ? QStringLiteral(", b.cbj, %1 as sumcbje").arg(sign(lineCost())) : QString();
    // Filled in two steps: the first arg() call takes %1 to %9, the second %10 and %11. The second
    // call fills the lowest markers it finds, so none of the first nine texts may contain a %
    // followed by a digit; the 'XT%' of the sign is followed by a quote and does no harm. `where`
    // goes in with the last call, so a marker of its own stays untouched.
    return QStringLiteral("select a.*%1%2 from (select %3, %4 as sumwqsje, %5 as sumyqsje, hh.spdwmc as kcdwmc,"
                          " %6 as sumsl%7%8%9%10) as a order by %11")
        .arg(averages(divisor), cost ? marginMeasures() : QString(), detailColumns(),
             sign(lineBaseAmount(MissingAmount::None)), sign(netAmount(MissingAmount::None)), sign(lineStockQuantity()),
             costColumns, tssx_fragment(qv::login::AllSelect, QStringLiteral("b")), goodsLineFromSql(kShipmentLines))
        .arg(where, order);
}

QString salesGroupedSql(const SalesGrouping &g, const QString &where)
{
    // An empty group means grouping by the selected keys themselves. A key written with "as" in
    // the select list needs its own group text, since an alias definition cannot stand in group
    // by.
    QString grouped = QStringLiteral("select %1, %2%3%4%5 group by %6")
                          .arg(g.keys, salesSums(g.sums), goodsLineFromSql(kShipmentLines), g.joins, where,
                               g.group.isEmpty() ? g.keys : g.group);
    // The descriptive columns are joined to the finished groups, so they need not be grouped by.
    // section() keeps what follows the last dot and turns "a.wldwbh" into "wldwbh"; of several
    // keys only the last would be left, so this form takes a single key.
    if (!g.masterColumns.isEmpty())
        grouped = QStringLiteral("select g.%1, %2, %3 from (%4) as g%5")
                      .arg(g.keys.section(QLatin1Char('.'), -1), g.masterColumns,
                           salesSumNames(g.sums, QStringLiteral("g")), grouped, g.masterJoin);
    // Out here a means the finished rows and no longer the header, so the a. columns in the order
    // must be among those the grouped select returns.
    return QStringLiteral("select a.*%1 from (%2) as a order by %3").arg(outerMeasures(g.sums), grouped, g.order);
}

// The common start of the order; salesReport() appends the department box or the salesman boxes,
// then the kind box. The entries must match the names of the dialog's boxes.
QStringList salesAnalysisTabOrder()
{
    return {QStringLiteral("Edit61"),      QStringLiteral("ComboBox93"), QStringLiteral("Edit55"),
            QStringLiteral("Edit56"),      QStringLiteral("Edit57"),     QStringLiteral("Edit58"),
            QStringLiteral("ComboBox120"), QStringLiteral("Edit77"),     QStringLiteral("Edit33"),
            QStringLiteral("ComboBox92")};
}

// wldwmc, dqmc and hymc are the master columns of customerGrouping(), so this list belongs with a
// statement built from it.
QList<ReportColumn> customerColumns()
{
    return {{"wldwbh", "客户编号", 80}, {"wldwmc", "客户名称", 150}, {"dqmc", "所在地区", 80}, {"hymc", "所属行业", 80}};
}

// Needs SalesAmounts and SalesCost together, as outerMeasures() adds xsmlwqs and xsmlyqs only
// then.
QList<ReportColumn> profitColumns()
{
    return {{"sumcbje", "本位币|成本额", 70},
            {"sumwqsje", "本位币未去税|销售额", 80},
            {"xsmlwqs", "本位币未去税|销售利润", 70},
            {"sumyqsje", "本位币已去税|销售额", 80},
            {"xsmlyqs", "本位币已去税|销售利润", 70}};
}

void stripCurrencyTitles(ReportDecl &d)
{
    // The test with the bar has to come first, because such a title also starts with 本位币. There
    // four characters go, bar included: "本位币|成本额" leaves "成本额". In the others three go:
    // "本位币未去税|单价" leaves "未去税|单价". Fields are appended, so a second call on the same declaration
    // would enter them twice.
    for (const ReportColumn &c : std::as_const(d.columns)) {
        if (c.title.startsWith(QStringLiteral("本位币|")))
            d.strippedTitles << StrippedTitle{c.field, 4};
        else if (c.title.startsWith(QStringLiteral("本位币")))
            d.currencyStripped << c.field;
    }
    d.currencyStrip = 3;
}

void fiveCodeReport(ReportDecl &d)
{
    // The summaries that call this here have rows for salesmen, departments or customers and no
    // goods column; goods view and picture export are switched off for them. Columns, formats and
    // statement are left to the caller.
    d.rights.exportPictures = QString();
    d.rights.columns = QStringLiteral("k5");
    d.pictureExport = false;
    d.goodsView = false;
    d.reapplyRules = false;
    d.speed = ReportSpeed::Grouped;
    d.grouped = true;
}

// The customer master is joined as e on two separate levels, inside for conditions and outside for
// name, region and industry. The name shown is the master's and not the header's copy, so
// documents with differing copies still fall into one row. A number without a master row keeps its
// row, with these columns empty.
SalesGrouping customerGrouping(int sums, const QString &order)
{
    // the region and industry boxes test e on the lines
    return {.keys = QStringLiteral("a.wldwbh"),
            .joins = QStringLiteral(" left join sp_wldwb as e on e.wldwbh = a.wldwbh"),
            .sums = sums,
            .order = order,
            .masterColumns = QStringLiteral("e.wldwmc, e.dqmc, e.hymc"),
            .masterJoin = QStringLiteral(" left join sp_wldwb as e on e.wldwbh = g.wldwbh")};
}

ReportDecl salesmanDetailReport()
{
    return performanceDetail(
        salesReport("sp_ywyyjmx_frm", "业务员业绩明细表", "xsgl_ywyyjmx", kPerformance, "05a9f1", QStringLiteral("b."),
                    false, true),
        "zrxm kfyxm gdyxm ywyxm wldwbh wldwmc kdrq djbh ckmc spbh spmc spgg spflmc spdwmc sl dj zk je bbmc hsl"
        " avgwqsdj sumwqsje avgyqsdj sumyqsje kcdwmc sumsl jzfs sptxm wldwlh ze fkqx zffs zhmc cxyje cwdh wldwdh dz"
        " yb dh shouji cz bmmc lxr_xm lxr_bm lxr_lxdh lxr_shouji jbrxm sfsh shrxm sfzf zfrxm yddh bz",
        "a.wldwbh, a.kdrq, a.djbh, a.id");
}

ReportDecl salesmanSummaryReport()
{
    // One row per combination of the four names, not per person: someone who is zrxm on one
    // document and kfyxm on another appears in two rows. Each line counts once, in the row of its
    // combination, so the column totals do not count a sale twice.
    return performanceSummary(salesReport("sp_ywyyjhz_frm", "业务员业绩汇总表", "xsgl_ywyyjhz", kPerformance, "05a9f2",
                                          QStringLiteral("b."), false, true),
                              columnsOf("zrxm kfyxm gdyxm ywyxm"));
}

ReportDecl departmentDetailReport()
{
    // Sorting starts with bmmc, so the lines of one department stand together, and then follows
    // the order of the salesman detail.
    return performanceDetail(
        salesReport("sp_bmyjmx_frm", "部门业绩明细表", "xsgl_bmyjmx", kPerformance, "05a9f3", QStringLiteral("b."), true,
                    false),
        "bmmc wldwbh wldwmc kdrq djbh ckmc spbh spmc spgg spflmc spdwmc sl dj zk je bbmc hsl avgwqsdj sumwqsje"
        " avgyqsdj sumyqsje kcdwmc sumsl jzfs sptxm wldwlh ze fkqx zffs zhmc cxyje cwdh wldwdh dz yb dh shouji cz"
        " zrxm kfyxm gdyxm ywyxm lxr_xm lxr_bm lxr_lxdh lxr_shouji jbrxm sfsh shrxm sfzf zfrxm yddh bz",
        "a.bmmc, a.wldwbh, a.kdrq, a.djbh, a.id");
}

ReportDecl departmentSummaryReport()
{
    // The rows are formed by the department name on the header, while the dialog's department box
    // filters by the number a.bmbh, which the report does not show.
    ReportDecl d = performanceSummary(salesReport("sp_bmyjhz_frm", "部门业绩汇总表", "xsgl_bmyjhz", kPerformance,
                                                  "05a9f4", QStringLiteral("b."), true, false),
                                      columnsOf("bmmc"));
    d.frozen = 0; // three columns: none frozen
    return d;
}

ReportDecl goodsSalesDetailReport()
{
    // A document without lines has no goods number and so comes first. Within a goods the
    // warehouse attributes sort before the date, which keeps the sales of one variant together.
    return profitDetail(salesReport("sp_spxsmx_frm", "商品销售明细表", "xsgl_spxsmx", kAnalysis, "05a8f1",
                                            QStringLiteral("b."), false, false),
                                QStringLiteral("spbh spmc spgg spflmc") + QLatin1String(kProfitColumns)
                                    + QStringLiteral(" djbh kdrq ckmc jzfs sptxm wldwlh wldwbh wldwmc")
                                    + QLatin1String(kCustomerTail),
                        "a.spbh nulls first", ", a.kdrq, a.wldwbh, a.id");
}

ReportDecl goodsSalesSummaryReport()
{
    ReportDecl d = salesReport("sp_spxshz_frm", "商品销售汇总表", "xsgl_spxshz", kAnalysis, "05a8f2",
                               QStringLiteral("hh."), false, false);
    // Comes before the formats below, because it replaces d.formats with a set that covers neither
    // cost nor margins.
    baseCurrencySummary(d);
    d.columns = goodsSummaryColumns({{"avgcbj", "本位币|成本价", 80},
                                     {"sumcbje", "本位币|成本额", 80},
                                     {"avgwqsdj", "本位币未去税|单价", 80},
                                     {"sumwqsje", "本位币未去税|销售额", 80},
                                     {"xsmlwqs", "本位币未去税|销售利润", 80},
                                     {"avgyqsdj", "本位币已去税|单价", 80},
                                     {"sumyqsje", "本位币已去税|销售额", 80},
                                     {"xsmlyqs", "本位币已去税|销售利润", 80}});
    d.formats = {.sl = "sumsl",
                 .dj = "avgwqsdj,avgyqsdj,avgcbj",
                 .je = "sumwqsje,sumyqsje,sumcbje,xsmlwqs,xsmlyqs",
                 .sumSl = "sumsl",
                 .sumJe = "sumwqsje,sumyqsje,sumcbje,xsmlwqs,xsmlyqs",
                 .groupDj = "avgwqsdj,avgyqsdj,avgcbj"};
    stripCurrencyTitles(d);
    // Both calls get the same flags, as outerMeasures() reads by name what salesSums() writes. At
    // rate 1 and 13 % tax, 10 shipped for 226 and 2 returned for 45.20, each costing 12, give
    // sumsl 8, sumwqsje 180.80, sumyqsje 160 and sumcbje 96; avgwqsdj is then 22.60, and the
    // margins are 84.80 and 64.
    d.statement = [](const QString &where) {
        const int sums = SalesQuantity | SalesAmounts | SalesCost;
        return goodsLineSumsSql(kShipmentLines, salesSums(sums), outerMeasures(sums), where);
    };
    return d;
}

ReportDecl customerSalesDetailReport()
{
    // Inside a document the lines are sorted by goods number and warehouse attributes; a.id
    // decides only between lines equal in these.
    return profitDetail(salesReport("sp_khxsmx_frm", "客户销售明细表", "xsgl_khxsmx", kAnalysis, "05a8f3",
                                            QStringLiteral("b."), false, false),
                                QStringLiteral("wldwbh wldwmc kdrq djbh spbh spmc spgg spflmc")
                                    + QLatin1String(kProfitColumns) + QStringLiteral(" ckmc jzfs sptxm wldwlh")
                                    + QLatin1String(kCustomerTail),
                        "a.wldwbh, a.kdrq, a.djbh, a.spbh", ", a.id");
}

ReportDecl customerSalesSummaryReport()
{
    ReportDecl d = salesReport("sp_khxshz_frm", "客户销售汇总表", "xsgl_khxshz", kAnalysis, "05a8f4",
                               QStringLiteral("hh."), false, false);
    fiveCodeReport(d);
    d.columns = customerColumns() + profitColumns();
    d.formats = {.je = "sumwqsje,sumyqsje,sumcbje,xsmlwqs,xsmlyqs", .sumJe = "sumwqsje,sumyqsje,sumcbje,xsmlwqs,xsmlyqs"};
    stripCurrencyTitles(d);
    d.attributeAlias = summaryAttributeAlias;
    // No quantity is asked for, so outerMeasures() adds the margins but no average prices.
    // Documents without a customer number form one row, placed first.
    d.statement = [](const QString &where) {
        return salesGroupedSql(customerGrouping(SalesAmounts | SalesCost, QStringLiteral("a.wldwbh nulls first")), where);
    };
    return d;
}

QList<ReportDecl> performanceReports()
{
    // The statements are still lambdas at this point; their SQL is put together when one is called
    // with a where text.
    return {salesmanDetailReport(),   salesmanSummaryReport(),     departmentDetailReport(),
            departmentSummaryReport(), goodsSalesDetailReport(),   goodsSalesSummaryReport(),
            customerSalesDetailReport(), customerSalesSummaryReport()};
}

} // namespace qv::reports

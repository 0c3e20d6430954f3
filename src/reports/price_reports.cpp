/*
 * Declares the price windows: for purchases and for sales an analysis per goods and a history line
 * by line, plus a purchase plan that stands apart. The twins share their code through a side
 * record holding the tables, wording and settings in which they differ. A common base sets dialog,
 * rights and fixed document condition, the analysis or history layer adds columns, formats and
 * statement, and the outer function adjusts what is particular to its window. Later layers append
 * to or overwrite what earlier ones set, so their order matters. Nothing is queried here: each
 * declaration carries a callable that turns the dialog's where text into SQL when it is called.
 */
#include "reports/price_reports.h"

#include "documents/doc_standard_rows.h"
#include "login/login_state.h"
#include "purchase/purchase_plan_sql.h"
#include "reports/goods_line_report.h"
#include "reports/purchase_reports.h"
#include "reports/sales_reports.h"
#include "shell/cur_sz.h"

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;
using qv::docs::QueryPicker;

namespace {

/// What a purchase or sales twin differs in: its tables, document prefix,
/// partner, warehouse and date words and discount setting.
struct PriceSide {
    GoodsLineTables tables;
    const char *prefix;     ///< "CJ"
    const char *partner;    ///< "供应商"
    const char *warehouse;  ///< "入库仓库"
    const char *date;       ///< "进货日期"
    const char *helpFolder; ///< "采购管理\\采购分析\\"
    const char *discount;   ///< "cgjhgl_zk"
    bool rowSelectOnClick;  ///< the purchase reports' click marks the row
    bool dropsOnTyping;     ///< the sales dialogs' lists drop down as the operator types
};

// Built on the first call and shared by reference afterwards, so callers that need different
// tables must change a copy, as historyReport does.
const PriceSide &purchaseSide()
{
    // The values are matched to the members of PriceSide by position; a new member in the middle
    // must be given its value at the same place here and in salesSide.
    static const PriceSide side{purchaseReceiptTables(), "CJ", "供应商", "入库仓库", "进货日期", "采购管理\\采购分析\\",
                                "cgjhgl_zk", true, false};
    return side;
}
const PriceSide &salesSide()
{
    static const PriceSide side{shipmentLineTables(), "XC", "客户", "出库仓库", "出货日期", "销售管理\\销售分析\\",
                                "xschgl_zk", false, true};
    return side;
}

/// A line's price per stock unit in base currency with tax (0 without a quantity).
QString unitPrice()
{
    // The test for 0 avoids a division by zero. A null quantity fails the test and gives a null
    // price, which max and min then skip. An amount of 240 over 24 stock units gives 10.
    return QStringLiteral("(case when %1 = 0 then 0 else %2 / (%1) end)").arg(lineStockQuantity(), lineBaseAmount());
}

/// The six rights f1…f6 (or k1…k6 under `node`) of a price report.
ReportRights fRights(const char *node, const char *letter)
{
    // The digit fixes which right a code stands for and the letter its family: "k" makes k1 the
    // query right and k6 the columns right. The plan's extra button names "f1" directly, so its
    // letter has to agree with the one passed here.
    ReportRights r;
    r.node = QString::fromLatin1(node);
    const QString l = QString::fromLatin1(letter);
    r.query = l + QLatin1Char('1');
    r.print = l + QLatin1Char('2');
    r.design = l + QLatin1Char('3');
    r.exportPlain = l + QLatin1Char('4');
    r.exportPictures = l + QLatin1Char('5');
    r.columns = l + QLatin1Char('6');
    return r;
}

/// Both dialogs of a side: the goods boxes on the line, partner, warehouse,
/// dates, attributes; approved, not void documents of the side's kind with
/// a positive quantity always.
ReportDecl priceReport(const PriceSide &side, const char *name, const char *caption, const char *action,
                       const ReportRights &rights)
{
    // The node is taken from the rights, so the callers state it once for both the declaration and
    // its codes.
    ReportDecl d = namedReport(QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(action),
                               QString::fromUtf8(side.helpFolder), rights.node);
    // Replaces the whole set of rights namedReport left in the declaration, so it has to follow
    // that call.
    d.rights = rights;
    d.rowSelectOnClick = side.rowSelectOnClick;
    if (side.dropsOnTyping)
        d.listsDropOnTyping = TypingDrop::all();
    // Besides dropping zero and negative lines, b.sl > 0 drops the null row that a left join
    // yields for a document without lines. The aliases a (header) and b (line) must exist in the
    // statement of both reports built on this base.
    d.fixedCondition = QStringLiteral("b.sl > 0 and %1 and a.sfsh = 'Y' and a.sfzf = 'N'").arg(kindPrefixTest());
    // The value belonging to the prefix test in the condition above; the two have to be changed
    // together.
    d.fixedValues = {kindPrefixValue(QString::fromLatin1(side.prefix))};
    d.discountSetting = QString::fromLatin1(side.discount);
    const QString partner = QString::fromUtf8(side.partner);
    DocQueryRow warehouse = qv::docs::warehouseQueryRow(QString::fromUtf8(side.warehouse));
    // The alias is given because the statements join several tables; a is the document header
    // there. It must be set before the row is copied into the list below.
    warehouse.column = QStringLiteral("a.ckmc");
    // The names are more than labels: the tab orders of the history reports and of the purchase
    // analysis refer to Edit55 and Edit56, so a renamed box must be renamed there too.
    d.queryRows = goodsReportRows(QStringLiteral("b."), QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton8"))
                  + QList<DocQueryRow>{{.name = "Edit55",
                                        .caption = partner + QStringLiteral("编号"),
                                        .column = "a.wldwbh",
                                        .picker = QueryPicker::Partner,
                                        .pickerName = "SpeedButton3"},
                                       {.name = "Edit56",
                                        .caption = partner + QStringLiteral("名称%"),
                                        .column = "a.wldwmc",
                                        .match = QueryMatch::Contains},
                                       warehouse,
                                       dateReportRow(QString::fromUtf8(side.date)),
                                       attributeReportRow()};
    return d;
}

// Adds the grouped layer to priceReport: one row per goods with highest, lowest, average and
// latest price. The dialog's conditions narrow the lines before they are grouped, so a date range
// changes all four prices and not just which goods appear.
ReportDecl analysisReport(const PriceSide &side, const char *name, const char *caption, const char *action,
                          const ReportRights &rights)
{
    ReportDecl d = priceReport(side, name, caption, action, rights);
    d.speed = ReportSpeed::Grouped;
    d.grouped = true;
    // The field names must match the select list of priceAnalysisSql. The date's caption is put
    // together per side, giving 最近|进货日期 for purchases and 最近|出货日期 for sales.
    d.columns = {{"spbh", "商品编号", 60},
                 {"spmc", "商品名称", 150},
                 {"spgg", "商品规格", 80},
                 {"spflmc", "分类名称", 80},
                 {"spdwmc", "库存单位", 60},
                 {"wavgdj", "本位币未去税|平均单价", 100},
                 {"wmaxdj", "本位币未去税|最高单价", 100},
                 {"wmindj", "本位币未去税|最低单价", 100},
                 {"avgwqszjdj", "本位币未去税|最近单价", 100},
                 {"zjkdrq", QStringLiteral("最近|") + QString::fromUtf8(side.date), 80},
                 {"zk", "最近|折扣", 60},
                 {"sptxm", "条码", 100}};
    d.attributeMode = QStringLiteral("sp");
    d.queryAttributeMode = QStringLiteral("sp");
    d.formats = {.dj = "wmaxdj,wmindj,wavgdj,avgwqszjdj", .common = "zk"};
    // These are the fields whose captions start with 本位币. The purchase analysis also uses this
    // list to find the columns it narrows, so a field added here changes width there.
    d.currencyStripped = {QStringLiteral("wmaxdj"), QStringLiteral("wmindj"), QStringLiteral("wavgdj"),
                          QStringLiteral("avgwqszjdj")};
    // Counted in QString characters, not UTF-8 bytes: 本位币未去税|平均单价 without the first three is
    // 未去税|平均单价.
    d.currencyStrip = 3; // "本位币"
    // every attribute condition tests the goods record
    d.attributeAlias = [](const QString &) { return QStringLiteral("hh."); };
    // The table names are copied into the callable, which therefore does not depend on the side
    // reference after this function returns.
    d.statement = [header = side.tables.header, lines = side.tables.lines](const QString &where) {
        return priceAnalysisSql(header, lines, where);
    };
    return d;
}

/// The partner's address and the contact with the handler, as the documents keep them.
QList<ReportColumn> addressColumns()
{
    // Kept apart from the contact columns because the sales history puts its staff columns between
    // the two groups, while the purchase history has them side by side.
    return {{"dz", "地址", 120}, {"yb", "邮编", 60}, {"dh", "座机", 100}, {"shouji", "手机", 100}, {"cz", "传真", 100}};
}
QList<ReportColumn> contactColumns()
{
    return {{"lxr_xm", "联系人", 60},
            {"lxr_bm", "联系人部门", 60},
            {"lxr_lxdh", "联系人座机", 100},
            {"lxr_shouji", "联系人手机", 100},
            {"jbrxm", "经办人", 60}};
}

// Adds the line layer to priceReport: one row per document line, not grouped. It ends with the
// columns both sides share; each caller appends its own, so those stand to the right of these.
ReportDecl historyReport(const PriceSide &side, const char *name, const char *caption, const char *action,
                         const ReportRights &rights)
{
    ReportDecl d = priceReport(side, name, caption, action, rights);
    // the warehouse stands beside 商品规格% and 条码%, the partner boxes in the row below
    d.tabOrder = {QStringLiteral("ComboBox120"), QStringLiteral("Edit55"), QStringLiteral("Edit56")};
    const QString partner = QString::fromUtf8(side.partner);
    d.columns = {
        {"spbh", "商品编号", 60},
        {"spmc", "商品名称", 150},
        {"kdrq", side.date, 70},
        {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80},
        {"spdwmc", "单位", 60},
        {"sl", "数量", 60},
        {"dj", "单价", 60},
        {"zk", "折扣", 40},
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
        {"djbh", "单据编号", 80},
        {"ckmc", side.warehouse, 80},
        {"sptxm", "条码", 100},
        {"wldwlh", partner + "料号", 100},
        {"wldwbh", partner + "编号", 80},
        {"wldwmc", partner + "名称", 100},
    };
    // The query attribute mode is left at its default here, whereas the analysis sets both modes
    // to the goods' attributes.
    d.attributeMode = QStringLiteral("djmx");
    // cxyje is formatted and summed although the shared columns lack it, because both callers
    // append that column with a caption of their own.
    d.formats = {.sl = "sl,sumsl",
                 .dj = "dj,avgwqsdj,avgyqsdj",
                 .je = "je,sumwqsje,sumyqsje,cxyje",
                 .common = "zk,hsl",
                 .sumSl = "sl,sumsl",
                 .sumJe = "je,sumwqsje,sumyqsje,cxyje",
                 .groupDj = "dj,avgwqsdj,avgyqsdj",
                 .groupCommon = "zk,hsl"};
    d.rowColours = RowColours::ApprovedVoid;
    d.currencyHidden = {QStringLiteral("bbmc")};
    d.currencyStripped = {QStringLiteral("avgwqsdj"), QStringLiteral("sumwqsje"), QStringLiteral("avgyqsdj"),
                          QStringLiteral("sumyqsje")};
    d.currencyStrip = 3; // "本位币"
    d.attributeAlias = lineAttributeAlias;
    // A copy, since the side is shared and constant; the order set below stays confined to this
    // report.
    GoodsLineTables tables = side.tables;
    // Keeps a goods' rows together and puts the higher id first, so its history reads from the
    // newest entry back.
    tables.detailOrder = QStringLiteral("a.spbh, a.id desc");
    // Captured by value because the local copy is gone by the time the statement is asked for.
    d.statement = [tables](const QString &where) { return goodsLineDetailSql(tables, where); };
    return d;
}

/// The plan's goods boxes, all on the goods record hh.
QList<DocQueryRow> planQueryRows()
{
    // The category box matches the start of the category code, so a chosen code 01 also finds
    // goods under 0102; it is read-only, which leaves its button to fill it. The default supplier
    // is tested on the goods record as well, so no document table is needed for these conditions.
    return {
        {.name = "Edit21",
         .caption = "商品编号",
         .column = "hh.spbh",
         .picker = QueryPicker::Goods,
         .pickerName = "SpeedButton6"},
        {.name = "Edit22", .caption = "商品名称%", .column = "hh.spmc", .match = QueryMatch::Contains},
        {.name = "Edit1", .caption = "商品规格%", .column = "hh.spgg", .match = QueryMatch::Contains},
        {.name = "Edit23",
         .caption = "分类名称",
         .column = "hh.spflbh",
         .match = QueryMatch::Prefix,
         .picker = QueryPicker::Category,
         .pickerName = "SpeedButton4",
         .readOnly = true},
        {.name = "ComboBox22",
         .caption = "库存单位",
         .column = "hh.spdwmc",
         .listSql = "select dwmc from sp_dwb order by dwmc"},
        {.name = "Edit30", .caption = "商品描述%", .column = "hh.spms", .match = QueryMatch::Contains},
        {.name = "Edit3",
         .caption = "默认供应商编号",
         .column = "hh.mrgysbh",
         .picker = QueryPicker::Partner,
         .pickerName = "SpeedButton3"},
        {.name = "Edit4", .caption = "默认供应商名称%", .column = "hh.mrgysmc", .match = QueryMatch::Contains},
        attributeReportRow(),
    };
}

/// The plan with no condition of the dialog (its first rows and 全部).
const QString kAllGoods = QStringLiteral(" where true ");

} // namespace

// The inner select groups the filtered lines per goods and keeps the highest line id; the outer
// one joins back to that line for its discount, date and price. Latest therefore means the highest
// id, not the latest date, and it respects the filter. The average is weighted: 10 units for 100
// and 30 units for 240 give a highest price of 10, a lowest of 8 and an average of 340 / 40 = 8.5.
QString priceAnalysisSql(const QString &header, const QString &lines, const QString &where)
{
    // Used at both levels of the statement, so the tables it reads must carry the same aliases
    // inside and outside: b for the line, w for the currency, d for the unit.
    const QString p = unitPrice();
    // The goods attribute fragment follows hh.spflmc directly and so has to bring its own leading
    // comma. The where text goes inside, before the grouping, and brings its own keyword. The
    // seven texts are filled in by one arg call, which does not search inserted text again, so a
    // percent sign in a condition is left alone. The inner join on the id drops a group that has
    // no line.
    return QStringLiteral("select a.spbh, a.wmaxdj, a.wmindj, a.wavgdj, b.zk, c.kdrq as zjkdrq, %1 as avgwqszjdj,"
                          " hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc%2"
                          " from (select b.spbh, max(b.id) as id, max(%1) as wmaxdj, min(%1) as wmindj,"
                          " (case when coalesce(sum(%3), 0) = 0 then 0 else sum(%4) / sum(%3) end) as wavgdj"
                          " from %5 as a left join %6 as b on b.djbh = a.djbh"
                          " left join sp_bbyhlb as w on w.bbmc = a.bbmc"
                          " left join sp_spb as hh on b.spbh = hh.spbh"
                          " left join sp_sp_dwb as d on b.spbh = d.spbh and b.spdwmc = d.dwmc%7"
                          " group by b.spbh) as a"
                          " inner join %6 as b on b.id = a.id"
                          " inner join %5 as c on c.djbh = b.djbh"
                          " left join sp_spb as hh on hh.spbh = a.spbh"
                          " left join sp_bbyhlb as w on w.bbmc = c.bbmc"
                          " left join sp_sp_dwb as d on b.spbh = d.spbh and b.spdwmc = d.dwmc"
                          " order by a.spbh")
        .arg(p, qv::login::tssx_fragment(qv::login::GoodsSelect, QStringLiteral("hh")), lineStockQuantity(),
             lineBaseAmount(), header, lines, where);
}

// Expects either blank text or a condition that starts with the word where.
QString purchasePlanReportSql(const QString &where)
{
    // the dialog's " where …" narrows the plan's own condition
    const QString prefix = QStringLiteral(" where ");
    // Cuts the five letters of where and wraps the rest: " where true " becomes " and ( true)".
    // The brackets keep an or inside the dialog's condition from loosening the plan's own. The
    // length is cut without testing the word, so text that starts differently would lose its first
    // five characters.
    const QString conditions = where.trimmed().isEmpty()
                                   ? QString()
                                   : QStringLiteral(" and (%1)").arg(where.trimmed().mid(prefix.trimmed().size()));
    return qv::purchase::purchasePlanSql(qv::login::tssx_fragment(qv::login::GoodsSelect, QStringLiteral("hh")),
                                         conditions);
}

// Takes the shared analysis and changes only widths and focus order, which the sales twin keeps as
// analysisReport sets them.
ReportDecl purchasePriceAnalysisReport()
{
    ReportDecl d =
        analysisReport(purchaseSide(), "sp_spcgjgfxb_frm", "商品采购价格分析表", "cggl_spcgjgfxb", fRights("04a8", "f"));
    // the four prices stand 80 wide
    for (ReportColumn &c : d.columns)
        if (d.currencyStripped.contains(c.field))
            c.width = 80;
    // the supplier boxes take the focus before 商品规格% and 条码%
    d.tabOrder = {QStringLiteral("Edit55"), QStringLiteral("Edit56"), QStringLiteral("Edit1"), QStringLiteral("Edit52")};
    return d;
}

// Extends the shared history with payment, address, contact and state columns.
ReportDecl purchasePriceHistoryReport()
{
    ReportDecl d =
        historyReport(purchaseSide(), "sp_splscgjgb_frm", "商品历史采购价格表", "cggl_splscgjgb", fRights("04a9", "f"));
    // Appended, so the shared columns keep their place. fkqx, cxyje and cwdh are the same fields
    // as in the sales history but are worded for paying here and for receiving there.
    d.columns +=
        QList<ReportColumn>{
            {"fkqx", "付款期限", 70},  {"zffs", "支付方式", 60}, {"zhmc", "帐户名称", 60},
            {"cxyje", "付款金额", 70}, {"cwdh", "付款单号", 88}, {"wldwdh", "供应商单号", 88},
        }
        + addressColumns() + contactColumns()
        + QList<ReportColumn>{
            {"sfsh", "审核", 40}, {"sfzf", "作废", 40}, {"yddh", "源单单号", 88}, {"bz", "备注", 150}};
    return d;
}

// The shared analysis unchanged, with the k codes under its own node; the differences from
// purchases come from the side record.
ReportDecl salesPriceAnalysisReport()
{
    return analysisReport(salesSide(), "sp_spxsjgfxb_frm", "商品销售价格分析表", "xsgl_spxsjgfxb", fRights("05a8f5", "k"));
}

// Extends the shared history with the receipt, points and balance fields, the staff and the names
// of those who approved or voided.
ReportDecl salesPriceHistoryReport()
{
    ReportDecl d =
        historyReport(salesSide(), "sp_splsxsjgb_frm", "商品历史销售价格表", "xsgl_splsxsjgb", fRights("05a8f6", "k"));
    d.columns +=
        QList<ReportColumn>{
            {"ze", "总额", 70},
            {"wldwdh", "客户单号", 88},
            {"fkqx", "收款期限", 70},
            {"zffs", "支付方式", 60},
            {"zhmc", "帐户名称", 60},
            {"cxyje", "收款金额", 70},
            {"jfzfje", "积分支付金额", 80},
            {"cwdh", "收款单号", 88},
            {"hysyje", "客户余额", 70},
            {"czkh", "从客户余额扣除", 80},
            {"xsch_y", "允许透支交易", 80},
        }
        + addressColumns()
        + QList<ReportColumn>{{"zrxm", "业务员1", 60},
                              {"kfyxm", "业务员2", 60},
                              {"gdyxm", "业务员3", 60},
                              {"ywyxm", "业务员4", 60},
                              {"bmmc", "所属部门", 80}}
        + contactColumns()
        + QList<ReportColumn>{{"sfsh", "审核", 40},    {"shrxm", "审核人", 50},  {"sfzf", "作废", 40},
                              {"zfrxm", "作废人", 50}, {"yddh", "源单单号", 88}, {"bz", "备注", 150}};
    // Each addition starts with a comma because historyReport has already filled these lists. ze
    // gets the amount format but stays out of the summed fields.
    d.formats.je += QStringLiteral(",ze,hysyje,jfzfje");
    d.formats.sumJe += QStringLiteral(",hysyje,jfzfje");
    // Assigned rather than appended, as historyReport leaves this list unset.
    d.formats.groupJe = QStringLiteral("ze");
    // The setting is read when the callable runs, not when the declaration is built, so a value
    // loaded later still counts.
    d.settingHidden = {{QStringLiteral("jfzfje"), [] { return cur_sz.jf_kyyzf_xschb == QLatin1String("Y"); }}};
    d.staffColumns = true;
    return d;
}

// Starts from namedReport instead of priceReport, so the approved-document condition, the side's
// kind prefix and the discount setting are not applied here.
ReportDecl purchasePlanReport()
{
    ReportDecl d =
        namedReport(QStringLiteral("sp_spcgjhfxb_frm"), QStringLiteral("商品采购计划分析表"),
                    QStringLiteral("cggl_spcgjhfxb"), QStringLiteral("采购管理\\采购分析\\"), QStringLiteral("04a7"));
    // The node must be the one handed to namedReport above, since this replaces the rights
    // completely.
    d.rights = fRights("04a7", "f");
    d.rowSelectOnClick = true;
    d.speed = ReportSpeed::Grouped;
    d.grouped = true;
    d.columns = {{"spbh", "商品编号", 60},
                 {"spmc", "商品名称", 150},
                 {"spgg", "商品规格", 80},
                 {"spflmc", "分类名称", 80},
                 {"spdwmc", "库存单位", 60},
                 {"cysl", "应采购数量", 70},
                 {"sphlkcl", "合理库存量", 70},
                 {"sumkcsl", "库存数量", 70},
                 {"sptxm", "条码", 96},
                 {"spty", "停用", 40},
                 {"mrgysbh", "默认供应商|编号", 85},
                 {"mrgysmc", "默认供应商|名称", 120},
                 {"jydw", "默认供应商|交易单位", 60},
                 {"gyssumsl", "默认供应商|应采购数量", 70},
                 {"spdj", "默认供应商|单价", 70},
                 {"gysje", "默认供应商|金额", 70},
                 {"gyslh", "默认供应商|供应商料号", 100},
                 {"gysbz", "默认供应商|备注", 100}};
    d.attributeMode = QStringLiteral("sp");
    d.queryAttributeMode = QStringLiteral("sp");
    d.formats = {.sl = "sphlkcl,sumkcsl,cysl,gyssumsl",
                 .dj = "spdj",
                 .je = "gysje",
                 .sumSl = "sphlkcl,sumkcsl,cysl,gyssumsl",
                 .sumJe = "gysje",
                 .groupDj = "spdj"};
    // Marks goods with spty at "Y" in red; they stay in the list instead of being filtered out.
    d.colourRules = {{QStringLiteral("spty"), QStringLiteral("Y"), Qt::red}};
    // Receives a where text and rewrites it as a further condition, so whatever is passed as where
    // for this report, kAllGoods included, must start with that word.
    d.statement = purchasePlanReportSql;
    d.queryRows = planQueryRows();
    // the goods boxes in a row of four, then 商品规格%, 条码% and 商品描述%, the supplier boxes last
    d.tabOrder = {QStringLiteral("Edit21"), QStringLiteral("Edit22"), QStringLiteral("Edit23"),
                  QStringLiteral("ComboBox22"), QStringLiteral("Edit1"), QStringLiteral("Edit32")};
    d.boxes = {barcodeBox()};
    // The attribute's name is ignored because the plan's conditions all test the goods record,
    // like the boxes of planQueryRows.
    d.attributeAlias = [](const QString &) { return QStringLiteral("hh."); };
    // Gives the window rows before the dialog has been used, at most as many as the limit below.
    d.firstRows = kAllGoods;
    d.firstRowsLimit = 100;
    // Shows the plan without the dialog's conditions. Its right is the query code from fRights, so
    // whoever may query may also use this button.
    d.buttons = {{.name = QStringLiteral("SpeedButton11"),
                  .caption = QStringLiteral("全部&A"),
                  .right = QStringLiteral("f1"),
                  .where = kAllGoods}};
    return d;
}

// Builds new declarations on each call, the two purchase reports first, then their sales twins,
// then the plan.
QList<ReportDecl> priceReports()
{
    return {purchasePriceAnalysisReport(), purchasePriceHistoryReport(), salesPriceAnalysisReport(),
            salesPriceHistoryReport(), purchasePlanReport()};
}

} // namespace qv::reports

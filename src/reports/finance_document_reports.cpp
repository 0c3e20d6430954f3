/*
 * Builds the report declarations of the money side of documents: partner statements, open
 * documents, settlement analyses and order deposits, each once for sales and once for purchases.
 * One code path serves both sides; what differs comes from a constant SideWords record picked by
 * FinanceSide, so a changed word or table name belongs there. A builder takes the named base
 * declaration, then fills in rights, columns, formats, query rows and a statement function. That
 * function runs later with the finished condition text and returns the SQL. The pieces meet
 * through field names: a column shows data only if the statement yields a field of the same name.
 */
#include "reports/finance_document_reports.h"

#include "reports/goods_line_report.h"

#include <QColor>

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;
using qv::docs::QueryPicker;

namespace {

/// What the two sides of the reports differ in.
struct SideWords {
    // The two records below fill these fields by position and nearly all are plain C strings, so a
    // field added or moved here must be added or moved in both; the compiler does not notice two
    // swapped texts. The word fields are stems: 客户 becomes 客户编号, 客户名称 or 客户单号.
    const char *partner;   ///< 客户 / 供应商
    const char *header;    ///< the documents' header table
    const char *lines;     ///< their lines
    const char *orders;    ///< the orders' header table
    // The document family the deposit analysis opens. Its rows all come from the one orders table,
    // so no number prefix is needed to tell kinds apart.
    const char *orderFamily;
    // Used as a stem for both the date and the total: 出货日期 and 出货金额.
    const char *moved;     ///< 出货 / 进货: the document's date and total
    // Joined with 金额 for the amount columns, with 订金 for the deposit columns and with 款 for the
    // choices of the settlement state.
    const char *settled;   ///< 已收 / 已付
    const char *open;      ///< 未收 / 未付
    const char *money;     ///< 收款 / 付款
    const char *warehouse; ///< 出库仓库 / 入库仓库
    const char *orderDue;  ///< the orders' fkqx: 出货期限 / 付款期限
    // Names of the discount settings: the first for reports over the documents, the second for the
    // one over the orders.
    const char *discount, *orderDiscount;
    // Decides the select lists and the columns together, so a side without these fields neither
    // asks for them nor shows them.
    bool staff; ///< the header's salesmen and department
    // Each report has a triple of code, rights node and caption. The code goes into the window and
    // action names, so it must be plain ASCII.
    const char *statement, *statementNode, *statementCaption;
    const char *list, *listNode, *listCaption;
    const char *analysis, *analysisNode, *analysisCaption;
    const char *deposit, *depositNode, *depositCaption;
};

// Sales: the amounts are money to receive, and the header has salesmen and a department.
const SideWords kSales{"客户", "sp_xschb", "sp_xschjlb", "sp_xsddb", "xsdd", "出货", "已收", "未收", "收款",
                       "出库仓库", "出货期限", "xschgl_zk", "xsddgl_zk", true,
                       "khdzmx", "07a5", "客户对帐明细表",
                       "xsdjysklb", "07a7", "销售单据应收款列表",
                       "xsdjskfxb", "07a6", "销售单据收款分析表",
                       "xsdddjskfxb", "07a8", "销售订单订金收款分析表"};
// Purchases: the amounts are money to pay, and the staff fields are left out.
const SideWords kPurchase{"供应商", "sp_cgjhb", "sp_cgjhjlb", "sp_cgddb", "cgdd", "进货", "已付", "未付", "付款",
                          "入库仓库", "付款期限", "cgjhgl_zk", "cgddgl_zk", false,
                          "gysdzmx", "07a9", "供应商对帐明细表",
                          "cgdjyfklb", "07b2", "采购单据应付款列表",
                          "cgdjfkfxb", "07b1", "采购单据付款分析表",
                          "cgdddjfkfxb", "07b3", "采购订单订金付款分析表"};

// Returns a reference to a constant that lives as long as the program, so a builder may keep it
// and its strings without copying. Whatever is not Sales is taken as Purchase.
const SideWords &words(FinanceSide side) { return side == FinanceSide::Sales ? kSales : kPurchase; }
const KindListBox &kinds(FinanceSide side) { return side == FinanceSide::Sales ? salesKinds() : purchaseKinds(); }
/// -1 for the documents that count against the partner (XT; CT and CH).
QString sign(FinanceSide side) { return side == FinanceSide::Sales ? salesSign() : purchaseSign(); }

// The captions are Chinese and stored as UTF-8; reading them as Latin-1, as is done for the ASCII
// codes and nodes, would garble them.
QString u(const char *s) { return QString::fromUtf8(s); }

// Needs the currency table joined as w. The join is a left join, so a document whose currency has
// no row there gets a null rate and counts at 1: an amount of 100 becomes 720 at a rate of 7.2 and
// stays 100 without a rate.
const QString kRate = QStringLiteral("coalesce(w.hl, 1)");

/// The header's money, signed: total, settled, open, and the three in base
/// currency (`cash`: the money taken with the document too).
QList<std::pair<QString, QString>> signedMoney(FinanceSide side, bool cash)
{
    // The sign is a piece of SQL, put in front of each amount so that sums over mixed kinds come
    // out net. A return with ze 200 and yje 50 at rate 7 gives -200, -50 and -150, and in base
    // currency -1400, -350 and -1050.
    const QString s = sign(side);
    QList<std::pair<QString, QString>> m;
    // The document lists ask for this field and show it as a column; the partner statement has no
    // such column and passes false.
    if (cash)
        m.append({QStringLiteral("cxyje"), s + QStringLiteral(" * a.cxyje")});
    // Each pair is the output name and its expression. The open amount is worked out from total
    // and settled here, so it cannot disagree with the two columns beside it.
    m.append({{QStringLiteral("ze"), s + QStringLiteral(" * a.ze")},
              {QStringLiteral("yje"), s + QStringLiteral(" * a.yje")},
              {QStringLiteral("wje"), s + QStringLiteral(" * (a.ze - a.yje)")},
              {QStringLiteral("wqsze"), s + QStringLiteral(" * a.ze * ") + kRate},
              {QStringLiteral("wqsyje"), s + QStringLiteral(" * a.yje * ") + kRate},
              {QStringLiteral("wqswje"), s + QStringLiteral(" * (a.ze - a.yje) * ") + kRate}});
    return m;
}

// Pairs each field with its qualified form, "djbh" with "a.djbh". The document list relies on
// exactly this form to see which expressions need no name of their own.
QList<std::pair<QString, QString>> plain(const QStringList &fields, const QString &alias)
{
    QList<std::pair<QString, QString>> out;
    for (const QString &f : fields)
        out.append({f, alias + QLatin1Char('.') + f});
    return out;
}

// These names must match the keys in staffColumnsOf, which shows what is selected here.
QStringList staffFields()
{
    return {QStringLiteral("zrxm"), QStringLiteral("kfyxm"), QStringLiteral("gdyxm"), QStringLiteral("ywyxm"),
            QStringLiteral("bmmc")};
}

QList<ReportColumn> staffColumnsOf(const SideWords &w)
{
    // An empty list adds nothing when the callers join the column lists, so they need no test of
    // their own.
    if (!w.staff)
        return {};
    return {{"zrxm", "业务员1", 60}, {"kfyxm", "业务员2", 60}, {"gdyxm", "业务员3", 60},
            {"ywyxm", "业务员4", 60}, {"bmmc", "所属部门", 80}};
}

/// The money columns of a document report: total, settled, open, in the
/// document's currency and in base currency.
QList<ReportColumn> moneyColumns(const SideWords &w)
{
    const QString moved = u(w.moved) + QStringLiteral("金额"), settled = u(w.settled) + QStringLiteral("金额"),
                  open = u(w.open) + QStringLiteral("金额");
    // The keys are the output names of signedMoney, apart from bbmc, which the statements take
    // from the header. The captions follow the side: 出货金额, 已收金额, 未收金额 or 进货金额, 已付金额, 未付金额.
    return {{"bbmc", "交易币别", 60},
            {"ze", moved, 70},
            {"yje", settled, 70},
            {"wje", open, 70},
            {"wqsze", QStringLiteral("本位币|") + moved, 80},
            {"wqsyje", QStringLiteral("本位币|") + settled, 80},
            {"wqswje", QStringLiteral("本位币|") + open, 80}};
}

QList<ReportColumn> contactColumns(const SideWords &w)
{
    // The staff columns stand between the partner's own data and the contact person. The list type
    // is written out because a bare braced list cannot be an operand of +.
    return QList<ReportColumn>{{"dz", "地址", 120}, {"yb", "邮编", 60}, {"dh", "座机", 100},
                               {"shouji", "手机", 100}, {"zk", "折扣", 40}, {"cz", "传真", 100}}
           + staffColumnsOf(w)
           + QList<ReportColumn>{{"lxr_xm", "联系人", 60}, {"lxr_bm", "联系人部门", 60},
                                 {"lxr_lxdh", "联系人座机", 100}, {"lxr_shouji", "联系人手机", 100}};
}

/// The tail of the document lists' and the order analyses' columns: states,
/// people and dates.
QList<ReportColumn> stateColumns()
{
    // The document list names these fields one by one, while the deposit analysis gets them
    // through a.*. A column added here therefore needs its field in documentListSql and in both
    // order tables.
    return {{"sfsh", "审核", 40},  {"shrxm", "审核人", 50}, {"sfzf", "作废", 40},      {"zfrxm", "作废人", 50},
            {"jbrxm", "经办人", 60}, {"czyxm", "操作员", 60}, {"czrq", "操作日期", 70}, {"shrq", "审核日期", 70},
            {"zfrq", "作废日期", 70}, {"bz", "备注", 150}};
}

/// 客户/供应商 编号 (the partner picker) and 名称%, 结帐方式.
QList<DocQueryRow> partnerRows(const SideWords &w)
{
    // The conditions are written on the alias a, so these rows fit any statement whose header
    // carries that alias, the documents' as well as the orders'.
    return {{.name = "Edit55", .caption = u(w.partner) + QStringLiteral("编号"), .column = "a.wldwbh",
             .picker = QueryPicker::Partner, .pickerName = "SpeedButton3"},
            {.name = "Edit56", .caption = u(w.partner) + QStringLiteral("名称%"), .column = "a.wldwmc",
             .match = QueryMatch::Contains},
            {.name = "ComboBox92", .caption = "结帐方式", .column = "a.jzfs",
             .listSql = "select jzfs from sp_jzfsb order by jzfs"}};
}

/// The document date (ticked on this month) and the due date (unticked).
QList<DocQueryRow> dateRows(const QString &date, const QString &due)
{
    DocQueryRow dueRow = dateReportRow(due, QStringLiteral("a.fkqx"), QStringLiteral("DateTimePicker5"),
                                       QStringLiteral("DateTimePicker6"));
    // Left ticked, the due date would narrow the first query as well and drop documents of this
    // month that fall due later.
    dueRow.ticked = false;
    return {dateReportRow(date), dueRow};
}

/// The kind box stands after 结帐方式, before the dates.
QStringList kindAfterSettlement()
{
    return {QStringLiteral("ComboBox92"), QStringLiteral("ComboBox78")};
}

/// A finance report's names: window sp_<code>_frm, action cwgl_<code>, help
/// under 财务管理, rights node + f1 …
ReportDecl financeNamed(const char *code, const char *caption, const char *node)
{
    // For example "khdzmx" gives the window sp_khdzmx_frm and the action cwgl_khdzmx. The builders
    // assign the rights as a whole afterwards, so rights set in here would be lost.
    const QString c = QString::fromLatin1(code);
    ReportDecl d = namedReport(QStringLiteral("sp_%1_frm").arg(c), u(caption), QStringLiteral("cwgl_") + c,
                               QStringLiteral("财务管理\\"), QString::fromLatin1(node));
    d.listsDropOnTyping = TypingDrop::all();
    return d;
}

/// The five commands of the document lists: 查询 (and 查看) f1, 打印 f2,
/// 设计 f3, 导出 f4 at once without pictures, 网格列 f5.
ReportRights listRights(const char *node)
{
    // The numbers are not the same in every report: f5 is the grid columns here, but the export
    // with pictures in the partner statement, which has the columns at f6. The empty picture right
    // goes with pictureExport being false in the callers.
    return {.node = QString::fromLatin1(node),
            .query = QStringLiteral("f1"),
            .print = QStringLiteral("f2"),
            .design = QStringLiteral("f3"),
            .exportPlain = QStringLiteral("f4"),
            .exportPictures = QString(),
            .columns = QStringLiteral("f5")};
}

/// The select list of the document lists over the header a.
QString documentListSql(FinanceSide side, const QString &where)
{
    // The condition is put directly behind the join, so it has to bring its own leading space and
    // "where", or be empty.
    const SideWords &w = words(side);
    QStringList fields{"djbh", "kdrq", "jbrxm", "wldwbh", "wldwmc", "dz",     "yb",    "dh",    "shouji", "fkqx",
                       "zffs", "zhmc", "cwdh",  "cz",     "lxr_xm", "lxr_bm", "lxr_lxdh", "lxr_shouji", "sfsh",
                       "sfzf", "hsl",  "jzfs",  "bbmc",   "ckmc",   "wldwdh", "czrq",  "zk",    "czyxm", "shrxm",
                       "shrq", "zfrxm", "zfrq", "bz",     "sfcw"};
    // Must follow the same flag as the columns, or the sales lists would show staff columns
    // without data.
    if (w.staff)
        fields << staffFields();
    // Rows are ordered by partner, then date, with the id last so that documents of one day keep a
    // fixed order. The three texts are filled in by a single arg call, so a "%1" inside the
    // condition is not taken for a placeholder.
    QStringList select;
    // A plain field such as a.djbh already has the right name and stays as it is. A computed one
    // gets it by "as": the signed total becomes "… * a.ze as ze", without which the grid column ze
    // would find no field.
    for (const auto &[name, expr] : plain(fields, QStringLiteral("a")) + signedMoney(side, true))
        select << (expr == QStringLiteral("a.") + name ? expr : expr + QStringLiteral(" as ") + name);
    // the documents without a partner lead, as an empty group does
    return QStringLiteral("select %1 from %2 as a left join sp_bbyhlb as w on w.bbmc = a.bbmc%3"
                          " order by a.wldwbh nulls first, a.kdrq, a.id")
        .arg(select.join(QStringLiteral(", ")), u(w.header), where);
}

/// What both document lists share: one row per document, 查看 by the
/// number's prefix, the kind box.
ReportDecl documentList(FinanceSide side, const char *code, const char *caption, const char *node)
{
    const SideWords &w = words(side);
    // Gives a declaration without a fixed condition. Each caller must set its own, as it alone
    // decides which documents belong in the list.
    ReportDecl d = financeNamed(code, caption, node);
    d.rights = listRights(node);
    d.pictureExport = false;
    d.goodsView = false;
    // The keys here and in the joined lists are fields of documentListSql; a new column needs its
    // field there too.
    d.columns = QList<ReportColumn>{{"wldwbh", u(w.partner) + QStringLiteral("编号"), 80},
                                    {"wldwmc", u(w.partner) + QStringLiteral("名称"), 100},
                                    {"djbh", "单据编号", 88},
                                    {"kdrq", u(w.moved) + QStringLiteral("日期"), 70},
                                    {"ckmc", w.warehouse, 80}}
                + moneyColumns(w)
                + QList<ReportColumn>{{"sfcw", "已完成", 50},
                                      {"hsl", "税率(%)", 60},
                                      {"fkqx", u(w.money) + QStringLiteral("期限"), 70},
                                      {"jzfs", "结帐方式", 60},
                                      {"wldwdh", u(w.partner) + QStringLiteral("单号"), 88},
                                      {"zffs", "支付方式", 60},
                                      {"zhmc", "帐户名称", 60},
                                      {"cxyje", u(w.money) + QStringLiteral("金额"), 70},
                                      {"cwdh", u(w.money) + QStringLiteral("单号"), 88}}
                + contactColumns(w) + stateColumns();
    // One list serves both the cell format and the sums, so a new money column has to be added
    // here to get either. The discount and the tax rate are only formatted, since a sum of
    // percentages says nothing.
    const QString money = QStringLiteral("cxyje,ze,yje,wje,wqsze,wqsyje,wqswje");
    d.formats = {.je = money, .common = "zk,hsl", .sumJe = money, .groupCommon = "zk,hsl"};
    d.discountSetting = QString::fromLatin1(w.discount);
    // The currency name and the three base currency amounts go together. The amounts in the
    // document's own currency are not named, so they stay when these are hidden.
    d.currencyHidden = {QStringLiteral("bbmc"), QStringLiteral("wqsze"), QStringLiteral("wqsyje"),
                        QStringLiteral("wqswje")};
    // The side is captured by value because the function is kept in the declaration and called
    // after this builder has returned.
    d.statement = [side](const QString &where) { return documentListSql(side, where); };
    // Gives the captions 出货日期 and 收款期限 for sales, 进货日期 and 付款期限 for purchases.
    d.queryRows = partnerRows(w) + dateRows(u(w.moved) + QStringLiteral("日期"), u(w.money) + QStringLiteral("期限"));
    d.boxes = {kindBox(kinds(side))};
    d.tabOrder = kindAfterSettlement();
    d.look = {.open = ReportLook::ByPrefix, .table = u(w.header)};
    d.closeName = QStringLiteral("SpeedButton13");
    return d;
}

} // namespace

ReportDecl partnerStatementReport(FinanceSide side)
{
    const SideWords &w = words(side);
    // Unlike the document lists, this report shows the goods lines under each document, so it sets
    // up its own rights, columns and statement instead of using documentList.
    ReportDecl d = financeNamed(w.statement, w.statementCaption, w.statementNode);
    d.rights = {.node = QString::fromLatin1(w.statementNode),
                .query = QStringLiteral("f1"),
                .print = QStringLiteral("f2"),
                .design = QStringLiteral("f3"),
                .exportPlain = QStringLiteral("f4"),
                .exportPictures = QStringLiteral("f5"),
                .columns = QStringLiteral("f6")};
    const QString moved = u(w.moved);
    // A document's fields and its lines' fields share one row layout: the money columns are filled
    // from the header, and the goods, quantity, price and amount from the lines.
    d.columns = QList<ReportColumn>{{"wldwbh", u(w.partner) + QStringLiteral("编号"), 80},
                                    {"wldwmc", u(w.partner) + QStringLiteral("名称"), 100},
                                    {"djbh", "单据编号", 88},
                                    {"kdrq", moved + QStringLiteral("日期"), 70}}
                + moneyColumns(w)
                + QList<ReportColumn>{{"spbh", "商品编号", 60},  {"spmc", "商品名称", 150},
                                      {"spgg", "商品规格", 80},  {"spflmc", "分类名称", 80},
                                      {"spdwmc", "单位", 60},    {"sl", "数量", 60},
                                      {"dj", "单价", 60},        {"zk", "折扣", 40},
                                      {"je", "金额", 70},        {"sptxm", "条码", 100},
                                      {"wldwlh", u(w.partner) + QStringLiteral("料号"), 100},
                                      {"yddh", "源单单号", 88},  {"bz", "备注", 150},
                                      {"ckmc", w.warehouse, 80}, {"hsl", "税率(%)", 60},
                                      {"jzfs", "结帐方式", 60},
                                      {"fkqx", u(w.money) + QStringLiteral("期限"), 70},
                                      {"zffs", "支付方式", 60},  {"zhmc", "帐户名称", 60},
                                      {"cwdh", u(w.money) + QStringLiteral("单号"), 88},
                                      {"wldwdh", u(w.partner) + QStringLiteral("单号"), 88},
                                      {"dz", "地址", 120},       {"yb", "邮编", 60},
                                      {"dh", "座机", 100},       {"shouji", "手机", 100},
                                      {"cz", "传真", 100}}
                + staffColumnsOf(w)
                + QList<ReportColumn>{{"lxr_xm", "联系人", 60},         {"lxr_bm", "联系人部门", 60},
                                      {"lxr_lxdh", "联系人座机", 100},  {"lxr_shouji", "联系人手机", 100},
                                      {"jbrxm", "经办人", 60},          {"sfsh", "审核", 40},
                                      {"sfzf", "作废", 40}};
    d.attributeMode = QStringLiteral("djmx");
    // The same amounts as in the document lists but without cxyje, which this statement does not
    // select.
    const QString money = QStringLiteral("ze,yje,wje,wqsze,wqsyje,wqswje");
    // Quantity and amount are summed. The unit price is only formatted, because adding up prices
    // of different goods gives no useful figure.
    d.formats = {.sl = "sl",
                 .dj = "dj",
                 .je = QStringLiteral("je,") + money,
                 .common = "zk,hsl",
                 .sumSl = "sl",
                 .sumJe = QStringLiteral("je,") + money,
                 .groupDj = "dj",
                 .groupCommon = "zk,hsl"};
    // a header row (hs 1) carries the document and its money
    d.colourRules = {{QStringLiteral("hs"), QStringLiteral("1"), Qt::blue}};
    d.discountSetting = QString::fromLatin1(w.discount);
    d.currencyHidden = {QStringLiteral("bbmc"), QStringLiteral("wqsze"), QStringLiteral("wqsyje"),
                        QStringLiteral("wqswje")};
    // The order of the rows carries meaning: a document's row belongs with its lines, and sorting
    // by a column would tear them apart.
    d.titleSorting = false;
    d.printGroup = QStringLiteral("tempbh");

    // Only describes the two tables and their columns; regroupedSql makes the statement from it
    // once the condition is known.
    RegroupedRows rows{.header = u(w.header), .lines = u(w.lines)};
    // The discount and the remark are missing here on purpose of the layout: they come from the
    // lines below, while the document lists take both from the header.
    QStringList headerFields{"djbh",   "kdrq",     "jbrxm",      "wldwbh", "wldwmc", "dz",   "yb",   "dh",
                             "shouji", "fkqx",     "zffs",       "zhmc",   "cwdh",   "cz",   "lxr_xm", "lxr_bm",
                             "lxr_lxdh", "lxr_shouji", "sfsh",   "sfzf",   "hsl",    "jzfs", "ckmc", "wldwdh",
                             "bbmc"};
    if (w.staff)
        headerFields << staffFields();
    // The order of selection does not matter to the grid, which goes by name, but no name may
    // appear in both the header and the line columns with different meanings.
    rows.headerColumns = plain(headerFields, QStringLiteral("a")) + signedMoney(side, false);
    const QString s = sign(side);
    rows.lineColumns = plain({"zk", "spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflmc", "dj", "bz", "yddh", "wldwlh"},
                             QStringLiteral("b"));
    // Quantity and amount carry the same sign as the header's money, so lines and totals agree.
    // The price stays positive: a returned line of 3 at 10 shows -3, 10 and -30.
    rows.lineColumns << std::pair<QString, QString>{QStringLiteral("sl"), s + QStringLiteral(" * b.sl")}
                     << std::pair<QString, QString>{QStringLiteral("je"), s + QStringLiteral(" * b.je")};
    // The description is copied into the function, since the local one is gone by the time a query
    // runs.
    d.statement = [rows](const QString &where) { return regroupedSql(rows, where); };
    // Drafts and void documents are no claim on either party, so they stay out whatever the user
    // enters.
    d.fixedCondition = QStringLiteral("a.sfsh = 'Y' and a.sfzf = 'N'");
    d.queryRows = partnerRows(w) + dateRows(moved + QStringLiteral("日期"), u(w.money) + QStringLiteral("期限"));
    d.boxes = {kindBox(kinds(side))};
    d.tabOrder = kindAfterSettlement();
    d.queryFailure = QStringLiteral("查询过程时出现错误!");
    return d;
}

ReportDecl openDocumentsReport(FinanceSide side)
{
    const SideWords &w = words(side);
    ReportDecl d = documentList(side, w.list, w.listCaption, w.listNode);
    // Whether a document is open is decided by the flag sfcw and not by the amounts: one with
    // nothing left to settle stays listed for as long as its flag is N.
    d.fixedCondition = QStringLiteral("a.sfsh = 'Y' and a.sfzf = 'N' and a.sfcw = 'N'");
    return d;
}

ReportDecl settlementAnalysisReport(FinanceSide side)
{
    const SideWords &w = words(side);
    ReportDecl d = documentList(side, w.analysis, w.analysisCaption, w.analysisNode);
    // Settled and open documents both pass here; the state box set up next lets the user narrow
    // them.
    d.fixedCondition = QStringLiteral("a.sfsh = 'Y' and a.sfzf = 'N'");
    d.executionColumn = QStringLiteral("a.sfcw");
    d.executionCaption = u(w.money) + QStringLiteral("状态");
    // The last character of 收款 or 付款 is 款, which makes the choices 全部, 已收款, 未收款 for sales and 全部,
    // 已付款, 未付款 for purchases.
    d.executionCaptions = {QStringLiteral("全部"), u(w.settled) + u(w.money).right(1),
                           u(w.open) + u(w.money).right(1)};
    // Sets the settled documents apart when both states are listed together.
    d.colourRules = {{QStringLiteral("sfcw"), QStringLiteral("Y"), Qt::blue}};
    return d;
}

ReportDecl depositAnalysisReport(FinanceSide side)
{
    const SideWords &w = words(side);
    const bool sales = side == FinanceSide::Sales;
    ReportDecl d = financeNamed(w.deposit, w.depositCaption, w.depositNode);
    // Has the same commands as the document lists but reads the orders, so it is built without
    // documentList: its fields, query rows and way of opening differ.
    d.rights = listRights(w.depositNode);
    d.pictureExport = false;
    d.goodsView = false;
    const QString settled = u(w.settled) + QStringLiteral("订金"), open = u(w.open) + QStringLiteral("订金");
    // Two keys are easily confused: cwyje is what has been settled of the deposit, cxyje the money
    // entered with the order itself. Sales show the customer's number where purchases show the
    // planned arrival date.
    d.columns = QList<ReportColumn>{{"wldwbh", u(w.partner) + QStringLiteral("编号"), 80},
                                    {"wldwmc", u(w.partner) + QStringLiteral("名称"), 100},
                                    {"djbh", "单据编号", 88},
                                    {"kdrq", "订单日期", 70},
                                    {"bbmc", "交易币别", 60},
                                    {"ze", "订单金额", 70},
                                    {"sxdj", "所需订金", 70},
                                    {"cwyje", settled, 70},
                                    {"hsje", open, 70},
                                    {"wqsze", "本位币|订单金额", 80},
                                    {"wqssxdj", "本位币|所需订金", 80},
                                    {"wqscwyje", QStringLiteral("本位币|") + settled, 80},
                                    {"wqshsje", QStringLiteral("本位币|") + open, 80},
                                    {"hsl", "税率(%)", 60},
                                    {"jzfs", "结帐方式", 60}}
                + (sales ? QList<ReportColumn>{{"wldwdh", "客户单号", 88}}
                         : QList<ReportColumn>{{"jhdhrq", "计划到货日期", 70}})
                + QList<ReportColumn>{{"fkqx", w.orderDue, 70},
                                      {"zffs", "支付方式", 60},
                                      {"zhmc", "帐户名称", 60},
                                      {"cxyje", u(w.money) + QStringLiteral("金额"), 70},
                                      {"cwdh", u(w.money) + QStringLiteral("单号"), 88}}
                + contactColumns(w) + stateColumns();
    // Includes the computed names of the statement below, such as hsje and wqshsje; renaming one
    // there means changing it here, in the columns and in the hidden currency list.
    const QString money = QStringLiteral("cxyje,ze,sxdj,cwyje,hsje,wqsze,wqssxdj,wqscwyje,wqshsje");
    d.formats = {.je = money, .common = "zk,hsl", .sumJe = money, .groupCommon = "zk,hsl"};
    // an order whose deposit is taken in full (or more) is blue
    d.colourRules = {{QStringLiteral("djyq"), QStringLiteral("Y"), Qt::blue}};
    // The rows are orders, so the discount setting of the orders applies and not that of the
    // deliveries or receipts.
    d.discountSetting = QString::fromLatin1(w.orderDiscount);
    d.currencyHidden = {QStringLiteral("bbmc"), QStringLiteral("wqsze"), QStringLiteral("wqssxdj"),
                        QStringLiteral("wqscwyje"), QStringLiteral("wqshsje")};
    const QString table = u(w.orders);
    // Amounts carry no sign here, unlike those of the documents. With sxdj 300, cwyje 100 and rate
    // 7, hsje is 200, wqshsje 1400 and djyq N; with cwyje 350, hsje is -50 and djyq Y. The
    // placeholder %1 stands in four places and is replaced by the rate in each.
    d.statement = [table](const QString &where) {
        return QStringLiteral("select a.*, a.sxdj - a.cwyje as hsje, a.ze * %1 as wqsze, a.sxdj * %1 as wqssxdj,"
                              " a.cwyje * %1 as wqscwyje, (a.sxdj - a.cwyje) * %1 as wqshsje,"
                              " case when coalesce(a.sxdj - a.cwyje, 0) > 0 then 'N' else 'Y' end as djyq"
                              " from %2 as a left join sp_bbyhlb as w on w.bbmc = a.bbmc%3"
                              " order by a.wldwbh nulls first, a.kdrq, a.id")
            .arg(kRate, table, where);
    };
    // An order that asks for no deposit has nothing to analyse. A null sxdj fails the comparison
    // too and is left out in the same way.
    d.fixedCondition = QStringLiteral("a.sxdj > 0 and a.sfsh = 'Y' and a.sfzf = 'N'");
    // Only this report can be searched by number. The due row still filters a.fkqx, but its
    // caption is the orders' own word: 出货期限 for sales, 付款期限 for purchases.
    d.queryRows = QList<DocQueryRow>{{.name = "Edit1", .caption = "单据编号", .column = "a.djbh", .upperCase = true}}
                  + partnerRows(w) + dateRows(QStringLiteral("订单日期"), u(w.orderDue));
    // There is no kind box and no tab order for one, because the orders are a single kind.
    d.look = {.open = ReportLook::Family, .family = QString::fromLatin1(w.orderFamily),
              .doubleClickNeedsVisible = true};
    d.closeName = QStringLiteral("SpeedButton13");
    return d;
}

QList<ReportDecl> financeDocumentReports()
{
    QList<ReportDecl> out;
    // Gives eight declarations, the four of sales before the four of purchases, each side in the
    // order statement, open documents, settlement, deposits.
    for (FinanceSide side : {FinanceSide::Sales, FinanceSide::Purchase})
        out << partnerStatementReport(side) << openDocumentsReport(side) << settlementAnalysisReport(side)
            << depositAnalysisReport(side);
    return out;
}

} // namespace qv::reports

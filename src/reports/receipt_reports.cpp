/*
 * Builds the declarations of two reports over receipt vouchers, one listing the voucher lines and
 * one adding them up per partner in base currency. Both start from receiptReport, which fills in
 * what they share, and then set their columns, formats, criteria and SQL function. The report
 * window calls that function with a condition text and runs the result. Column fields must
 * therefore match the names the SQL selects, and criteria must use its table aliases, so an alias
 * changes in both places together.
 */
#include "reports/receipt_reports.h"

Tsp_skdmx_frm *sp_skdmx_frm = nullptr;
Tsp_skdhz_frm *sp_skdhz_frm = nullptr;

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;
using qv::docs::QueryPicker;

namespace {

// The money a row received: its line's bckje, or the voucher total for a
// voucher without lines (a line without an amount adds nothing rather than
// the whole voucher again).
const QString kReceived = QStringLiteral("(case when b.id is null then a.ze else b.bckje end)");
// The factor to base currency. A voucher whose currency has no row or no rate in sp_bbyhlb counts
// at face value: 100 at a rate of 7 gives 700, without a rate 100. Without the coalesce such
// amounts would become null and drop out of the sums.
const QString kRate = QStringLiteral("coalesce(w.hl, 1)");

/// The eighteen criteria; `partnerName` is the column 往来单位名称% tests
/// ("a.wldwmc" the name on the voucher, "c.wldwmc" the partner's current one).
QList<DocQueryRow> receiptQueryRows(const QString &partnerName)
{
    // A condition on the line alias b, such as 销售单据, removes vouchers without lines, because their
    // joined columns are null and match nothing. In the summary it also narrows the sum to the
    // matching lines.
    return QList<DocQueryRow>{
        {.name = "Edit61", .caption = "单据编号", .column = "a.djbh", .upperCase = true},
        {.name = "Edit69", .caption = "原始单号%", .column = "a.ysdh", .match = QueryMatch::Contains},
        {.name = "Edit55", .caption = "往来单位编号", .column = "a.wldwbh", .picker = QueryPicker::Partner,
         .pickerName = "SpeedButton3"},
        {.name = "Edit56", .caption = "往来单位名称%", .column = partnerName, .match = QueryMatch::Contains},
        {.name = "Edit57", .caption = "经办人编号", .column = "a.jbrbh", .picker = QueryPicker::Staff,
         .pickerName = "SpeedButton4"},
        {.name = "Edit58", .caption = "经办人姓名", .column = "a.jbrxm"},
        {.name = "ComboBox67", .caption = "支付方式", .column = "a.zffs",
         .listSql = "select zffs from sp_zffsb order by zffs", .upperCase = true},
        {.name = "ComboBox68", .caption = "帐户名称", .column = "a.zhmc",
         .listSql = "select zhmc from sp_zhxxb order by zhmc", .upperCase = true},
        {.name = "ComboBox76", .caption = "单据类型", .column = "a.djlx",
         .items = {"手动生成", "自动生成", "自动转手动"}, .upperCase = true},
        {.name = "ComboBox75", .caption = "收款类型", .column = "a.lx", .items = {"预收款", "应收款", "其它收款"},
         .upperCase = true},
        {.name = "Edit76", .caption = "销售订单号", .column = "a.dddh", .upperCase = true},
        {.name = "Edit77", .caption = "源单单号%", .column = "a.yddh", .match = QueryMatch::Contains, .upperCase = true},
        {.name = "Edit70", .caption = "销售单据", .column = "b.dh", .upperCase = true},
        {.name = "ComboBox93", .caption = "交易币别", .column = "a.bbmc",
         .listSql = "select bbmc from sp_bbyhlb order by bbmc", .currency = true, .labelName = "Label93"},
    } + stateReportRows() + QList<DocQueryRow>{dateReportRow(QStringLiteral("收款日期"))};
}

ReportDecl receiptReport(const char *name, const char *caption, const char *action, const char *node)
{
    ReportDecl d;
    d.name = QString::fromUtf8(name);
    d.caption = QString::fromUtf8(caption);
    d.action = QString::fromUtf8(action);
    // The window appends the caption to this folder to get its help topic, so the trailing
    // backslash has to stay.
    d.helpFolder = QStringLiteral("财务管理\\收款单\\");
    // one export, without pictures; 网格列 on k5
    d.rights = {.node = QString::fromUtf8(node), .exportPictures = QString(), .columns = QStringLiteral("k5")};
    // With this off the export button exports at once and does not open the menu with the two
    // picture choices.
    d.pictureExport = false;
    // Dropping the four characters of "_frm" turns "sp_skdmx_frm" into "sp_skdmxfind_frm", so a
    // report name has to end that way.
    d.queryName = d.name.chopped(4) + QStringLiteral("find_frm");
    return d;
}

} // namespace

// `where` is empty or a whole clause with its leading space, like " where 1=2 ", because it is
// joined directly to the last join. The three texts go in through one arg call, so a percent sign
// with a digit inside `where` is not taken for a placeholder.
QString receiptDetailSql(const QString &where)
{
    return QStringLiteral(
               "select a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, a.dz, a.yb, a.dh, a.shouji, a.cz, a.lxr_xm,"
               " a.lxr_bm, a.lxr_lxdh, a.lxr_shouji, a.sfsh, a.sfzf, a.zffs, a.zhmc, a.ysdh, a.lx, a.dddh, a.djlx,"
               " a.yddh, a.bbmc, b.dh as djdh, b.rq, b.ze, b.yje, b.wje, %1 as bckje, b.hsje, b.bz,"
               " b.ze * %2 as sumze, b.yje * %2 as sumyje, b.wje * %2 as sumwje, %1 * %2 as sumbckje,"
               " b.hsje * %2 as sumhsje"
               " from sp_skdb as a left join sp_skdjlb as b on a.djbh = b.djbh"
               " left join sp_bbyhlb as w on w.bbmc = a.bbmc%3"
               " order by a.wldwbh, a.djbh, b.id")
        .arg(kReceived, kRate, where);
}

// Each line is converted before it is added, so vouchers in different currencies can share one
// sum. Lines of 300 and 200 and a voucher of 80 without lines, all at rate 1, give 580. The joins
// to sp_wldwb and sp_bbyhlb must find at most one row per voucher, or its amounts are counted
// repeatedly.
QString receiptSummarySql(const QString &where)
{
    return QStringLiteral("select a.wldwbh, c.wldwmc, sum(%1 * %2) as sumwqsje"
                          " from sp_skdb as a left join sp_skdjlb as b on a.djbh = b.djbh"
                          " left join sp_wldwb as c on c.wldwbh = a.wldwbh"
                          " left join sp_bbyhlb as w on w.bbmc = a.bbmc%3"
                          " group by a.wldwbh, c.wldwmc order by a.wldwbh")
        .arg(kReceived, kRate, where);
}

ReportDecl receiptDetailReport()
{
    ReportDecl d = receiptReport("sp_skdmx_frm", "收款单明细表", "cwgl_skdmx", "07a1f2");
    // Here dh is the partner's telephone from the voucher, while the line's sales document, also
    // called dh in its table, is selected as djdh.
    d.columns = {
        {"djbh", "单据编号", 100},     {"kdrq", "收款日期", 80},      {"jbrxm", "经办人", 60},
        {"wldwbh", "往来单位编号", 80}, {"wldwmc", "往来单位名称", 120}, {"dz", "地址", 120},
        {"dh", "座机", 80},            {"cz", "传真", 80},            {"lxr_xm", "联系人", 60},
        {"sfsh", "审核", 40},          {"sfzf", "作废", 40},          {"bz", "备注", 120},
        {"yb", "邮编", 60},            {"shouji", "手机", 80},        {"lxr_bm", "联系人部门", 80},
        {"lxr_lxdh", "联系人座机", 80}, {"lxr_shouji", "联系人手机", 80}, {"zffs", "支付方式", 70},
        {"zhmc", "帐户名称", 80},      {"ysdh", "原始单号", 90},      {"djdh", "销售单据", 100},
        {"rq", "出货日期", 80},        {"ze", "出货金额", 80},        {"yje", "已收金额", 80},
        {"wje", "未收金额", 80},       {"bckje", "本次收款金额", 90}, {"hsje", "还剩金额", 80},
        {"lx", "收款类型", 70},        {"dddh", "销售订单号", 100},   {"djlx", "单据类型", 80},
        {"yddh", "源单单号", 100},     {"bbmc", "交易币别", 60},      {"sumze", "本位币|出货金额", 80},
        {"sumyje", "本位币|已收金额", 80}, {"sumwje", "本位币|未收金额", 80},
        {"sumbckje", "本位币|本次收款金额", 90}, {"sumhsje", "本位币|还剩金额", 80},
    };
    // One list serves both the cell format and the footer sums, so an amount added here gets its
    // total too.
    const QString amounts = QStringLiteral("ze,yje,wje,bckje,hsje,sumze,sumyje,sumwje,sumbckje,sumhsje");
    d.formats = {.je = amounts, .sumJe = amounts};
    // The colour rules run in order and the last match wins, so a voucher both approved and void
    // shows red, not blue.
    d.rowColours = RowColours::ApprovedVoid;
    // These columns are hidden unless the currency setting is on; the amounts in the voucher's own
    // currency stay visible.
    d.currencyHidden = {QStringLiteral("bbmc"),   QStringLiteral("sumze"),    QStringLiteral("sumyje"),
                        QStringLiteral("sumwje"), QStringLiteral("sumbckje"), QStringLiteral("sumhsje")};
    d.statement = receiptDetailSql;
    // The detail statement does not join sp_wldwb, so the name on the voucher is the one it can
    // test.
    d.queryRows = receiptQueryRows(QStringLiteral("a.wldwmc"));
    return d;
}

ReportDecl receiptSummaryReport()
{
    ReportDecl d = receiptReport("sp_skdhz_frm", "收款单汇总表", "cwgl_skdhz", "07a1f3");
    d.columns = {{"wldwbh", "往来单位编号", 100}, {"wldwmc", "往来单位名称", 160}, {"sumwqsje", "本位币|收款金额", 100}};
    d.formats = {.je = "sumwqsje", .sumJe = "sumwqsje"};
    d.currencyStripped = {QStringLiteral("sumwqsje")};
    // With currencies off, cutting four characters turns "本位币|收款金额" into "收款金额"; the count
    // includes the bar.
    d.currencyStrip = 4; // "本位币|"
    // Once the operator has used the column dialog, the title stripping is not run again and the
    // grid stays as the dialog left it.
    d.reapplyRules = false;
    d.statement = receiptSummarySql;
    // The summary shows and groups by the partner's current name, so the criterion tests that same
    // column.
    d.queryRows = receiptQueryRows(QStringLiteral("c.wldwmc"));
    return d;
}

} // namespace qv::reports

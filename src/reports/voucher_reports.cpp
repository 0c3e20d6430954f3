#include "reports/voucher_reports.h"

#include <QHash>

#include <utility>

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;
using qv::docs::QueryPicker;

namespace {

/// What the receipt and the payment side differ in.
struct VoucherSide {
    const char *code;     ///< "sk": tables sp_skdb, sp_skdjlb; keys sp_skdmx_frm, sp_skdhz_frm; actions cwgl_skdmx …
    const char *voucher;  ///< "收款单"
    const char *money;    ///< "收款": 收款日期, 收款类型, 收款金额, 本次收款金额
    const char *done;     ///< "收": 已收金额, 未收金额
    const char *trade;    ///< "销售": 销售单据, 销售订单号
    const char *settled;  ///< "出货": 出货日期, 出货金额
    const char *node;     ///< "07a1": rights 07a1f2…, 07a1f3…
    QStringList types;    ///< 收款类型 / 付款类型, the advance ("预收款") first
    QList<std::pair<QString, int>> columns; ///< the detail's default column order and widths
    const char *offset;      ///< "yscys": the offset reports sp_yscysmx_frm, cwgl_yscysmx …
    const char *offsetTitle; ///< "预收冲应收"
    const char *offsetNode;  ///< "07a3": rights 07a3f2…, 07a3f3…
    bool tailAfterState = false; ///< the voucher reports' dialog: 单据 and 交易币别 after 审核 and 作废

    QString advance() const { return types.first(); }
};

const VoucherSide &receiptSide()
{
    static const VoucherSide s{
        "sk", "收款单", "收款", "收", "销售", "出货", "07a1", {"预收款", "应收款", "其它收款"},
        {{"djbh", 100}, {"kdrq", 80}, {"jbrxm", 60}, {"wldwbh", 80}, {"wldwmc", 120}, {"dz", 120}, {"dh", 80},
         {"cz", 80}, {"lxr_xm", 60}, {"sfsh", 40}, {"sfzf", 40}, {"bz", 120}, {"yb", 60}, {"shouji", 80},
         {"lxr_bm", 80}, {"lxr_lxdh", 80}, {"lxr_shouji", 80}, {"zffs", 70}, {"zhmc", 80}, {"ysdh", 90},
         {"djdh", 100}, {"rq", 80}, {"ze", 80}, {"yje", 80}, {"wje", 80}, {"bckje", 90}, {"hsje", 80}, {"lx", 70},
         {"dddh", 100}, {"djlx", 80}, {"yddh", 100}, {"bbmc", 60}, {"sumze", 80}, {"sumyje", 80}, {"sumwje", 80},
         {"sumbckje", 90}, {"sumhsje", 80}},
        "yscys", "预收冲应收", "07a3"};
    return s;
}

const VoucherSide &paymentSide()
{
    static const VoucherSide s{
        "fk", "付款单", "付款", "付", "采购", "进货", "07a2", {"预付款", "应付款", "其它付款"},
        {{"wldwbh", 80}, {"wldwmc", 100}, {"djbh", 80}, {"kdrq", 70}, {"lx", 60}, {"djdh", 88}, {"rq", 70},
         {"zffs", 60}, {"zhmc", 60}, {"ysdh", 88}, {"bbmc", 80}, {"ze", 70}, {"yje", 70}, {"wje", 70}, {"bckje", 80},
         {"hsje", 70}, {"sumze", 70}, {"sumyje", 70}, {"sumwje", 70}, {"sumbckje", 80}, {"sumhsje", 70}, {"dz", 120},
         {"yb", 60}, {"dh", 100}, {"shouji", 100}, {"cz", 100}, {"lxr_xm", 60}, {"lxr_bm", 60}, {"lxr_lxdh", 100},
         {"lxr_shouji", 100}, {"jbrxm", 60}, {"sfsh", 40}, {"sfzf", 40}, {"dddh", 88}, {"djlx", 60}, {"yddh", 88},
         {"bz", 150}},
        "yfcyf", "预付冲应付", "07a4", true};
    return s;
}

// The money a row moved: its line's bckje, or the voucher total for a
// voucher without lines (a line without an amount adds nothing rather than
// the whole voucher again).
const QString kPaid = QStringLiteral("(case when b.id is null then a.ze else b.bckje end)");
const QString kRate = QStringLiteral("coalesce(w.hl, 1)");

/// The vouchers of side `s` as a, joined to their lines `lines` as b (none: no join).
QString tables(const VoucherSide &s, const QString &lines)
{
    QString from = QStringLiteral(" from sp_%1db as a").arg(QLatin1String(s.code));
    if (!lines.isEmpty())
        from += QStringLiteral(" left join %1 as b on a.djbh = b.djbh").arg(lines);
    return from;
}

QString voucherLines(const VoucherSide &s) { return QStringLiteral("sp_%1djlb").arg(QLatin1String(s.code)); }
QString offsetLines(const VoucherSide &s) { return QStringLiteral("sp_%1djl02b").arg(QLatin1String(s.code)); }

/// The criteria of the voucher reports and the offset reports: the
/// voucher's boxes; `partnerName` is the column 往来单位名称% tests
/// ("a.wldwmc" the name on the voucher, "c.wldwmc" the partner's current
/// one); `typeBox` adds 收款类型/付款类型, `lineBox` 销售单据/采购单据 (b.dh).
QList<DocQueryRow> voucherTailRows(const VoucherSide &s, bool lineBox);

QList<DocQueryRow> voucherQueryRows(const VoucherSide &s, const QString &partnerName, bool typeBox, bool lineBox,
                                    bool withTail = true)
{
    const QString money = QString::fromUtf8(s.money), trade = QString::fromUtf8(s.trade);
    QList<DocQueryRow> rows{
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
    };
    if (typeBox)
        rows << DocQueryRow{.name = "ComboBox75", .caption = money + QStringLiteral("类型"), .column = "a.lx",
                            .items = s.types, .upperCase = true};
    rows << DocQueryRow{.name = "Edit76", .caption = trade + QStringLiteral("订单号"), .column = "a.dddh",
                        .upperCase = true}
         << DocQueryRow{.name = "Edit77", .caption = "源单单号%", .column = "a.yddh", .match = QueryMatch::Contains,
                        .upperCase = true};
    return withTail ? rows << voucherTailRows(s, lineBox) : rows;
}

/// 销售单据/采购单据 (b.dh) when `lineBox`, then 交易币别.
QList<DocQueryRow> voucherTailRows(const VoucherSide &s, bool lineBox)
{
    QList<DocQueryRow> rows;
    if (lineBox)
        rows << DocQueryRow{.name = "Edit70", .caption = QString::fromUtf8(s.trade) + QStringLiteral("单据"),
                            .column = "b.dh", .upperCase = true};
    return rows << DocQueryRow{.name = "ComboBox93", .caption = "交易币别", .column = "a.bbmc",
                               .listSql = "select bbmc from sp_bbyhlb order by bbmc", .currency = true,
                               .labelName = "Label93"};
}

/// A finance report `code` ("fkdmx", "yfcyfhz"): window sp_<code>_frm, action
/// cwgl_<code>, help under 财务管理\<folder>\, rights node + k1 … k5, one export
/// without pictures, no goods view (the rows are vouchers, not goods).
ReportDecl financeReport(const QString &code, const QString &caption, const QString &folder, const QString &node)
{
    ReportDecl d;
    d.name = QStringLiteral("sp_%1_frm").arg(code);
    d.caption = caption;
    d.action = QStringLiteral("cwgl_") + code;
    d.helpFolder = QStringLiteral("财务管理\\%1\\").arg(folder);
    // one export, without pictures; 网格列 on k5
    d.rights = {.node = node, .exportPictures = QString(), .columns = QStringLiteral("k5")};
    d.pictureExport = false;
    d.goodsView = false;
    d.queryName = d.name.chopped(4) + QStringLiteral("find_frm");
    return d;
}

ReportDecl voucherReport(const VoucherSide &s, bool detail)
{
    const QString voucher = QString::fromUtf8(s.voucher);
    ReportDecl d = financeReport(QLatin1String(s.code) + QStringLiteral("d") + (detail ? "mx" : "hz"),
                                 voucher + (detail ? QStringLiteral("明细表") : QStringLiteral("汇总表")), voucher,
                                 QString::fromLatin1(s.node) + (detail ? "f2" : "f3"));
    const bool tailLast = s.tailAfterState;
    const QString partnerName = detail ? QStringLiteral("a.wldwmc") : QStringLiteral("c.wldwmc");
    d.queryRows = voucherQueryRows(s, partnerName, true, true, !tailLast) + stateReportRows();
    if (tailLast)
        d.queryRows << voucherTailRows(s, true);
    d.queryRows << dateReportRow(QString::fromUtf8(s.money) + QStringLiteral("日期"));
    // what escapes 查询, 网格列, 打印 and 设计 is not caught
    d.toolFailure = qv::OnFailure::errorDisplay();
    d.printFailure = qv::OnFailure::errorDisplay();
    return d;
}

/// The offset reports select approved, not void advances of the side, by
/// their voucher date (unticked at first) and the date their offsets last
/// changed (this month), and by 执行情况 on the advance's sfone.
ReportDecl offsetReport(const VoucherSide &s, bool detail)
{
    const QString title = QString::fromUtf8(s.offsetTitle);
    ReportDecl d = financeReport(QLatin1String(s.offset) + (detail ? "mx" : "hz"),
                                 title + (detail ? QStringLiteral("明细表") : QStringLiteral("汇总表")), title,
                                 QString::fromLatin1(s.offsetNode) + (detail ? "f2" : "f3"));
    DocQueryRow paid = dateReportRow(QString::fromUtf8(s.money) + QStringLiteral("日期"));
    paid.ticked = false;
    DocQueryRow offset = dateReportRow(QStringLiteral("冲款日期"), QStringLiteral("a.ckrq"),
                                       QStringLiteral("DateTimePicker5"), QStringLiteral("DateTimePicker6"));
    offset.ticked = true;
    d.queryRows = voucherQueryRows(s, detail ? QStringLiteral("a.wldwmc") : QStringLiteral("c.wldwmc"), false, detail) +
                  QList<DocQueryRow>{paid, offset};
    d.fixedCondition = QStringLiteral("a.lx = :%1 and a.sfsh = 'Y' and a.sfzf = 'N'");
    d.fixedValues = {s.advance()};
    d.executionColumn = QStringLiteral("a.sfone");
    return d;
}

/// The voucher's columns, then the line's as `paid` gives bckje, with the
/// line amounts in base currency; `extra` are further voucher columns.
QString detailSql(const VoucherSide &s, const QString &lines, const QString &paid, const QString &extra,
                  const QString &where)
{
    return QStringLiteral(
               "select a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, a.dz, a.yb, a.dh, a.shouji, a.cz, a.lxr_xm,"
               " a.lxr_bm, a.lxr_lxdh, a.lxr_shouji, a.sfsh, a.sfzf, a.zffs, a.zhmc, a.ysdh, a.lx, a.dddh, a.djlx,"
               " a.yddh, a.bbmc%5, b.dh as djdh, b.rq, b.ze, b.yje, b.wje, %1 as bckje, b.hsje, b.bz,"
               " b.ze * %2 as sumze, b.yje * %2 as sumyje, b.wje * %2 as sumwje, %1 * %2 as sumbckje,"
               " b.hsje * %2 as sumhsje%3"
               " left join sp_bbyhlb as w on w.bbmc = a.bbmc%4"
               " order by a.wldwbh, a.djbh, b.id")
        .arg(paid, kRate, tables(s, lines), where, extra);
}

/// Per partner number with the register's current name: `sums` over the
/// vouchers (joined to `lines` when not empty).
QString summarySql(const VoucherSide &s, const QString &lines, const QString &sums, const QString &where)
{
    return QStringLiteral("select a.wldwbh, c.wldwmc, %1%2"
                          " left join sp_wldwb as c on c.wldwbh = a.wldwbh"
                          " left join sp_bbyhlb as w on w.bbmc = a.bbmc%3"
                          " group by a.wldwbh, c.wldwmc order by a.wldwbh")
        .arg(sums, tables(s, lines), where);
}

/// The detail reports' titles; `now` names the line's amount of this
/// voucher (本次付款金额, 本次冲款金额).
QHash<QString, QString> detailTitles(const VoucherSide &s, const QString &now)
{
    const QString money = QString::fromUtf8(s.money), done = QString::fromUtf8(s.done),
                  trade = QString::fromUtf8(s.trade), settled = QString::fromUtf8(s.settled);
    return {
        {"djbh", "单据编号"},
        {"kdrq", money + "日期"},
        {"jbrxm", "经办人"},
        {"wldwbh", "往来单位编号"},
        {"wldwmc", "往来单位名称"},
        {"dz", "地址"},
        {"dh", "座机"},
        {"cz", "传真"},
        {"lxr_xm", "联系人"},
        {"sfsh", "审核"},
        {"sfzf", "作废"},
        {"bz", "备注"},
        {"yb", "邮编"},
        {"shouji", "手机"},
        {"lxr_bm", "联系人部门"},
        {"lxr_lxdh", "联系人座机"},
        {"lxr_shouji", "联系人手机"},
        {"zffs", "支付方式"},
        {"zhmc", "帐户名称"},
        {"ysdh", "原始单号"},
        {"djdh", trade + "单据"},
        {"rq", settled + "日期"},
        {"ze", settled + "金额"},
        {"yje", "已" + done + "金额"},
        {"wje", "未" + done + "金额"},
        {"bckje", "本次" + now + "金额"},
        {"hsje", "还剩金额"},
        {"lx", money + "类型"},
        {"dddh", trade + "订单号"},
        {"djlx", "单据类型"},
        {"yddh", "源单单号"},
        {"bbmc", "交易币别"},
        {"sumze", "本位币|" + settled + "金额"},
        {"sumyje", "本位币|已" + done + "金额"},
        {"sumwje", "本位币|未" + done + "金额"},
        {"sumbckje", "本位币|本次" + now + "金额"},
        {"sumhsje", "本位币|还剩金额"},
        {"yze", s.advance() + "总额"},
        {"ycje", "已冲金额"},
        {"sfone", "已完成"},
        {"ckrxm", "冲款员"},
        {"ckrq", "冲款日期"},
    };
}

const QString kLineAmounts = QStringLiteral("ze,yje,wje,bckje,hsje,sumze,sumyje,sumwje,sumbckje,sumhsje");

/// What the detail reports share: columns, line amounts summed in the
/// footer, the currency column and the base-currency amounts hidden while
/// currencies are off.
void detailColumns(ReportDecl &d, const QList<std::pair<QString, int>> &columns, const QHash<QString, QString> &titles)
{
    for (const auto &[field, width] : columns)
        d.columns << ReportColumn{field, titles.value(field), width};
    d.formats = {.je = kLineAmounts, .sumJe = kLineAmounts};
    d.currencyHidden = {QStringLiteral("bbmc"),   QStringLiteral("sumze"),    QStringLiteral("sumyje"),
                        QStringLiteral("sumwje"), QStringLiteral("sumbckje"), QStringLiteral("sumhsje")};
}

ReportDecl voucherDetail(const VoucherSide &s)
{
    ReportDecl d = voucherReport(s, true);
    detailColumns(d, s.columns, detailTitles(s, QString::fromUtf8(s.money)));
    d.rowColours = RowColours::ApprovedVoid;
    d.statement = [&s](const QString &where) { return detailSql(s, voucherLines(s), kPaid, QString(), where); };
    return d;
}

ReportDecl voucherSummary(const VoucherSide &s, int codeWidth, int nameWidth)
{
    ReportDecl d = voucherReport(s, false);
    d.speed = ReportSpeed::Grouped;
    d.grouped = true;
    d.columns = {{"wldwbh", "往来单位编号", codeWidth},
                 {"wldwmc", "往来单位名称", nameWidth},
                 {"sumwqsje", QStringLiteral("本位币|%1金额").arg(QString::fromUtf8(s.money)), 100}};
    d.formats = {.je = "sumwqsje", .sumJe = "sumwqsje"};
    d.currencyStripped = {QStringLiteral("sumwqsje")};
    d.currencyStrip = 4; // "本位币|"
    d.reapplyRules = false;
    d.statement = [&s](const QString &where) {
        return summarySql(s, voucherLines(s), QStringLiteral("sum(%1 * %2) as sumwqsje").arg(kPaid, kRate), where);
    };
    return d;
}

/// One row per offset line of an advance (an advance without offsets as one
/// row with empty line columns); the advance's total and offset amount show
/// on each of its rows, so the footer sums only the line amounts.
ReportDecl offsetDetail(const VoucherSide &s)
{
    ReportDecl d = offsetReport(s, true);
    static const QList<std::pair<QString, int>> columns{
        {"wldwbh", 80},     {"wldwmc", 120},   {"djbh", 100},     {"kdrq", 80},     {"lx", 60},
        {"bbmc", 60},       {"yze", 80},       {"ycje", 80},      {"sfone", 50},    {"djdh", 100},
        {"rq", 80},         {"ze", 80},        {"yje", 80},       {"wje", 80},      {"bckje", 90},
        {"hsje", 80},       {"sumze", 80},     {"sumyje", 80},    {"sumwje", 80},   {"sumbckje", 90},
        {"sumhsje", 80},    {"ckrxm", 60},     {"ckrq", 110},     {"zffs", 60},     {"zhmc", 80},
        {"ysdh", 90},       {"dz", 120},       {"yb", 60},        {"dh", 90},       {"shouji", 90},
        {"cz", 90},         {"lxr_xm", 60},    {"lxr_bm", 70},    {"lxr_lxdh", 90}, {"lxr_shouji", 90},
        {"jbrxm", 60},      {"sfsh", 40},      {"sfzf", 40},      {"dddh", 100},    {"djlx", 70},
        {"yddh", 100},      {"bz", 150}};
    detailColumns(d, columns, detailTitles(s, QStringLiteral("冲款")));
    d.formats.je = QStringLiteral("yze,ycje,") + kLineAmounts;
    d.formats.groupJe = QStringLiteral("yze,ycje");
    d.rowColours = RowColours::Finished;
    d.statement = [&s](const QString &where) {
        return detailSql(s, offsetLines(s), QStringLiteral("b.bckje"),
                         QStringLiteral(", a.ze as yze, a.ycje, a.sfone, a.ckrxm, a.ckrq"), where);
    };
    return d;
}

/// Per partner: the advances' totals and offset amounts in base currency;
/// the offset lines are not read.
ReportDecl offsetSummary(const VoucherSide &s)
{
    ReportDecl d = offsetReport(s, false);
    d.speed = ReportSpeed::Grouped;
    d.grouped = true;
    d.columns = {{"wldwbh", "往来单位编号", 80},
                 {"wldwmc", "往来单位名称", 200},
                 {"sumwqsje", QStringLiteral("本位币|") + s.advance() + QStringLiteral("金额"), 110},
                 {"sumwqsycje", "本位币|已冲金额", 110}};
    d.formats = {.je = "sumwqsje,sumwqsycje", .sumJe = "sumwqsje,sumwqsycje"};
    d.currencyStripped = {QStringLiteral("sumwqsje"), QStringLiteral("sumwqsycje")};
    d.currencyStrip = 4; // "本位币|"
    d.reapplyRules = false;
    d.statement = [&s](const QString &where) {
        return summarySql(s, QString(),
                          QStringLiteral("sum(a.ze * %1) as sumwqsje, sum(a.ycje * %1) as sumwqsycje").arg(kRate),
                          where);
    };
    return d;
}

} // namespace

ReportDecl receiptDetailReport() { return voucherDetail(receiptSide()); }
ReportDecl receiptSummaryReport() { return voucherSummary(receiptSide(), 100, 160); }
ReportDecl paymentDetailReport() { return voucherDetail(paymentSide()); }
ReportDecl paymentSummaryReport() { return voucherSummary(paymentSide(), 80, 200); }
ReportDecl offsetPaymentDetailReport() { return offsetDetail(paymentSide()); }
ReportDecl offsetReceiptDetailReport() { return offsetDetail(receiptSide()); }
ReportDecl offsetPaymentSummaryReport() { return offsetSummary(paymentSide()); }
ReportDecl offsetReceiptSummaryReport() { return offsetSummary(receiptSide()); }

QList<ReportDecl> voucherReports()
{
    return {receiptDetailReport(),       receiptSummaryReport(),      paymentDetailReport(),
            paymentSummaryReport(),      offsetPaymentDetailReport(), offsetReceiptDetailReport(),
            offsetPaymentSummaryReport(), offsetReceiptSummaryReport()};
}

} // namespace qv::reports

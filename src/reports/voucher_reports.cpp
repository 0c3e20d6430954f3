#include "reports/voucher_reports.h"

#include <QHash>

#include <utility>

Tsp_skdmx_frm *sp_skdmx_frm = nullptr;
Tsp_skdhz_frm *sp_skdhz_frm = nullptr;
Tsp_fkdmx_frm *sp_fkdmx_frm = nullptr;
Tsp_fkdhz_frm *sp_fkdhz_frm = nullptr;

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
    QStringList types;    ///< 收款类型 / 付款类型
    QList<std::pair<QString, int>> columns; ///< the detail's default column order and widths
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
         {"sumbckje", 90}, {"sumhsje", 80}}};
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
         {"bz", 150}}};
    return s;
}

// The money a row moved: its line's bckje, or the voucher total for a
// voucher without lines (a line without an amount adds nothing rather than
// the whole voucher again).
const QString kPaid = QStringLiteral("(case when b.id is null then a.ze else b.bckje end)");
const QString kRate = QStringLiteral("coalesce(w.hl, 1)");

QString tables(const VoucherSide &s)
{
    return QStringLiteral(" from sp_%1db as a left join sp_%1djlb as b on a.djbh = b.djbh").arg(QLatin1String(s.code));
}

/// The eighteen criteria; `partnerName` is the column 往来单位名称% tests
/// ("a.wldwmc" the name on the voucher, "c.wldwmc" the partner's current one).
QList<DocQueryRow> voucherQueryRows(const VoucherSide &s, const QString &partnerName)
{
    const QString money = QString::fromUtf8(s.money), trade = QString::fromUtf8(s.trade);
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
        {.name = "ComboBox75", .caption = money + QStringLiteral("类型"), .column = "a.lx", .items = s.types,
         .upperCase = true},
        {.name = "Edit76", .caption = trade + QStringLiteral("订单号"), .column = "a.dddh", .upperCase = true},
        {.name = "Edit77", .caption = "源单单号%", .column = "a.yddh", .match = QueryMatch::Contains, .upperCase = true},
        {.name = "Edit70", .caption = trade + QStringLiteral("单据"), .column = "b.dh", .upperCase = true},
        {.name = "ComboBox93", .caption = "交易币别", .column = "a.bbmc",
         .listSql = "select bbmc from sp_bbyhlb order by bbmc", .currency = true, .labelName = "Label93"},
    } + stateReportRows() + QList<DocQueryRow>{dateReportRow(money + QStringLiteral("日期"))};
}

ReportDecl voucherReport(const VoucherSide &s, bool detail)
{
    const QLatin1String kind(detail ? "mx" : "hz");
    const QString code = QString::fromLatin1(s.code), voucher = QString::fromUtf8(s.voucher);
    ReportDecl d;
    d.name = QStringLiteral("sp_%1d%2_frm").arg(code, kind);
    d.caption = voucher + (detail ? QStringLiteral("明细表") : QStringLiteral("汇总表"));
    d.action = QStringLiteral("cwgl_%1d%2").arg(code, kind);
    d.helpFolder = QStringLiteral("财务管理\\%1\\").arg(voucher);
    // one export, without pictures; 网格列 on k5
    d.rights = {.node = QString::fromLatin1(s.node) + (detail ? QStringLiteral("f2") : QStringLiteral("f3")),
                .exportPictures = QString(),
                .columns = QStringLiteral("k5")};
    d.pictureExport = false;
    d.queryName = d.name.chopped(4) + QStringLiteral("find_frm");
    return d;
}

QString voucherDetailSql(const VoucherSide &s, const QString &where)
{
    return QStringLiteral(
               "select a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, a.dz, a.yb, a.dh, a.shouji, a.cz, a.lxr_xm,"
               " a.lxr_bm, a.lxr_lxdh, a.lxr_shouji, a.sfsh, a.sfzf, a.zffs, a.zhmc, a.ysdh, a.lx, a.dddh, a.djlx,"
               " a.yddh, a.bbmc, b.dh as djdh, b.rq, b.ze, b.yje, b.wje, %1 as bckje, b.hsje, b.bz,"
               " b.ze * %2 as sumze, b.yje * %2 as sumyje, b.wje * %2 as sumwje, %1 * %2 as sumbckje,"
               " b.hsje * %2 as sumhsje%3"
               " left join sp_bbyhlb as w on w.bbmc = a.bbmc%4"
               " order by a.wldwbh, a.djbh, b.id")
        .arg(kPaid, kRate, tables(s), where);
}

QString voucherSummarySql(const VoucherSide &s, const QString &where)
{
    return QStringLiteral("select a.wldwbh, c.wldwmc, sum(%1 * %2) as sumwqsje%3"
                          " left join sp_wldwb as c on c.wldwbh = a.wldwbh"
                          " left join sp_bbyhlb as w on w.bbmc = a.bbmc%4"
                          " group by a.wldwbh, c.wldwmc order by a.wldwbh")
        .arg(kPaid, kRate, tables(s), where);
}

ReportDecl voucherDetail(const VoucherSide &s)
{
    ReportDecl d = voucherReport(s, true);
    const QString money = QString::fromUtf8(s.money), done = QString::fromUtf8(s.done),
                  trade = QString::fromUtf8(s.trade), settled = QString::fromUtf8(s.settled);
    const QHash<QString, QString> titles{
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
        {"bckje", "本次" + money + "金额"},
        {"hsje", "还剩金额"},
        {"lx", money + "类型"},
        {"dddh", trade + "订单号"},
        {"djlx", "单据类型"},
        {"yddh", "源单单号"},
        {"bbmc", "交易币别"},
        {"sumze", "本位币|" + settled + "金额"},
        {"sumyje", "本位币|已" + done + "金额"},
        {"sumwje", "本位币|未" + done + "金额"},
        {"sumbckje", "本位币|本次" + money + "金额"},
        {"sumhsje", "本位币|还剩金额"},
    };
    for (const auto &[field, width] : s.columns)
        d.columns << ReportColumn{field, titles.value(field), width};
    const QString amounts = QStringLiteral("ze,yje,wje,bckje,hsje,sumze,sumyje,sumwje,sumbckje,sumhsje");
    d.formats = {.je = amounts, .sumJe = amounts};
    d.rowColours = RowColours::ApprovedVoid;
    d.currencyHidden = {QStringLiteral("bbmc"),   QStringLiteral("sumze"),    QStringLiteral("sumyje"),
                        QStringLiteral("sumwje"), QStringLiteral("sumbckje"), QStringLiteral("sumhsje")};
    d.statement = [&s](const QString &where) { return voucherDetailSql(s, where); };
    d.queryRows = voucherQueryRows(s, QStringLiteral("a.wldwmc"));
    return d;
}

ReportDecl voucherSummary(const VoucherSide &s, int codeWidth, int nameWidth)
{
    ReportDecl d = voucherReport(s, false);
    d.columns = {{"wldwbh", "往来单位编号", codeWidth},
                 {"wldwmc", "往来单位名称", nameWidth},
                 {"sumwqsje", QStringLiteral("本位币|%1金额").arg(QString::fromUtf8(s.money)), 100}};
    d.formats = {.je = "sumwqsje", .sumJe = "sumwqsje"};
    d.currencyStripped = {QStringLiteral("sumwqsje")};
    d.currencyStrip = 4; // "本位币|"
    d.reapplyRules = false;
    d.statement = [&s](const QString &where) { return voucherSummarySql(s, where); };
    d.queryRows = voucherQueryRows(s, QStringLiteral("c.wldwmc"));
    return d;
}

} // namespace

ReportDecl receiptDetailReport() { return voucherDetail(receiptSide()); }
ReportDecl receiptSummaryReport() { return voucherSummary(receiptSide(), 100, 160); }
ReportDecl paymentDetailReport() { return voucherDetail(paymentSide()); }
ReportDecl paymentSummaryReport() { return voucherSummary(paymentSide(), 80, 200); }

} // namespace qv::reports

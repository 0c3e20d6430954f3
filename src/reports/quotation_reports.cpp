/*
 * Declares the detail and summary reports over sales quotations, both drawing on one table
 * description, kQuotation. quotationReport sets the names and currency titles they share, and the
 * two report functions add columns, statement and query boxes. The statements are stored as
 * functions and run later with a where part, so the aliases tested by the boxes have to exist in
 * the SQL that the goods line functions make.
 */
#include "reports/quotation_reports.h"

#include "reports/goods_line_report.h"
#include "shell/sp_tssx_public.h"

namespace qv::reports {

using qv::docs::DocQueryRow;

namespace {

// a is the quotation header and b its line. Fields the detail shows but this list lacks, such as
// avgwqsdj, kcdwmc and sumsl, have to be supplied by goodsLineDetailSql.
const GoodsLineTables kQuotation{
    .header = QStringLiteral("sp_xsbjb"),
    .lines = QStringLiteral("sp_xsbjjlb"),
    .detailColumns = QStringLiteral(
        "a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, b.wldwlh, a.dz, a.yb, a.dh, a.shouji,"
        " a.zrxm, a.kfyxm, a.gdyxm, a.ywyxm, a.bmmc, a.ze, a.shrxm, a.zfrxm, a.cz, a.lxr_xm, a.lxr_bm,"
        " a.lxr_lxdh, a.lxr_shouji, a.sfsh, a.sfzf, a.hsl, a.jzfs, a.bbmc,"
        " b.id, b.zk, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc, b.sl, b.dj, b.je, b.bz"),
};

/// The query boxes of both dialogs; the goods boxes but 商品编号 test `goods`
/// ("b." the line, "hh." the goods master).
QList<DocQueryRow> quotationQueryRows(const QString &goods)
{
    // The source number box is off: the quotation columns include no yddh, which the receipt lines
    // do have.
    return documentReportRows(goodsReportRows(goods, QStringLiteral("SpeedButton50"), QStringLiteral("SpeedButton54")),
                              {.partner = QStringLiteral("客户"),
                               .partnerPicker = QStringLiteral("SpeedButton55"),
                               .staffPicker = QStringLiteral("SpeedButton57"),
                               .sourceNumber = false,
                               .date = QStringLiteral("报价日期")});
}

/// What both quotation reports share: rights by node, formats, the query.
ReportDecl quotationReport(const char *name, const char *caption, const char *action, const char *node)
{
    ReportDecl d = namedReport(QString::fromUtf8(name), QString::fromUtf8(caption), QString::fromUtf8(action),
                               QStringLiteral("销售管理\\销售报价\\"), QString::fromUtf8(node));
    // Three characters go while currencies are off, so 本位币已去税|金额 reads 已去税|金额. These four titles
    // must keep starting with 本位币 in both reports.
    d.currencyStripped = {QStringLiteral("avgwqsdj"), QStringLiteral("sumwqsje"), QStringLiteral("avgyqsdj"),
                          QStringLiteral("sumyqsje")};
    d.currencyStrip = 3; // "本位币"
    return d;
}

} // namespace

// Returns a copy, so a caller can adapt the columns without changing these two reports.
GoodsLineTables quotationLineTables() { return kQuotation; }

QString quotationDetailSql(const QString &where) { return goodsLineDetailSql(kQuotation, where); }

QString quotationSummarySql(const QString &where) { return goodsLineSummarySql(kQuotation, where); }

ReportDecl quotationDetailReport()
{
    ReportDecl d = quotationReport("sp_xsbjmx_frm", "销售报价明细表", "xsgl_xsbjmx", "05a1f2");
    // sl is in the line's unit spdwmc and sumsl is the same quantity in the stock unit kcdwmc: 2
    // boxes of 12 pieces show as 2 and 24.
    d.columns = {
        {"djbh", "单据编号", 100},       {"kdrq", "报价日期", 80},     {"spbh", "商品编号", 80},
        {"spmc", "商品名称", 120},       {"spgg", "商品规格", 80},     {"spflmc", "分类名称", 80},
        {"spdwmc", "单位", 40},          {"sl", "数量", 60},           {"dj", "单价", 60},
        {"zk", "折扣", 40},              {"je", "金额", 70},           {"bbmc", "交易币别", 60},
        {"hsl", "税率(%)", 50},          {"avgwqsdj", "本位币未去税|单价", 70},
        {"sumwqsje", "本位币未去税|金额", 80}, {"avgyqsdj", "本位币已去税|单价", 70},
        {"sumyqsje", "本位币已去税|金额", 80}, {"kcdwmc", "库存单位", 60}, {"sumsl", "转为库存数量", 80},
        {"jzfs", "结帐方式", 60},        {"sptxm", "条码", 90},        {"wldwlh", "客户料号", 80},
        {"wldwbh", "客户编号", 70},      {"wldwmc", "客户名称", 120},  {"ze", "总额", 70},
        {"dz", "地址", 120},             {"yb", "邮编", 60},           {"dh", "座机", 80},
        {"shouji", "手机", 80},          {"cz", "传真", 80},           {"zrxm", "业务员1", 60},
        {"kfyxm", "业务员2", 60},        {"gdyxm", "业务员3", 60},     {"ywyxm", "业务员4", 60},
        {"bmmc", "所属部门", 80},        {"lxr_xm", "联系人", 60},     {"lxr_bm", "联系人部门", 80},
        {"lxr_lxdh", "联系人座机", 80},  {"lxr_shouji", "联系人手机", 80}, {"jbrxm", "经办人", 60},
        {"sfsh", "审核", 40},            {"shrxm", "审核人", 60},      {"sfzf", "作废", 40},
        {"zfrxm", "作废人", 60},         {"bz", "备注", 120},
    };
    d.attributeMode = QStringLiteral("djmx");
    d.formats = goodsLineDetailFormats(true);
    d.rowColours = RowColours::ApprovedVoid;
    d.discountSetting = QStringLiteral("xsbjgl_zk");
    // Only the document's currency name is hidden while currencies are off; the base-currency
    // columns stay and just lose their prefix.
    d.currencyHidden = {QStringLiteral("bbmc")};
    d.staffColumns = true;
    d.statement = quotationDetailSql;
    d.queryRows = quotationQueryRows(QStringLiteral("b."));
    // every attribute is tested on the quotation line
    d.attributeAlias = [](const QString &) { return QStringLiteral("b."); };
    return d;
}

ReportDecl quotationSummaryReport()
{
    ReportDecl d = quotationReport("sp_xsbjhz_frm", "销售报价汇总表", "xsgl_xsbjhz", "05a1f3");
    // Comes first, so that the columns, statement and boxes assigned below win over anything it
    // sets.
    baseCurrencySummary(d);
    // 库存单位 is read from spdwmc here, not from kcdwmc as in the detail. One row can span lines
    // entered in different units, so only stock quantities can be added up: 2 boxes of 12 and 5
    // single pieces make 29.
    d.columns = {
        {"spbh", "商品编号", 80},   {"spmc", "商品名称", 120},   {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80}, {"spdwmc", "库存单位", 60},  {"sumsl", "转为库存数量", 80},
        {"avgwqsdj", "本位币未去税|单价", 70}, {"sumwqsje", "本位币未去税|金额", 80},
        {"avgyqsdj", "本位币已去税|单价", 70}, {"sumyqsje", "本位币已去税|金额", 80},
        {"sptxm", "条码", 90},
    };
    d.statement = quotationSummarySql;
    d.queryRows = quotationQueryRows(QStringLiteral("hh."));
    return d;
}

QList<ReportDecl> quotationReports() { return {quotationDetailReport(), quotationSummaryReport()}; }

} // namespace qv::reports

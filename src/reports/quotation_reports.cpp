#include "reports/quotation_reports.h"

#include "login/login_state.h"
#include "shell/sp_tssx_public.h"

Tsp_xsbjmx_frm *sp_xsbjmx_frm = nullptr;
Tsp_xsbjhz_frm *sp_xsbjhz_frm = nullptr;

namespace qv::reports {

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;
using qv::docs::QueryPicker;
using qv::login::tssx_fragment;

namespace {

// Fragments of the login's attribute lists (see tssx_fragment): every
// attribute aliased for a select list; the goods-entered and the
// per-warehouse ones aliased (select) and bare (group and order lists).
enum Fragment { AllSelect = 3, GoodsSelect = 1, GoodsGroup = 2, WarehouseSelect = 5, WarehouseGroup = 6 };

// A line's amount in base currency, without and with the tax taken out; its
// quantity in stock units. A tax rate of -100 % gives no net amount rather
// than a failing division.
const QString kBase = QStringLiteral("coalesce(b.je, 0) * coalesce(w.hl, 1)");
const QString kNet = QStringLiteral("coalesce(b.je, 0) * coalesce(w.hl, 1) * 100 / nullif(100 + coalesce(a.hsl, 0), 0)");
const QString kStockQty = QStringLiteral("b.sl * coalesce(d.sntwo, 1) / coalesce(d.snone, 1)");
const QString kFrom = QStringLiteral(" from sp_xsbjb as a"
                                     " left join sp_xsbjjlb as b on b.djbh = a.djbh"
                                     " left join sp_bbyhlb as w on w.bbmc = a.bbmc"
                                     " left join sp_spb as hh on b.spbh = hh.spbh"
                                     " left join sp_sp_dwb as d on b.spbh = d.spbh and b.spdwmc = d.dwmc");

const QStringList kFlags{QStringLiteral("Y"), QStringLiteral("N")};

/// The query boxes of both dialogs; the goods boxes but 商品编号 test `goods`
/// ("b." the line, "hh." the goods master).
QList<DocQueryRow> quotationQueryRows(const QString &goods)
{
    return {
        {.name = "Edit50", .caption = "商品编号", .column = "b.spbh", .picker = QueryPicker::Goods,
         .pickerName = "SpeedButton50"},
        {.name = "Edit51", .caption = "商品名称%", .column = goods + "spmc", .match = QueryMatch::Contains},
        {.name = "Edit1", .caption = "商品规格%", .column = goods + "spgg", .match = QueryMatch::Contains},
        {.name = "Edit52", .caption = "条码%", .column = goods + "sptxm", .match = QueryMatch::Contains},
        {.name = "Edit54", .caption = "分类名称", .column = goods + "spflbh", .match = QueryMatch::Prefix,
         .picker = QueryPicker::Category, .pickerName = "SpeedButton54", .readOnly = true},
        {.name = "ComboBox50", .caption = "单位", .column = goods + "spdwmc",
         .listSql = "select dwmc from sp_dwb order by dwmc"},
        {.name = "Edit61", .caption = "单据编号", .column = "a.djbh", .upperCase = true},
        {.name = "Edit55", .caption = "客户编号", .column = "a.wldwbh", .picker = QueryPicker::Partner,
         .pickerName = "SpeedButton55"},
        {.name = "Edit56", .caption = "客户名称%", .column = "a.wldwmc", .match = QueryMatch::Contains},
        {.name = "Edit57", .caption = "经办人编号", .column = "a.jbrbh", .picker = QueryPicker::Staff,
         .pickerName = "SpeedButton57"},
        {.name = "Edit58", .caption = "经办人姓名", .column = "a.jbrxm"},
        {.name = "ComboBox92", .caption = "结帐方式", .column = "a.jzfs",
         .listSql = "select jzfs from sp_jzfsb order by jzfs"},
        {.name = "ComboBox93", .caption = "交易币别", .column = "a.bbmc",
         .listSql = "select bbmc from sp_bbyhlb order by bbmc", .currency = true, .labelName = "Label93"},
        {.name = "ComboBox51", .caption = "审核", .column = "a.sfsh", .items = kFlags, .upperCase = true, .start = "Y"},
        {.name = "ComboBox52", .caption = "作废", .column = "a.sfzf", .items = kFlags, .upperCase = true, .start = "N"},
        {.name = "DateTimePicker1", .caption = "报价日期", .column = "a.kdrq", .match = QueryMatch::DateRange,
         .toName = "DateTimePicker2"},
        {.name = "sp_sp_tssx_find_frm1", .column = "djmx", .match = QueryMatch::Attributes},
    };
}

/// What both quotation reports share: rights by node, formats, the query.
ReportDecl quotationReport(const char *name, const char *caption, const char *action, const char *node)
{
    ReportDecl d;
    d.name = QString::fromUtf8(name);
    d.caption = QString::fromUtf8(caption);
    d.action = QString::fromUtf8(action);
    d.helpFolder = QStringLiteral("销售管理\\销售报价\\");
    d.rights.node = QString::fromUtf8(node);
    d.queryName = d.name.chopped(4) + QStringLiteral("find_frm");
    d.currencyStripped = {QStringLiteral("avgwqsdj"), QStringLiteral("sumwqsje"), QStringLiteral("avgyqsdj"),
                          QStringLiteral("sumyqsje")};
    d.currencyStrip = 3; // "本位币"
    return d;
}

} // namespace

QString quotationDetailSql(const QString &where)
{
    return QStringLiteral(
               "select a.*,"
               " (case when coalesce(a.sl, 0) = 0 then 0 else a.sumwqsje / a.sl end) as avgwqsdj,"
               " (case when coalesce(a.sl, 0) = 0 then 0 else a.sumyqsje / a.sl end) as avgyqsdj"
               " from (select a.djbh, a.kdrq, a.jbrxm, a.wldwbh, a.wldwmc, b.wldwlh, a.dz, a.yb, a.dh, a.shouji,"
               " a.zrxm, a.kfyxm, a.gdyxm, a.ywyxm, a.bmmc, a.ze, a.shrxm, a.zfrxm, a.cz, a.lxr_xm, a.lxr_bm,"
               " a.lxr_lxdh, a.lxr_shouji, a.sfsh, a.sfzf, a.hsl, a.jzfs, a.bbmc,"
               " b.id, b.zk, b.spbh, b.spmc, b.spgg, b.sptxm, b.spdwmc, b.spflmc, b.sl, b.dj, b.je, b.bz,"
               " %1 as sumwqsje, %2 as sumyqsje, hh.spdwmc as kcdwmc, %3 as sumsl%4%5%6"
               ") as a order by a.djbh, a.id")
        .arg(kBase, kNet, kStockQty, tssx_fragment(AllSelect, QStringLiteral("b")), kFrom, where);
}

QString quotationSummarySql(const QString &where)
{
    const QString b = QStringLiteral("b"), hh = QStringLiteral("hh"), a = QStringLiteral("a");
    return QStringLiteral(
               "select a.*,"
               " (case when coalesce(a.sumsl, 0) = 0 then 0 else a.sumwqsje / a.sumsl end) as avgwqsdj,"
               " (case when coalesce(a.sumsl, 0) = 0 then 0 else a.sumyqsje / a.sumsl end) as avgyqsdj"
               " from (select b.spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc,"
               " sum(%1) as sumsl, sum(%2) as sumwqsje, sum(%3) as sumyqsje%4%5%6%7"
               " group by b.spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc%8%9"
               ") as a order by a.spbh%10%11")
        .arg(kStockQty, kBase, kNet, tssx_fragment(WarehouseSelect, b), tssx_fragment(GoodsSelect, hh), kFrom,
             where, tssx_fragment(WarehouseGroup, b), tssx_fragment(GoodsGroup, hh))
        .arg(tssx_fragment(WarehouseGroup, a), tssx_fragment(GoodsGroup, a));
}

ReportDecl quotationDetailReport()
{
    ReportDecl d = quotationReport("sp_xsbjmx_frm", "销售报价明细表", "xsgl_xsbjmx", "05a1f2");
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
    d.formats = {.sl = "sl,sumsl",
                 .dj = "dj,avgwqsdj,avgyqsdj",
                 .je = "je,sumwqsje,sumyqsje,ze",
                 .common = "zk,hsl",
                 .sumSl = "sl,sumsl",
                 .sumJe = "je,sumwqsje,sumyqsje",
                 .groupDj = "dj,avgwqsdj,avgyqsdj",
                 .groupCommon = "zk,hsl",
                 .groupJe = "ze"};
    d.rowColours = RowColours::ApprovedVoid;
    d.discountSetting = QStringLiteral("xsbjgl_zk");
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
    d.columns = {
        {"spbh", "商品编号", 80},   {"spmc", "商品名称", 120},   {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80}, {"spdwmc", "库存单位", 60},  {"sumsl", "转为库存数量", 80},
        {"avgwqsdj", "本位币未去税|单价", 70}, {"sumwqsje", "本位币未去税|金额", 80},
        {"avgyqsdj", "本位币已去税|单价", 70}, {"sumyqsje", "本位币已去税|金额", 80},
        {"sptxm", "条码", 90},
    };
    d.attributeMode = QStringLiteral("djhz");
    d.formats = {.sl = "sumsl",
                 .dj = "avgwqsdj,avgyqsdj",
                 .je = "sumwqsje,sumyqsje",
                 .sumSl = "sumsl",
                 .sumJe = "sumwqsje,sumyqsje",
                 .groupDj = "avgwqsdj,avgyqsdj"};
    d.reapplyRules = false;
    d.statement = quotationSummarySql;
    d.queryRows = quotationQueryRows(QStringLiteral("hh."));
    // goods-entered attributes on the goods master, the others on the line
    d.attributeAlias = [](const QString &sjlrfs) {
        return sjlrfs == kTssxGoods ? QStringLiteral("hh.") : QStringLiteral("b.");
    };
    return d;
}

} // namespace qv::reports

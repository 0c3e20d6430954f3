#include "purchase/sp_cgsqglselect.h"

#include "purchase/purchase_approval.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/sp_cgsqglselectfind.h"

QPointer<Tsp_cgsqglselect_frm> sp_cgsqglselect_frm;

namespace {

qv::docs::SourcePickerConfig requisitionPickerConfig()
{
    using namespace qv::purchase;
    qv::docs::SourcePickerConfig c;
    const qv::DocKind &kind = requisitionKind();
    c.windowName = QStringLiteral("sp_cgsqglselect_frm");
    c.caption = QStringLiteral("采购申请管理");
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    c.executedColumn = QStringLiteral("ddsl");
    c.layoutKey = QStringLiteral("sp_cgsqgl_frm");
    c.settingsPrefix = kind.settingsPrefix;
    c.iniSection = QStringLiteral("cgsqgl");
    c.approveRight = kind.approveRight;
    c.headerColumns = {{"djbh", "单据编号", 88},     {"kdrq", "申请日期", 70},     {"wldwbh", "供应商编号", 85},
                       {"wldwmc", "供应商名称", 120}, {"ze", "总额", 70},           {"bbmc", "交易币别", 60},
                       {"sfone", "已完成", 40},       {"hsl", "税率(%)", 50},       {"jzfs", "结帐方式", 60},
                       {"bmmc", "申请部门", 60},      {"jhdhrq", "计划到货日期", 80}, {"dz", "地址", 120},
                       {"yb", "邮编", 40},            {"dh", "座机", 100},          {"shouji", "手机", 100},
                       {"zk", "折扣", 40},            {"cz", "传真", 100},          {"lxr_xm", "联系人", 60},
                       {"lxr_bm", "联系人部门", 60},  {"lxr_lxdh", "联系人座机", 100}, {"lxr_shouji", "联系人手机", 100},
                       {"sfsh", "审核", 40},          {"shrxm", "审核人", 50},      {"sfzf", "作废", 40},
                       {"zfrxm", "作废人", 50},       {"jbrxm", "经办人", 50},      {"czyxm", "操作员", 50},
                       {"czrq", "操作日期", 110},     {"shrq", "审核日期", 110},    {"zfrq", "作废日期", 110},
                       {"bz", "备注", 150}};
    c.lineColumns = {{"spbh", "商品编号", 60},   {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                     {"spflmc", "分类名称", 80}, {"spdwmc", "单位", 40},    {"sl", "数量", 70},
                     {"ddsl", "已订数量", 70},   {"hssl", "还剩数量", 70},  {"dj", "单价", 70},
                     {"zk", "折扣", 60},         {"je", "金额", 70},        {"sptxm", "条码", 90},
                     {"wldwlh", "供应商料号", 100}, {"bz", "备注", 150}};
    c.headerAmounts = QStringLiteral("ze");
    c.headerSums = QStringLiteral("ze");
    c.headerCommon = QStringLiteral("zk,hsl");
    c.lineQuantities = QStringLiteral("sl,ddsl,hssl");
    c.approve = [](qv::Dataset *header, QWidget *parent) {
        return approveCurrent(requisitionKind(), header, parent);
    };
    c.look = [](qv::Dataset *header, qv::Dataset *lines) {
        openPurchaseEditWindow(requisitionKind(), QStringLiteral("look"), header, lines);
    };
    c.makeQueryDialog = [](qv::docs::SourcePicker *picker) -> QDialog * {
        return new Tsp_cgsqglselectfind_frm(
            [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); }, picker);
    };
    return c;
}

} // namespace

Tsp_cgsqglselect_frm::Tsp_cgsqglselect_frm(QWidget *parent) : SourcePicker(requisitionPickerConfig(), parent) {}

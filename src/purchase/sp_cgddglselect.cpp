#include "purchase/sp_cgddglselect.h"

#include "purchase/purchase_approval.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/sp_cgddglselect_cgdd.h"
#include "purchase/sp_cgddglselectfind.h"

QPointer<Tsp_cgddglselect_frm> sp_cgddglselect_frm;

namespace qv::purchase {

docs::SourcePickerConfig orderPickerConfig(bool copy)
{
    docs::SourcePickerConfig c;
    const DocKind &kind = orderKind();
    c.windowName = copy ? QStringLiteral("sp_cgddglselect_cgdd_frm") : QStringLiteral("sp_cgddglselect_frm");
    c.caption = QStringLiteral("采购订单管理");
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    c.executedColumn = QStringLiteral("jhsl");
    c.copy = copy;
    c.layoutKey = QStringLiteral("sp_cgddgl_frm");
    c.settingsPrefix = kind.settingsPrefix;
    // 连续选择 of the order-lines picker and of the copy picker is one setting.
    c.iniSection = QStringLiteral("cgddgl");
    c.approveRight = kind.approveRight;
    c.headerColumns = {{"djbh", "单据编号", 88},     {"kdrq", "订单日期", 70},     {"wldwbh", "供应商编号", 85},
                       {"wldwmc", "供应商名称", 120}, {"ze", "总额", 70},           {"bbmc", "交易币别", 60},
                       {"sfone", "已完成", 40},       {"hsl", "税率(%)", 50},       {"jzfs", "结帐方式", 60},
                       {"jhdhrq", "计划到货日期", 80}, {"fkqx", "付款期限", 70},     {"sxdj", "所需订金", 70},
                       {"zffs", "支付方式", 60},      {"zhmc", "帐户名称", 60},     {"cxyje", "付款金额", 70},
                       {"cwdh", "付款单号", 88},      {"dz", "地址", 120},          {"yb", "邮编", 40},
                       {"dh", "座机", 100},           {"shouji", "手机", 100},      {"zk", "折扣", 40},
                       {"cz", "传真", 100},           {"lxr_xm", "联系人", 60},     {"lxr_bm", "联系人部门", 60},
                       {"lxr_lxdh", "联系人座机", 100}, {"lxr_shouji", "联系人手机", 100}, {"sfsh", "审核", 40},
                       {"shrxm", "审核人", 50},       {"sfzf", "作废", 40},         {"zfrxm", "作废人", 50},
                       {"jbrxm", "经办人", 50},       {"czyxm", "操作员", 50},      {"czrq", "操作日期", 110},
                       {"shrq", "审核日期", 110},     {"zfrq", "作废日期", 110},    {"bz", "备注", 150}};
    c.lineColumns = {{"spbh", "商品编号", 60},   {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                     {"spflmc", "分类名称", 80}, {"spdwmc", "单位", 40},    {"sl", "数量", 70},
                     {"jhsl", "已进数量", 70},   {"hssl", "还剩数量", 70},  {"dj", "单价", 70},
                     {"zk", "折扣", 60},         {"je", "金额", 70},        {"sptxm", "条码", 90},
                     {"wldwlh", "供应商料号", 100}, {"yddh", "源单单号", 88}, {"bz", "备注", 150}};
    c.headerAmounts = QStringLiteral("ze,sxdj,cxyje,cwyje");
    c.headerSums = QStringLiteral("ze,sxdj,cxyje");
    c.headerCommon = QStringLiteral("zk,hsl");
    c.lineQuantities = QStringLiteral("sl,jhsl,hssl");
    c.approve = [](Dataset *header, QWidget *parent) { return approveCurrent(orderKind(), header, parent); };
    c.look = [](Dataset *header, Dataset *lines) {
        openPurchaseEditWindow(orderKind(), QStringLiteral("look"), header, lines);
    };
    if (copy)
        c.makeQueryDialog = [](docs::SourcePicker *picker) -> QDialog * {
            return new Tsp_cgddglselect_cgddfind_frm(
                [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); },
                picker);
        };
    else
        c.makeQueryDialog = [](docs::SourcePicker *picker) -> QDialog * {
            return new Tsp_cgddglselectfind_frm(
                [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); },
                picker);
        };
    return c;
}

} // namespace qv::purchase

Tsp_cgddglselect_frm::Tsp_cgddglselect_frm(QWidget *parent)
    : SourcePicker(qv::purchase::orderPickerConfig(false), parent)
{
}

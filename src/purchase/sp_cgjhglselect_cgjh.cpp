#include "purchase/sp_cgjhglselect_cgjh.h"

#include "purchase/purchase_kinds.h"

QPointer<Tsp_cgjhglselect_cgjh_frm> sp_cgjhglselect_cgjh_frm;

namespace {

qv::docs::SourcePickerConfig receiptCopyConfig()
{
    qv::docs::SourcePickerConfig c;
    const qv::DocKind &kind = qv::purchase::receiptKind();
    c.windowName = QStringLiteral("sp_cgjhglselect_cgjh_frm");
    c.caption = QStringLiteral("采购进货管理");
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    // Returns and exchanges share the table and are never offered.
    c.numberPattern = kind.numberPattern();
    c.copy = true;
    c.layoutKey = QStringLiteral("sp_cgjhgl_frm");
    c.settingsPrefix = kind.settingsPrefix;
    c.iniSection = QStringLiteral("cgjhgl");
    c.headerColumns = {{"djbh", "单据编号", 88},     {"kdrq", "进货日期", 70},     {"ckmc", "入库仓库", 80},
                       {"wldwbh", "供应商编号", 85}, {"wldwmc", "供应商名称", 120}, {"ze", "总额", 70},
                       {"bbmc", "交易币别", 60},     {"hsl", "税率(%)", 50},       {"jzfs", "结帐方式", 60},
                       {"fkqx", "付款期限", 70},     {"zffs", "支付方式", 60},     {"zhmc", "帐户名称", 60},
                       {"cxyje", "付款金额", 70},    {"cwdh", "付款单号", 88},     {"wldwdh", "供应商单号", 88},
                       {"dz", "地址", 120},          {"yb", "邮编", 40},           {"dh", "座机", 100},
                       {"shouji", "手机", 100},      {"zk", "折扣", 40},           {"cz", "传真", 100},
                       {"lxr_xm", "联系人", 60},     {"lxr_bm", "联系人部门", 60}, {"lxr_lxdh", "联系人座机", 100},
                       {"lxr_shouji", "联系人手机", 100}, {"sfsh", "审核", 40},    {"shrxm", "审核人", 50},
                       {"sfzf", "作废", 40},         {"zfrxm", "作废人", 50},      {"jbrxm", "经办人", 50},
                       {"czyxm", "操作员", 50},      {"czrq", "操作日期", 110},    {"shrq", "审核日期", 110},
                       {"zfrq", "作废日期", 110},    {"bz", "备注", 150}};
    c.lineColumns = {{"spbh", "商品编号", 60},   {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                     {"spflmc", "分类名称", 80}, {"spdwmc", "单位", 40},    {"sl", "数量", 70},
                     {"dj", "单价", 70},         {"zk", "折扣", 60},        {"je", "金额", 70},
                     {"sptxm", "条码", 90},      {"wldwlh", "供应商料号", 100}, {"yddh", "源单单号", 88},
                     {"bz", "备注", 150}};
    c.headerAmounts = QStringLiteral("ze,cxyje,yje");
    c.headerSums = QStringLiteral("ze,cxyje");
    c.headerCommon = QStringLiteral("zk,hsl");
    c.lineQuantities = QStringLiteral("sl");
    c.doneColour = false;
    c.makeQueryDialog = [](qv::docs::SourcePicker *picker) -> QDialog * {
        return new Tsp_cgjhglselect_cgjhfind_frm(
            [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); }, picker);
    };
    return c;
}

} // namespace

Tsp_cgjhglselect_cgjh_frm::Tsp_cgjhglselect_cgjh_frm(QWidget *parent) : SourcePicker(receiptCopyConfig(), parent) {}

Tsp_cgjhglselect_cgjhfind_frm::Tsp_cgjhglselect_cgjhfind_frm(
    std::function<void(const QString &, const QVariantMap &)> run, QWidget *parent)
    : PurchaseQueryDialog(QStringLiteral("sp_cgjhglselect_cgjhfind_frm"),
                          {&qv::purchase::receiptKind(), false, std::move(run)}, parent)
{
}

#include "purchase/sp_cgddgl.h"

#include "platform/core/messages.h"
#include "purchase/purchase_approval.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/purchase_queries.h"
#include "purchase/sp_cgddglsz.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"

#include <QTimer>

Tsp_cgddgl_frm *sp_cgddgl_frm = nullptr;

namespace {

qv::docs::DocListConfig orderListConfig()
{
    qv::docs::DocListConfig c;
    c.recentSql = QStringLiteral("select * from sp_cgddb order by id desc limit 100");
    c.allSql = QStringLiteral("select * from sp_cgddb order by id desc");
    c.linesSql = QStringLiteral("select a.*, a.sl - a.jhsl as hssl from sp_cgddjlb as a where a.djbh = :djbh order by a.id");
    c.emptyLinesSql = QStringLiteral("select a.*, a.sl - a.jhsl as hssl from sp_cgddjlb as a where 1 = 2 order by a.id");
    c.headerColumns = {
        {"djbh", "单据编号", 88},      {"kdrq", "订单日期", 70},      {"wldwbh", "供应商编号", 85},
        {"wldwmc", "供应商名称", 120}, {"ze", "总额", 70},            {"bbmc", "交易币别", 60},
        {"sfone", "已完成", 40},       {"hsl", "税率(%)", 50},        {"jzfs", "结帐方式", 60},
        {"jhdhrq", "计划到货日期", 80}, {"fkqx", "付款期限", 70},     {"sxdj", "所需订金", 70},
        {"zffs", "支付方式", 60},      {"zhmc", "帐户名称", 60},      {"cxyje", "付款金额", 70},
        {"cwdh", "付款单号", 88},      {"dz", "地址", 120},           {"yb", "邮编", 40},
        {"dh", "座机", 100},           {"shouji", "手机", 100},       {"E_mail", "E_mail", 80},
        {"zk", "折扣", 40},            {"cz", "传真", 100},           {"lxr_xm", "联系人", 60},
        {"lxr_bm", "联系人部门", 60},  {"lxr_lxdh", "联系人座机", 100}, {"lxr_shouji", "联系人手机", 100},
        {"fyj", "发邮件", 40},         {"fdx", "发短信", 40},         {"sfsh", "审核", 40},
        {"shrxm", "审核人", 50},       {"sfzf", "作废", 40},          {"zfrxm", "作废人", 50},
        {"jbrxm", "经办人", 50},       {"czyxm", "操作员", 50},       {"czrq", "操作日期", 110},
        {"shrq", "审核日期", 110},     {"zfrq", "作废日期", 110},     {"bz", "备注", 150}};
    c.lineColumns = {
        {"spbh", "商品编号", 60}, {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80}, {"spflmc", "分类名称", 80},
        {"spdwmc", "单位", 40},   {"sl", "数量", 70},        {"jhsl", "已进数量", 70}, {"hssl", "还剩数量", 70},
        {"dj", "单价", 70},       {"zk", "折扣", 60},        {"je", "金额", 70},       {"sptxm", "条码", 90},
        {"wldwlh", "供应商料号", 100}, {"yddh", "源单单号", 88}, {"bz", "备注", 150}};
    c.headerAmountFields = QStringLiteral("ze,sxdj,cxyje,cwyje");
    c.headerSumFields = QStringLiteral("ze,sxdj,cxyje");
    c.lineQuantityFields = QStringLiteral("sl,jhsl,hssl");
    c.doneColours = true;
    // the order list's l3 and l4 belong to its mailing buttons
    c.settingsPair = QStringLiteral("l5");
    c.gridPair = QStringLiteral("l6");
    c.extraMemos = [](qv::ReportHost &h) {
        h.report_savetext(h.frxReport1, QStringLiteral("YMemo38"), cur_company.lxdh);
        h.report_savetext(h.frxReport1, QStringLiteral("YMemo62"), cur_company.gscz);
    };
    c.approve = qv::purchase::approveCurrent;
    c.reverse = qv::purchase::reverseCurrent;
    c.voidDocument = qv::purchase::voidCurrent;
    return c;
}

} // namespace

Tsp_cgddgl_frm::Tsp_cgddgl_frm()
    : DocListWindow(qv::purchase::orderKind(), QStringLiteral("sp_cgddgl_frm"), QStringLiteral("采购订单管理"))
{
    if (!FormCreate(orderListConfig()))
        QTimer::singleShot(0, this, &QWidget::close);
}

Tsp_cgddgl_frm::~Tsp_cgddgl_frm()
{
    if (sp_cgddgl_frm == this)
        sp_cgddgl_frm = nullptr;
}

void Tsp_cgddgl_frm::openEditWindow(const QString &mode)
{
    qv::purchase::openPurchaseEditWindow(kind(), mode, headerQuery(),
                                         mode == QLatin1String("look") ? lineQuery() : nullptr, this);
}

void Tsp_cgddgl_frm::openQueryDialog() { qv::purchase::runListQuery(kind(), this); }

void Tsp_cgddgl_frm::openSettings()
{
    auto *w = new Tsp_cgddglsz_frm(this);
    w->setListGrids(DBGridEh1, DBGridEh2);
    qv::showModal(w);
    delete w;
}

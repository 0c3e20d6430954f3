#include "purchase/sp_cgsqgl.h"

#include "platform/core/messages.h"
#include "purchase/purchase_approval.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/purchase_queries.h"
#include "purchase/sp_cgsqglsz.h"

#include <QTimer>

Tsp_cgsqgl_frm *sp_cgsqgl_frm = nullptr;

namespace {

qv::docs::DocListConfig requisitionListConfig()
{
    qv::docs::DocListConfig c;
    c.recentSql = QStringLiteral("select * from sp_cgsqb order by id desc limit 100");
    c.allSql = QStringLiteral("select * from sp_cgsqb order by id desc");
    c.linesSql = QStringLiteral("select a.*, a.sl - a.ddsl as hssl from sp_cgsqjlb as a where a.djbh = :djbh order by a.id");
    c.emptyLinesSql = QStringLiteral("select a.*, a.sl - a.ddsl as hssl from sp_cgsqjlb as a where 1 = 2 order by a.id");
    c.headerColumns = {
        {"djbh", "单据编号", 88},      {"kdrq", "申请日期", 70},      {"wldwbh", "供应商编号", 85},
        {"wldwmc", "供应商名称", 120}, {"ze", "总额", 70},            {"bbmc", "交易币别", 60},
        {"sfone", "已完成", 40},       {"hsl", "税率(%)", 50},        {"jzfs", "结帐方式", 60},
        {"bmmc", "申请部门", 60},      {"jhdhrq", "计划到货日期", 80}, {"dz", "地址", 120},
        {"yb", "邮编", 40},            {"dh", "座机", 100},           {"shouji", "手机", 100},
        {"zk", "折扣", 40},            {"cz", "传真", 100},           {"lxr_xm", "联系人", 60},
        {"lxr_bm", "联系人部门", 60},  {"lxr_lxdh", "联系人座机", 100}, {"lxr_shouji", "联系人手机", 100},
        {"sfsh", "审核", 40},          {"shrxm", "审核人", 50},       {"sfzf", "作废", 40},
        {"zfrxm", "作废人", 50},       {"jbrxm", "经办人", 50},       {"czyxm", "操作员", 50},
        {"czrq", "操作日期", 110},     {"shrq", "审核日期", 110},     {"zfrq", "作废日期", 110},
        {"bz", "备注", 150}};
    c.lineColumns = {
        {"spbh", "商品编号", 60}, {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80}, {"spflmc", "分类名称", 80},
        {"spdwmc", "单位", 40},   {"sl", "数量", 70},        {"ddsl", "已订数量", 70}, {"hssl", "还剩数量", 70},
        {"dj", "单价", 70},       {"zk", "折扣", 60},        {"je", "金额", 70},       {"sptxm", "条码", 90},
        {"wldwlh", "供应商料号", 100}, {"bz", "备注", 150}};
    c.headerAmountFields = QStringLiteral("ze");
    c.headerSumFields = QStringLiteral("ze");
    c.lineQuantityFields = QStringLiteral("sl,ddsl,hssl");
    c.doneColours = true;
    c.approve = qv::purchase::approveCurrent;
    c.reverse = qv::purchase::reverseCurrent;
    c.voidDocument = qv::purchase::voidCurrent;
    return c;
}

} // namespace

Tsp_cgsqgl_frm::Tsp_cgsqgl_frm()
    : DocListWindow(qv::purchase::requisitionKind(), QStringLiteral("sp_cgsqgl_frm"), QStringLiteral("采购申请管理"))
{
    if (!FormCreate(requisitionListConfig()))
        QTimer::singleShot(0, this, &QWidget::close);
}

Tsp_cgsqgl_frm::~Tsp_cgsqgl_frm()
{
    if (sp_cgsqgl_frm == this)
        sp_cgsqgl_frm = nullptr;
}

void Tsp_cgsqgl_frm::openEditWindow(const QString &mode)
{
    qv::purchase::openPurchaseEditWindow(kind(), mode, headerQuery(),
                                         mode == QLatin1String("look") ? lineQuery() : nullptr, this);
}

void Tsp_cgsqgl_frm::openQueryDialog() { qv::purchase::runListQuery(kind(), this); }

void Tsp_cgsqgl_frm::openSettings()
{
    auto *w = new Tsp_cgsqglsz_frm(this);
    w->setListGrids(DBGridEh1, DBGridEh2);
    qv::showModal(w);
    delete w;
}

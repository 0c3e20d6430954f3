/*
 * Sets up a GoodsLinePicker over the stock rows, one line per sp_spkcb row. pickerConfig gives the
 * base class its fields and columns; the overrides give it the statement, the fixed warehouse
 * condition, the attribute rule and the query dialog. attributeList also serves the statements of
 * the stock information window, and spkcselectInstance hands out one shared picker.
 */
#include "goods/sp_spkcselect.h"

#include "goods/stock_query_dialog.h"
#include "platform/db/db.h"
#include "shell/sp_public_unit.h"
#include "shell/sql_where.h"

QPointer<Tsp_spkcselect_frm> sp_spkcselect_frm;

// Makes the picker on first use and shares it after that. The QPointer turns null if the picker is
// destroyed, so the next call makes a new one instead of returning a dangling pointer.
Tsp_spkcselect_frm *spkcselectInstance()
{
    if (!sp_spkcselect_frm)
        sp_spkcselect_frm = new Tsp_spkcselect_frm;
    return sp_spkcselect_frm;
}

namespace qv::goods {

// Works on a copy, so tssx_sql keeps its own prefixes: with alias b. an entry hh.x comes back as
// b.x, and HH.x does too. index must be a valid position in tssx_sql; it is not checked here.
QString attributeList(int index, const QString &alias)
{
    QString s = tssx_sql[size_t(index)];
    return s.replace(QStringLiteral("hh."), alias, Qt::CaseInsensitive);
}

} // namespace qv::goods

namespace {

using qv::goods::LinePickerColumn;

qv::goods::GoodsLinePickerConfig pickerConfig()
{
    qv::goods::GoodsLinePickerConfig c;
    c.windowName = QStringLiteral("sp_spkcselect_frm");
    c.caption = QStringLiteral("商品库存信息");
    c.iniSection = QStringLiteral("spkc");
    c.gridName = QStringLiteral("DBGridEh4");
    c.attributeMode = QStringLiteral("djhz");
    c.findMode = QStringLiteral("djhz");
    c.quantityField = QStringLiteral("kcsl");
    // Width 0: a field without a column.
    c.columns = {
        {"ckmc", "仓库名称", 80},          {"spbh", "商品编号", 60},        {"spmc", "商品名称", 150},
        {"spgg", "商品规格", 80},          {"spflmc", "分类名称", 80},      {"spdwmc", "库存单位", 60},
        {"kcsl", "库存数量", 55, true, true}, {"spkcxx", "库存下限", 55, false, true},
        {"spkcsx", "库存上限", 55, false, true}, {"sptxm", "条码", 110},    {"spty", "停用", 40},
        {"spms", "商品描述", 150},         {"spflbh", "商品分类编号", 0},   {"spcbj", "成本价", 0, false, true},
        {"spjj", "进价", 0, false, true},  {"spbj", "报价", 0, false, true}, {"spzdbj", "最低报价", 0, false, true},
        {"sppfj", "批发价", 0, false, true}, {"spsj", "零售价", 0, false, true}, {"spbdz", "不打折", 0},
        {"spzk", "折扣", 0, false, true},
    };
    // kSqlStock selects these five with null turned into 0, but c.columns has no entry for them.
    c.hiddenNumbers = {QStringLiteral("qcsl"), QStringLiteral("qcdj"), QStringLiteral("rksl"),
                       QStringLiteral("cksl"), QStringLiteral("kcdj")};
    return c;
}

// The stock rows with their goods and warehouse; %1 the per-warehouse and the
// goods attribute columns, %2 the conditions, %3 the attribute sort keys.
const QString kSqlStock = QStringLiteral(
    "select b.spbh,d.ckmc,hh.spmc,hh.spgg,hh.spflbh,hh.spflmc,hh.spdwmc,hh.sptxm,hh.spty,hh.spms,"
    "hh.spkcxx,hh.spkcsx,hh.spcbj,hh.spjj,hh.spbj,hh.spzdbj,hh.sppfj,hh.spsj,hh.spbdz,hh.spzk,"
    "coalesce(b.kcsl,0) as kcsl,coalesce(b.qcsl,0) as qcsl,coalesce(b.qcdj,0) as qcdj,"
    "coalesce(b.rksl,0) as rksl,coalesce(b.cksl,0) as cksl,coalesce(b.kcdj,0) as kcdj %1"
    " from sp_spkcb as b left join sp_spb as hh on hh.spbh=b.spbh left join sp_ckb as d on d.ckbh=b.ckbh"
    "%2 order by d.ckmc,b.spbh %3");

} // namespace

Tsp_spkcselect_frm::Tsp_spkcselect_frm(QWidget *parent) : GoodsLinePicker(pickerConfig(), parent) {}

// The limit stands after the conditions and the sort, so it cuts rows that are already filtered
// and ordered.
QString Tsp_spkcselect_frm::statement(bool firstHundred, const qv::SqlWhere &where) const
{
    using qv::goods::attributeList;
    const QString b = QStringLiteral("b.");
    return kSqlStock.arg(attributeList(5, b) + attributeList(1), where.text(), attributeList(6, b) + attributeList(2))
        + (firstHundred ? QStringLiteral(" limit 100") : QString());
}

void Tsp_spkcselect_frm::fixedConditions(qv::SqlWhere &where) const
{
    where.equals(QStringLiteral("d.ckmc"), target().warehouse);
}

qv::goods::GoodsLineRule Tsp_spkcselect_frm::lineRule() const
{
    qv::goods::GoodsLineRule rule;
    rule.attributes = QStringLiteral("djhz");
    return rule;
}

// A query from the dialog loads all matching rows, without the limit of 100. Its callback uses
// this picker, which is also the dialog's parent.
QDialog *Tsp_spkcselect_frm::makeQueryDialog()
{
    // The dialog's conditions replace the caller's warehouse: it starts with that name in its box.
    return new Tsp_spkcselect2_find_frm(
        [this](const qv::SqlWhere &where) { rows.open(qv::conn(), statement(false, where), where.params()); },
        target().warehouse, this);
}

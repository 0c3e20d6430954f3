/*
 * Lists the goods whose total stock is below their lower limit and configures the general goods
 * line picker for them. pickerConfig() names the window and its columns, while statement() joins
 * the attribute columns, the stock totals, the alarm rule and the user's conditions into one
 * query. The query dialog sends its conditions back through reload(). The totals and both alarm
 * rules are public functions, so other queries can share the same definition, provided they keep
 * the aliases hh and b.
 */
#include "goods/sp_kcbjselect.h"

#include "goods/sp_spkcselect.h"
#include "goods/stock_query_dialog.h"
#include "platform/db/db.h"
#include "shell/sql_where.h"

QPointer<Tsp_kcbjselect_frm> sp_kcbjselect_frm;

Tsp_kcbjselect_frm *kcbjselectInstance()
{
    // The pointer is null before the first use and again after the window is destroyed; both cases
    // create a new one.
    if (!sp_kcbjselect_frm)
        sp_kcbjselect_frm = new Tsp_kcbjselect_frm;
    return sp_kcbjselect_frm;
}

namespace {

qv::goods::GoodsLinePickerConfig pickerConfig()
{
    // The field names in the column list have to match the names selected by kSqlAlarm, including
    // the computed sumkcsl.
    qv::goods::GoodsLinePickerConfig c;
    c.windowName = QStringLiteral("sp_kcbjselect_frm");
    c.caption = QStringLiteral("库存报警信息");
    c.iniSection = QStringLiteral("kcbj");
    c.gridName = QStringLiteral("DBGridEh1");
    c.attributeMode = QStringLiteral("sp");
    c.findMode = QStringLiteral("sp");
    c.quantityField = QStringLiteral("sumkcsl");
    c.pageCaption = QStringLiteral("     库存数量小于库存下限     ");
    c.keepsList = true;
    // The upper limit comes before the lower one; width 0: a field without a column.
    c.columns = {
        {"spbh", "商品编号", 60},           {"spmc", "商品名称", 150},       {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80},         {"spdwmc", "库存单位", 60},      {"spkcsx", "库存上限", 70, false, true},
        {"spkcxx", "库存下限", 70, false, true}, {"sumkcsl", "库存数量", 70, true, true}, {"sptxm", "条码", 110},
        {"spty", "停用", 40},               {"spms", "商品描述", 150},       {"spflbh", "商品分类编号", 0},
        {"spcbj", "成本价", 0, false, true}, {"spjj", "进价", 0, false, true}, {"spbj", "报价", 0, false, true},
        {"spzdbj", "最低报价", 0, false, true}, {"sppfj", "批发价", 0, false, true},
        {"spsj", "零售价", 0, false, true}, {"spbdz", "不打折", 0},      {"spzk", "折扣", 0, false, true},
    };
    return c;
}

// The goods below their lower limit; %1 the goods attribute columns, %2 more
// conditions (each beginning with " and").
const QString kSqlAlarm = QStringLiteral(
    "select hh.spbh,hh.spmc,hh.spgg,hh.spflbh,hh.spflmc,hh.spdwmc,hh.sptxm,hh.spty,hh.spms,hh.spkcxx,hh.spkcsx,"
    "hh.spcbj,hh.spjj,hh.spbj,hh.spzdbj,hh.sppfj,hh.spsj,hh.spbdz,hh.spzk,coalesce(b.sumkcsl,0) as sumkcsl %1"
    "%3 where %4%2 order by hh.spbh");

QString andConditions(const qv::SqlWhere &where)
{
    // Cuts off the leading " where ", since the statement already has one for the alarm rule: "
    // where hh.spbh=?" becomes " and hh.spbh=?".
    const QString text = where.text();
    return text.isEmpty() ? QString() : QStringLiteral(" and ") + text.mid(QStringLiteral(" where ").size());
}

} // namespace

namespace qv::goods {

QString stockTotalsFrom()
{
    // Summing before the join keeps one row per goods: stock rows of 3 and 4 give a single row
    // with 7. The left join keeps goods that have no stock row.
    return QStringLiteral(" from sp_spb as hh left join (select spbh,sum(kcsl) as sumkcsl from sp_spkcb group by spbh)"
                          " as b on hh.spbh=b.spbh");
}

// With a lower limit of 5, goods without stock rows count as 0 and are listed; with a limit of 0
// they are not, as 0<0 is false.
QString lowerAlarmRule() { return QStringLiteral("coalesce(b.sumkcsl,0)<hh.spkcxx"); }

// A total equal to the limit raises no alarm: with a limit of 10, the first alarm comes above 10.
QString upperAlarmRule() { return QStringLiteral("hh.spkcsx>0 and coalesce(b.sumkcsl,0)>hh.spkcsx"); }

} // namespace qv::goods

Tsp_kcbjselect_frm::Tsp_kcbjselect_frm(QWidget *parent) : GoodsLinePicker(pickerConfig(), parent)
{
    // Called here and not in the base constructor, because virtual calls reach this class's
    // overrides only once its own constructor body runs.
    openAtCreation();
}

QString Tsp_kcbjselect_frm::statement(bool firstHundred, const qv::SqlWhere &where) const
{
    // One arg() call with four values replaces the markers in a single pass, so a percent sign
    // inside the conditions is not taken for a marker. The limit follows the order by, which makes
    // it the first hundred by goods number.
    return kSqlAlarm.arg(qv::goods::attributeList(1), andConditions(where), qv::goods::stockTotalsFrom(),
                         qv::goods::lowerAlarmRule())
        + (firstHundred ? QStringLiteral(" limit 100") : QString());
}

qv::goods::GoodsLineRule Tsp_kcbjselect_frm::lineRule() const
{
    qv::goods::GoodsLineRule rule;
    rule.attributes = QStringLiteral("sp");
    return rule;
}

QDialog *Tsp_kcbjselect_frm::makeQueryDialog()
{
    // The dialog is a child of this window and is destroyed with it, so the captured this stays
    // valid for the callback.
    return new Tsp_kcbjselect_find_frm(
        [this](const qv::SqlWhere &where) { reload(false, where); }, this);
}

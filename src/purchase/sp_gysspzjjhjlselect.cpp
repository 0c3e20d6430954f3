/*
 * Lists the goods one supplier has delivered, with the figures of the newest receipt line, and
 * adds chosen ones to a purchase document. runRecentReceipts is the way in: it sets the shared
 * partner_filter and goods_pick context, refills or creates the single picker and shows it
 * modally. The list comes from statement, limited to the supplier by fixedConditions through
 * gysbh, and lineRule names the list fields a new line takes. The picker lives on between calls
 * until freeRecentReceipts deletes it.
 */
#include "purchase/sp_gysspzjjhjlselect.h"

#include "goods/sp_spkcselect.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "shell/sql_where.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_public_unit.h"

#include <QGuiApplication>
#include <QScreen>

QPointer<Tsp_gysspzjjhjlselect_frm> sp_gysspzjjhjlselect_frm;

namespace {

qv::goods::GoodsLinePickerConfig pickerConfig()
{
    qv::goods::GoodsLinePickerConfig c;
    c.windowName = QStringLiteral("sp_gysspzjjhjlselect_frm");
    c.caption = QStringLiteral("供应商--商品最近进货记录");
    c.iniSection = QStringLiteral("gysspzjjhjl");
    c.gridName = QStringLiteral("DBGridEh1");
    c.attributeMode = QStringLiteral("sp");
    c.findMode = QStringLiteral("sp");
    // Width 0: a field without a column; 最近进货日期 is added as a date column.
    c.columns = {
        {"spbh", "商品编号", 60},         {"spmc", "商品名称", 150},        {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80},       {"avgwqszjdj", "最近单价", 60, false, true},
        {"zk", "最近折扣", 50, false, true}, {"spdwmc", "库存单位", 60},     {"sptxm", "条码", 96},
        {"wldwlh", "供应商料号", 100},    {"spty", "停用", 40},             {"spms", "商品描述", 150},
        {"spflbh", "商品分类编号", 0},
    };
    return c;
}

// Per goods the newest line (highest id) of the conditions in %2 — the
// supplier's approved, not void receipts with a positive quantity, and the
// tree's or the query dialog's conditions; %1 the goods attribute columns.
const QString kSqlRecent = QStringLiteral(
    "select b.spbh,b.dj as avgwqszjdj,b.zk,b.wldwlh,a.kdrq as zjkdrq,"
    "hh.spmc,hh.spgg,hh.spflbh,hh.spflmc,hh.spdwmc,hh.sptxm,hh.spty,hh.spms %1"
    " from (select max(b.id) as id from sp_cgjhb as a inner join sp_cgjhjlb as b on b.djbh=a.djbh"
    " left join sp_spb as hh on b.spbh=hh.spbh%2 group by b.spbh) as h"
    " inner join sp_cgjhjlb as b on b.id=h.id"
    " inner join sp_cgjhb as a on a.djbh=b.djbh"
    " left join sp_spb as hh on b.spbh=hh.spbh"
    " order by b.spbh");

const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

} // namespace

Tsp_gysspzjjhjlselect_frm::Tsp_gysspzjjhjlselect_frm(const QString &supplier, QWidget *parent)
    : GoodsLinePicker(pickerConfig(), parent)
{
    // zjkdrq is not among the configured columns, so the field is added here with a date type
    // unless rows already has it.
    if (rows.fieldIndex(QStringLiteral("zjkdrq")) < 0)
        rows.addField(QStringLiteral("zjkdrq"), qv::FieldType::DateTime, QStringLiteral("最近进货日期"));
    // The date column is appended last and then moved to stand right after zk: with zk at index 5
    // it goes to 6. Without a zk column the index is -1 and the date stays at the end.
    const int zk = grid->columnByField(QStringLiteral("zk")) ? grid->columnByField(QStringLiteral("zk"))->index() : -1;
    grid->addColumn(QStringLiteral("zjkdrq"), QStringLiteral("最近进货日期"), 80);
    if (zk >= 0)
        grid->moveColumn(grid->columnCount() - 1, zk + 1);
    set_field_formats(&rows, QStringLiteral("dj"), QStringLiteral("avgwqszjdj"));
    set_field_formats(&rows, QStringLiteral("common"), QStringLiteral("zk"));
    // A failed load closes rows and tells the user, but the constructor still completes, so
    // runRecentReceipts gets a picker it can show.
    try {
        loadSupplier(supplier);
    } catch (const std::exception &) {
        rows.close();
        qv::showInfo(kLoadError, this);
    }
}

QString Tsp_gysspzjjhjlselect_frm::statement(bool firstHundred, const qv::SqlWhere &where) const
{
    // Both markers are replaced in one call, so a percent sign and digit inside the conditions
    // cannot be taken for a marker. The conditions land in the inner select, so the highest id is
    // sought among matching lines only; the limit then cuts the finished list, ordered by spbh.
    return kSqlRecent.arg(qv::goods::attributeList(1), where.text())
        + (firstHundred ? QStringLiteral(" limit 100") : QString());
}

void Tsp_gysspzjjhjlselect_frm::fixedConditions(qv::SqlWhere &where) const
{
    // Receipts only: returns (CT) and exchanges (CH) share the tables.
    where.raw(QStringLiteral("a.djbh like :%1 and a.sfsh = :%2 and a.sfzf = :%3 and b.sl > 0 and a.wldwbh = :%4"),
              {QStringLiteral("CJ%"), QStringLiteral("Y"), QStringLiteral("N"), gysbh});
}

void Tsp_gysspzjjhjlselect_frm::loadSupplier(const QString &supplier)
{
    // gysbh must be set before the reload, because fixedConditions binds it as the supplier.
    gysbh = supplier;
    reload(true, qv::SqlWhere());
}

void Tsp_gysspzjjhjlselect_frm::setDiscountShown(bool shown)
{
    qv::DataGridColumn *column = grid->columnByField(QStringLiteral("zk"));
    if (!column || column->isVisible() == shown)
        return;
    // The frozen columns are released before the visibility changes. Two are frozen again only if
    // more than three columns are visible: with four visible, two are frozen; with three, none.
    grid->setFrozenColumns(0);
    column->setVisible(shown);
    if (grid->visibleColumnCount() > 3)
        grid->setFrozenColumns(2);
}

bool Tsp_gysspzjjhjlselect_frm::discountShown() const
{
    // A missing zk column counts as hidden, and lineRule then writes the line without a discount.
    const qv::DataGridColumn *column = grid->columnByField(QStringLiteral("zk"));
    return column && column->isVisible();
}

int Tsp_gysspzjjhjlselect_frm::execute()
{
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        // On a work area of 1920 by 1040 the window becomes 1820 by 940, and it never asks for
        // less than 400 by 300. The resize comes first because the centring below uses the new
        // size.
        resize(qMax(400, r.width() - 100), qMax(300, r.height() - 100));
        move(r.center() - rect().center());
    }
    return qv::showModal(this);
}

bool Tsp_gysspzjjhjlselect_frm::writesMode(int mode) const
{
    // A line is written only in mode 1 and while wldw_bs_two_gys is 1, which runRecentReceipts
    // sets before it shows the picker.
    return mode == 1 && partner_filter.wldw_bs_two_gys == 1;
}

qv::goods::GoodsLineRule Tsp_gysspzjjhjlselect_frm::lineRule() const
{
    // Priced and discounted as last time; no price source or discount rule applies.
    qv::goods::GoodsLineRule rule;
    rule.attributes = QStringLiteral("sp");
    rule.priceField = QStringLiteral("avgwqszjdj");
    if (discountShown())
        rule.discountField = QStringLiteral("zk");
    else
        rule.noDiscount = true;
    rule.itemNoField = QStringLiteral("wldwlh");
    return rule;
}

QDialog *Tsp_gysspzjjhjlselect_frm::makeQueryDialog()
{
    // The false lifts the limit of 100, so a query lists all the goods it matches.
    return new Tsp_gysspzjjhjlselect_find_frm([this](const qv::SqlWhere &where) { reload(false, where); }, this);
}

Tsp_gysspzjjhjlselect_find_frm::Tsp_gysspzjjhjlselect_find_frm(std::function<void(const qv::SqlWhere &)> run,
                                                               QWidget *parent)
    : StockQueryDialog(qv::goods::StockQueryConfig{false, QStringLiteral("b.spbh"), true, std::move(run)}, parent)
{
    setObjectName(QStringLiteral("sp_gysspzjjhjlselect_find_frm"));
}

// --- the edit windows' side ----------------------------------------------------------

namespace qv::purchase {

int runRecentReceipts(const RecentReceiptsCall &call, QWidget *parent)
{
    if (call.supplier.isEmpty()) {
        qv::showInfo(QStringLiteral("供应商编号不能为空!"), parent);
        return 0;
    }
    int result = 0;
    try {
        // An existing picker is refilled only when the supplier differs. If the refill throws, the
        // picker is not shown and the result stays 0.
        if (sp_gysspzjjhjlselect_frm && sp_gysspzjjhjlselect_frm->gysbh != call.supplier)
            sp_gysspzjjhjlselect_frm->loadSupplier(call.supplier);
        partner_filter.wldwbh_two_gys = call.supplier;
        partner_filter.wldw_bs_two_gys = 1;
        goods_pick.sp_kd_select_bs = 1;
        goods_pick_ds = call.lines;
        goods_pick_edit = call.discount;
        // The picker writes the supplier item numbers itself.
        partner_filter.wldwlh = QStringLiteral("N");
        // A new picker loads the supplier in its constructor. It gets no parent, so its life ends
        // with freeRecentReceipts and not with the calling window.
        if (!sp_gysspzjjhjlselect_frm)
            sp_gysspzjjhjlselect_frm = new Tsp_gysspzjjhjlselect_frm(call.supplier);
        sp_gysspzjjhjlselect_frm->setDiscountShown(call.discountShown);
        result = sp_gysspzjjhjlselect_frm->execute();
    } catch (const std::exception &) {
        // the picker shows its own failures
    }
    // The catch falls through to this line; the early return for an empty supplier comes before
    // "N" is set and needs no reset.
    partner_filter.wldwlh = QStringLiteral("Y");
    return result;
}

void freeRecentReceipts()
{
    delete sp_gysspzjjhjlselect_frm.data();
    sp_gysspzjjhjlselect_frm = nullptr;
}

} // namespace qv::purchase

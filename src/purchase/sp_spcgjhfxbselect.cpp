/*
 * Shows a purchase plan by goods, with the quantity to buy and the default supplier's figures, and
 * writes chosen goods into a purchase document. runPlanPicker refills or creates the single picker
 * for the target's partner and runs it. gysbh ties the parts together: fixedConditions limits the
 * list by it, and lineRule compares it with the current row to decide which unit, quantity and
 * price a line takes. The picker stays alive between calls until freePlanPicker deletes it.
 */
#include "purchase/sp_spcgjhfxbselect.h"

#include "purchase/purchase_plan_sql.h"

#include "goods/sp_spkcselect.h"
#include "partners/sp_wldw.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sql_where.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

QPointer<Tsp_spcgjhfxbselect_frm> sp_spcgjhfxbselect_frm;

namespace {

qv::goods::GoodsLinePickerConfig pickerConfig()
{
    qv::goods::GoodsLinePickerConfig c;
    c.windowName = QStringLiteral("sp_spcgjhfxbselect_frm");
    c.caption = QStringLiteral("商品采购计划分析表");
    c.iniSection = QStringLiteral("cgjhfxb");
    c.gridName = QStringLiteral("DBGridEh1");
    c.attributeMode = QStringLiteral("sp");
    c.findMode = QStringLiteral("sp");
    c.quantityField = QStringLiteral("cysl");
    c.keepsList = true;
    c.treeFirstHundred = true;
    // Width 0: a field without a column.
    c.columns = {
        {"spbh", "商品编号", 60},
        {"spmc", "商品名称", 150},
        {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80},
        {"spdwmc", "库存单位", 60},
        {"cysl", "应采购数量", 70, true, true},
        {"sphlkcl", "合理库存量", 70, false, true},
        {"sumkcsl", "库存数量", 70, false, true},
        {"sptxm", "条码", 110},
        {"spty", "停用", 40},
        {"mrgysbh", "默认供应商|编号", 85},
        {"mrgysmc", "默认供应商|名称", 120},
        {"gyslh", "默认供应商|供应商料号", 100},
        {"jydw", "默认供应商|交易单位", 60},
        {"gyssumsl", "默认供应商|应采购数量", 70, false, true},
        {"spdj", "默认供应商|单价", 70, false, true},
        {"gysje", "默认供应商|金额", 70, false, true},
        {"gysbz", "默认供应商|备注", 100},
        {"spflbh", "商品分类编号", 0},
        {"spcbj", "成本价", 0, false, true},
        {"spjj", "进价", 0, false, true},
        {"spbj", "报价", 0, false, true},
        {"spzdbj", "最低报价", 0, false, true},
        {"sppfj", "批发价", 0, false, true},
        {"spsj", "零售价", 0, false, true},
        {"spbdz", "不打折", 0},
        {"spzk", "折扣", 0, false, true},
    };
    // The link row's id: set when the default supplier holds a link for the goods.
    c.hiddenNumbers = {QStringLiteral("gysid")};
    return c;
}

// Turns the conditions into a tail for a where clause that already exists: " where x = 1" becomes
// " and x = 1", and no conditions give an empty string. It cuts off seven characters by length, so
// it relies on text() starting with exactly " where ".
QString andConditions(const qv::SqlWhere &where)
{
    const QString text = where.text();
    return text.isEmpty() ? QString() : QStringLiteral(" and ") + text.mid(QStringLiteral(" where ").size());
}

const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

} // namespace

Tsp_spcgjhfxbselect_frm::Tsp_spcgjhfxbselect_frm(const QString &supplier, QWidget *parent)
    : GoodsLinePicker(pickerConfig(), parent)
{
    SpeedButton3 = qv::toolButton(SpeedButton55->parentWidget(), QStringLiteral("SpeedButton3"),
                                  QStringLiteral("选中全部&C"));
    // The button is placed right after SpeedButton55 when the bar has a horizontal box layout;
    // with another layout the cast gives null and the button stays outside the layout.
    if (auto *bar = qobject_cast<QHBoxLayout *>(SpeedButton55->parentWidget()->layout()))
        bar->insertWidget(bar->indexOf(SpeedButton55) + 1, SpeedButton3);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_spcgjhfxbselect_frm::SpeedButton3Click);

    set_field_formats(&rows, QStringLiteral("sl"), QStringLiteral("sphlkcl,sumkcsl,cysl,gyssumsl"));
    set_field_formats(&rows, QStringLiteral("dj"), QStringLiteral("spdj"));
    set_field_formats(&rows, QStringLiteral("je"), QStringLiteral("gysje"));
    set_footer_format(grid, QStringLiteral("合计"), QStringLiteral("sphlkcl,sumkcsl,cysl,gyssumsl"), cur_sz.sl);
    set_footer_format(grid, QStringLiteral("合计"), QStringLiteral("gysje"), cur_sz.je);
    set_footer_format(grid, QStringLiteral("千分位"), QStringLiteral("spdj"), cur_sz.dj);
    // A failed load is reported here and leaves the list closed; the constructor still completes,
    // so runPlanPicker has a picker to run.
    try {
        loadSupplier(supplier);
    } catch (const std::exception &e) {
        rows.close();
        qv::showInfo(qv::failureText(e, kLoadError), this);
    }
}

QString Tsp_spcgjhfxbselect_frm::statement(bool firstHundred, const qv::SqlWhere &where) const
{
    // The conditions go into the plan statement and the limit after it, so purchasePlanSql must
    // return text that a limit clause may follow.
    return qv::purchase::purchasePlanSql(qv::goods::attributeList(1), andConditions(where))
        + (firstHundred ? QStringLiteral(" limit 100") : QString());
}

void Tsp_spcgjhfxbselect_frm::fixedConditions(qv::SqlWhere &where) const
{
    where.equals(QStringLiteral("hh.mrgysbh"), gysbh);
}

void Tsp_spcgjhfxbselect_frm::loadSupplier(const QString &supplier)
{
    // Set before the reload, because fixedConditions reads gysbh to limit the list.
    gysbh = supplier;
    // A supplier's list is whole; without one the first hundred goods of any supplier.
    reload(supplier.isEmpty(), qv::SqlWhere());
}

bool Tsp_spcgjhfxbselect_frm::writesMode(int mode) const
{
    return mode == 1;
}

qv::goods::GoodsLineRule Tsp_spcgjhfxbselect_frm::lineRule() const
{
    qv::goods::GoodsLineRule rule;
    rule.attributes = QStringLiteral("sp");
    // The supplier's terms need three things: a supplier on the document, the same number in the
    // row, ignoring case, and a link row. With gysbh "G1", a row with mrgysbh "g1" and a gysid
    // takes jydw, gyssumsl and spdj; the same row with a null gysid takes cysl.
    const bool defaultSupplier = !gysbh.isEmpty()
        && rows.str(QStringLiteral("mrgysbh")).compare(gysbh, Qt::CaseInsensitive) == 0
        && !rows.value(QStringLiteral("gysid")).isNull();
    if (defaultSupplier) {
        // Bought from its default supplier: the link's trading unit, quantity and price.
        rule.unitField = QStringLiteral("jydw");
        rule.quantityField = QStringLiteral("gyssumsl");
        rule.priceField = QStringLiteral("spdj");
        rule.noDiscount = true;
    } else {
        // Other rows set only the quantity field; unit, price and discount stay at the rule's
        // defaults.
        rule.quantityField = QStringLiteral("cysl");
    }
    return rule;
}

void Tsp_spcgjhfxbselect_frm::SpeedButton3Click()
{
    if (!rows.isOpen() || rows.isEmpty()) {
        qv::showInfo(QStringLiteral("没有选中数据!"), this);
        return;
    }
    for (int i = 0; i < rows.recordCount(); ++i) {
        // lineRule and writeGoodsLine work on the current row, so the cursor has to move before
        // either is called.
        rows.moveTo(i);
        // Goods marked 停用 are passed over without a message, as is a row when the target's mode is
        // not 1.
        if (rows.str(QStringLiteral("spty")) == QLatin1String("Y") || !writesMode(target().mode))
            continue;
        qv::goods::GoodsLineRule rule = lineRule();
        // The goods number goes into the message so the user can see at which row the run stopped.
        rule.failureMessage
            = QStringLiteral("添加商品编号") + rows.str(QStringLiteral("spbh")) + QStringLiteral("时出现错误!");
        // The lines added before a failure stay; the picker stays open.
        if (qv::goods::writeGoodsLine(target(), rows, rule, this) == qv::goods::GoodsLineResult::Failed)
            return;
    }
    // Reached when no row failed, even if each one was skipped. A ticked CheckBox1 keeps the
    // picker open for further choices.
    if (!CheckBox1->isChecked())
        accept();
}

// The callback opens the statement directly instead of calling reload, so gysbh is not added as a
// fixed condition. The false leaves out the limit of 100.
QDialog *Tsp_spcgjhfxbselect_frm::makeQueryDialog()
{
    // The dialog's own supplier boxes filter the list; the picker's supplier stays.
    return new Tsp_spcgjhfxbselectfind_frm(
        gysbh, [this](const qv::SqlWhere &where) { rows.open(qv::conn(), statement(false, where), where.params()); },
        this);
}

// --- query dialog ------------------------------------------------------------------

Tsp_spcgjhfxbselectfind_frm::Tsp_spcgjhfxbselectfind_frm(const QString &supplier,
                                                         std::function<void(const qv::SqlWhere &)> run,
                                                         QWidget *parent)
    : StockQueryDialog(qv::goods::StockQueryConfig{false, QStringLiteral("hh.spbh"), true, std::move(run)}, parent)
{
    setObjectName(QStringLiteral("sp_spcgjhfxbselectfind_frm"));
    Edit3 = qv::goods::newEdit(this, "Edit3");
    SpeedButton3 = qv::toolButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("▼"));
    Edit4 = qv::goods::newEdit(this, "Edit4");
    grid().add("默认供应商编号", Edit3, SpeedButton3);
    grid().add("默认供应商名称%", Edit4);
    Edit3->installEventFilter(this);
    Edit4->installEventFilter(this);
    // Prefilled with the picker's supplier, so a query run without changes stays with that
    // supplier; another number typed here lists that supplier's goods.
    Edit3->setText(supplier);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_spcgjhfxbselectfind_frm::SpeedButton3Click);
}

void Tsp_spcgjhfxbselectfind_frm::SpeedButton3Click()
{
    // Ownership is noted before the pick, while a null pointer still shows that no partner picker
    // exists. The flag is kept once set, since on a second click the pointer is no longer null.
    m_ownsPartnerPicker = m_ownsPartnerPicker || !sp_wldwselect_frm;
    if (const auto picked = qv::pick(sp_wldwselect_frm))
        Edit3->setText(picked->wldwbh);
}

bool Tsp_spcgjhfxbselectfind_frm::buildConditions(qv::SqlWhere &where)
{
    // A false from the base dialog ends the build before the supplier conditions are added.
    if (!StockQueryDialog::buildConditions(where))
        return false;
    where.equals(QStringLiteral("hh.mrgysbh"), Edit3->text().trimmed());
    where.contains(QStringLiteral("hh.mrgysmc"), Edit4->text().trimmed());
    return true;
}

// In Qt both accept and reject end in done, so the cleanup runs for either outcome.
void Tsp_spcgjhfxbselectfind_frm::done(int r)
{
    // The partner picker this dialog created is read afresh next time.
    if (m_ownsPartnerPicker) {
        // The flag is cleared first, so a further done does not free a picker made elsewhere in
        // the meantime. A partner picker that existed before this dialog used it is left alone.
        m_ownsPartnerPicker = false;
        qv::freePicker(sp_wldwselect_frm);
    }
    StockQueryDialog::done(r);
}

// --- the edit windows' side ----------------------------------------------------------

namespace qv::purchase {

int runPlanPicker(const qv::docs::PickTarget &target)
{
    int result = 0;
    try {
        const QString &supplier = target.partner;
        // The list is refilled only for another supplier; with the same one it stays as the last
        // use left it. A throw here skips the run and returns 0.
        if (sp_spcgjhfxbselect_frm && sp_spcgjhfxbselect_frm->gysbh != supplier)
            sp_spcgjhfxbselect_frm->loadSupplier(supplier);
        if (!sp_spcgjhfxbselect_frm)
            sp_spcgjhfxbselect_frm = new Tsp_spcgjhfxbselect_frm(supplier);
        // A purchase document takes priced lines.
        qv::docs::PickTarget priced = target;
        // The mode is set on a copy because the caller's target is const. writesMode accepts mode
        // 1 only, so with another mode the picker would write no lines.
        priced.mode = 1;
        result = sp_spcgjhfxbselect_frm->run(priced);
    } catch (const std::exception &) {
        // the picker shows its own failures
    }
    return result;
}

void freePlanPicker()
{
    // Deleting a null pointer does nothing, so this may be called when no picker was made. The
    // next runPlanPicker then creates a new one with a fresh list.
    delete sp_spcgjhfxbselect_frm.data();
    sp_spcgjhfxbselect_frm = nullptr;
}

} // namespace qv::purchase

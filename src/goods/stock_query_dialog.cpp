/*
 * Collects stock query conditions and hands them to a callback; the stock query itself is run by
 * that callback, not here. The configuration decides whether there is a warehouse row, which
 * column holds the goods number, which alias the attributes are tested on, and what is run.
 * Confirming goes through SpeedButton1Click to buildConditions and, if that succeeds, to
 * m_config.run. The four classes at the end differ in their configuration, object name and, in one
 * case, a preset warehouse. The callback's SQL has to provide the aliases the conditions use:
 * "hh." and, depending on the configuration, "b." and "d.".
 */
#include "goods/stock_query_dialog.h"

#include "goods/sp_sp_tssx_find.h"
#include "goods/sp_spselect.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "registers/sp_ck.h"
#include "registers/sp_fl.h"
#include "shell/name_list_condition.h"
#include "shell/pickers.h"
#include "shell/sql_where.h"
#include "shell/query_helpers.h"
#include "shell/sp_tssx_public.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace qv::goods {

namespace {

const QString kWarehousesSql = QStringLiteral("select ckmc from sp_ckb order by ckmc");

} // namespace

StockQueryDialog::StockQueryDialog(const StockQueryConfig &config, QWidget *parent)
    : GoodsQueryDialog(QString(), parent), m_config(config)
{
    setWindowTitle(QStringLiteral("查询"));
    Edit21 = newEdit(this, "Edit21");
    SpeedButton6 = toolButton(this, QStringLiteral("SpeedButton6"), QStringLiteral("▼"));
    Edit22 = newEdit(this, "Edit22");
    Edit23 = newEdit(this, "Edit23");
    Edit23->setReadOnly(true);
    SpeedButton4 = toolButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("▼"));
    ComboBox22 = newCombo(this, "ComboBox22");
    Edit1 = newEdit(this, "Edit1");
    Edit32 = newEdit(this, "Edit32");
    Edit30 = newEdit(this, "Edit30");
    // Without a warehouse row both pointers have to stay null: the later tests on them decide
    // whether the row, the click handler and the warehouse list are set up, and buildConditions
    // then takes the warehouse as empty.
    if (config.warehouse) {
        ComboBox120 = newCombo(this, "ComboBox120");
        SpeedButton81 = toolButton(this, QStringLiteral("SpeedButton81"), QStringLiteral("多仓库"), kOliveCaption);
    }

    grid().add("商品编号", Edit21, SpeedButton6);
    grid().add("商品名称%", Edit22);
    grid().add("分类名称", Edit23, SpeedButton4);
    grid().add("库存单位", ComboBox22);
    grid().add("商品规格%", Edit1);
    grid().add("条码%", Edit32);
    grid().add("商品描述%", Edit30);
    if (ComboBox120)
        grid().add("仓库名称", ComboBox120, SpeedButton81);

    finishLayout([this] { SpeedButton1Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, &StockQueryDialog::SpeedButton6Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &StockQueryDialog::SpeedButton4Click);
    if (SpeedButton81)
        connect(SpeedButton81, &QToolButton::clicked, this, &StockQueryDialog::SpeedButton81Click);
    fillUnits(ComboBox22);
    if (ComboBox120)
        fillList(ComboBox120, kWarehousesSql);
}

// Covers a dialog destroyed without passing through done(). After a normal close the flag is
// already false, so the goods picker is not released twice.
StockQueryDialog::~StockQueryDialog()
{
    if (m_usedGoodsPicker)
        freeSpselect();
}

void StockQueryDialog::firstShow() { flbh.clear(); }

// QDialog routes both accept() and reject() through done(), so the pickers are released whichever
// way the dialog closes.
void StockQueryDialog::done(int r)
{
    // The pickers this dialog opened are read afresh next time.
    freePicker(sp_flselect_frm);
    freePicker(sp_find_ck_select_frm);
    if (m_usedGoodsPicker) {
        // Cleared along with the release, so that the destructor does not repeat it.
        m_usedGoodsPicker = false;
        freeSpselect();
    }
    RegisterQueryDialog::done(r);
}

void StockQueryDialog::SpeedButton1Click()
{
    SqlWhere where;
    try {
        if (!buildConditions(where))
            return;
        // Calling an empty std::function would throw and show up as a query error, hence the test.
        // Exceptions thrown by the callback are caught below, and the dialog stays open.
        if (m_config.run)
            m_config.run(where);
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, QStringLiteral("查询过程中出现错误!")), this);
    }
}

void StockQueryDialog::SpeedButton6Click() { pickGoods(Edit21); }

void StockQueryDialog::SpeedButton4Click() { pickCategory(Edit23); }

void StockQueryDialog::SpeedButton81Click()
{
    // When the picker returns nothing, the warehouse text stays as it was.
    if (const auto picked = qv::pick(sp_find_ck_select_frm); picked && ComboBox120)
        ComboBox120->setCurrentText(*picked);
}

// Adds the warehouse names in `text` as a condition on d.ckmc; false means the text was not
// acceptable. buildConditions calls it twice, once as a check and once for the real filter.
bool StockQueryDialog::warehouseCondition(const QString &text, SqlWhere &where)
{
    return nameListCondition(where, QStringLiteral("d.ckmc"), text);
}

bool StockQueryDialog::buildConditions(SqlWhere &where)
{
    const QString warehouse = ComboBox120 ? ComboBox120->currentText() : QString();
    SqlWhere warehouseWhere;
    // A trial run into a throwaway SqlWhere: bad warehouse text is reported before `where` is
    // touched. The later call can ignore its result because the same text has already passed.
    if (!warehouseCondition(warehouse, warehouseWhere)) {
        showInfo(QStringLiteral("仓库名称不规范!"), this);
        return false;
    }
    QString attributes;
    QVariantList attributeValues;
    const bool goodsOnly = m_config.goodsAttributesOnly;
    if (!attributeCondition(
            [goodsOnly](const QString &sjlrfs) {
                // The || binds tighter than the ?:, so goodsOnly sends every attribute to "hh.".
                // With goodsOnly false, only kTssxGoods attributes go there and the rest are
                // tested on "b.".
                return goodsOnly || sjlrfs == kTssxGoods ? QStringLiteral("hh.") : QStringLiteral("b.");
            },
            attributes, attributeValues))
        return false;

    where.equals(m_config.goodsColumn, Edit21->text());
    where.contains(QStringLiteral("hh.spmc"), Edit22->text());
    where.contains(QStringLiteral("hh.spgg"), Edit1->text());
    categoryCondition(where, QStringLiteral("hh.spflbh"), Edit23);
    where.equals(QStringLiteral("hh.spdwmc"), ComboBox22->currentText());
    barcodeCondition(where, QStringLiteral("hh."), Edit32->text());
    where.contains(QStringLiteral("hh.spms"), Edit30->text());
    // An empty warehouse adds no condition, so the query covers all warehouses.
    if (!warehouse.isEmpty())
        warehouseCondition(warehouse, where);
    // The parentheses make the attribute text count as one condition, whatever operators it holds.
    if (!attributes.isEmpty())
        where.raw(QLatin1Char('(') + attributes + QLatin1Char(')'), attributeValues);
    return true;
}

} // namespace qv::goods

using qv::goods::StockQueryConfig;

// The configuration reads: warehouse row shown, goods number tested on b.spbh, attributes split
// between "hh." and "b.", then the callback, moved in because it is not needed here afterwards.
Tsp_spkc1_find_frm::Tsp_spkc1_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent)
    : StockQueryDialog(StockQueryConfig{true, QStringLiteral("b.spbh"), false, std::move(run)}, parent)
{
    setObjectName(QStringLiteral("sp_spkc1_find_frm"));
}

Tsp_spkc2_find_frm::Tsp_spkc2_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent)
    : StockQueryDialog(StockQueryConfig{true, QStringLiteral("b.spbh"), false, std::move(run)}, parent)
{
    setObjectName(QStringLiteral("sp_spkc2_find_frm"));
}

Tsp_spkcselect2_find_frm::Tsp_spkcselect2_find_frm(std::function<void(const qv::SqlWhere &)> run,
                                                   const QString &warehouse, QWidget *parent)
    : StockQueryDialog(StockQueryConfig{true, QStringLiteral("b.spbh"), false, std::move(run)}, parent)
{
    setObjectName(QStringLiteral("sp_spkcselect2_find_frm"));
    // ComboBox120 is certain to exist because the configuration asks for the warehouse row, and
    // the base constructor has already filled its list. The first query is thus narrowed to this
    // warehouse unless the operator changes it.
    ComboBox120->setCurrentText(warehouse);
}

// The variant without warehouses: no warehouse box is created, so no d.ckmc condition arises, and
// the goods number and all attributes are tested on "hh.". Its callback's SQL therefore needs
// neither "b." nor "d." for these conditions.
Tsp_kcbjselect_find_frm::Tsp_kcbjselect_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent)
    : StockQueryDialog(StockQueryConfig{false, QStringLiteral("hh.spbh"), true, std::move(run)}, parent)
{
    setObjectName(QStringLiteral("sp_kcbjselect_find_frm"));
}

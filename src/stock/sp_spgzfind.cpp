/*
 * Turns the entries of the structure query into conditions on the structures and on the goods
 * joined to them. The constructor lays out the rows and leaves running the query to
 * RegisterQueryDialog, while buildConditions() supplies the conditions from the boxes and
 * attribute rows.
 */
#include "stock/sp_spgzfind.h"
#include "platform/ui/aqua_box.h"

#include "goods/sp_spselect.h"
#include "registers/sp_fl.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sql_where.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

Tsp_spgzfind_frm::Tsp_spgzfind_frm(QWidget *parent) : GoodsQueryDialog(QStringLiteral("sp_spgzb"), parent)
{
    using namespace qv::goods;
    setObjectName(QStringLiteral("sp_spgzfind_frm"));
    setWindowTitle(QStringLiteral("查询"));
    Edit1 = newEdit(this, "Edit1");
    Edit2 = newEdit(this, "Edit2");
    Edit21 = newEdit(this, "Edit21");
    SpeedButton6 = qv::toolButton(this, QStringLiteral("SpeedButton6"), QStringLiteral("▼"));
    Edit22 = newEdit(this, "Edit22");
    Edit23 = newEdit(this, "Edit23");
    // The category is chosen with SpeedButton4, not typed.
    qv::aquaBox(Edit23);
    SpeedButton4 = qv::toolButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("▼"));
    ComboBox22 = newCombo(this, "ComboBox22");
    grid().add("构造编号", Edit1);
    grid().add("备注%", Edit2);
    grid().add("商品编号", Edit21, SpeedButton6);
    grid().add("商品名称%", Edit22);
    grid().add("分类名称", Edit23, SpeedButton4);
    grid().add("单位", ComboBox22);
    // the opener's statement (RegisterQueryDialog::setStatement) takes the conditions
    finishLayout([this] { RegisterQueryDialog::SpeedButton1Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, &Tsp_spgzfind_frm::SpeedButton6Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_spgzfind_frm::SpeedButton4Click);
    fillUnits(ComboBox22);
}

void Tsp_spgzfind_frm::firstShow() { flbh.clear(); }

void Tsp_spgzfind_frm::SpeedButton6Click() { pickGoods(Edit21); }

void Tsp_spgzfind_frm::SpeedButton4Click() { pickCategory(Edit23); }

// The opener's statement must know the aliases a (structure) and hh (its goods). Rows labelled
// with % look for a part of the text, the other text boxes for the whole.
bool Tsp_spgzfind_frm::buildConditions(qv::SqlWhere &where)
{
    where.equals(QStringLiteral("a.gzbh"), Edit1->text());
    where.contains(QStringLiteral("a.bz"), Edit2->text());
    where.equals(QStringLiteral("a.spbh"), Edit21->text());
    where.contains(QStringLiteral("hh.spmc"), Edit22->text());
    categoryCondition(where, QStringLiteral("hh.spflbh"), Edit23);
    where.equals(QStringLiteral("a.spdwmc"), ComboBox22->currentText());
    // every attribute is compared on the goods record, whatever its entry mode
    QString attributes;
    QVariantList values;
    // False reports that the attribute rows gave no usable condition. What was added to `where`
    // before is not taken back.
    if (!attributeCondition([](const QString &) { return QStringLiteral("hh."); }, attributes, values))
        return false;
    // Without attribute entries the text is empty and must not be added as a condition.
    if (!attributes.isEmpty())
        where.raw(attributes, values);
    return true;
}

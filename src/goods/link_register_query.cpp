/*
 * Lets the operator narrow the register's link list by goods and link fields. The constructor lays
 * out the boxes and wires the buttons. 确定 starts from the condition for the partner in wldwbh, has
 * buildConditions add what the boxes hold, and opens the resulting list statement on
 * ADOQuery_gd_temp. Goods columns carry the prefix hh, link columns the prefix b, and both must
 * match the aliases of linkListSql.
 */
#include "goods/link_register_query.h"
#include "platform/ui/aqua_box.h"

#include "goods/link_register.h"
#include "goods/sp_spselect.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "registers/sp_fl.h"
#include "shell/pickers.h"
#include "shell/sql_where.h"
#include "shell/query_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace qv::goods {

LinkQueryDialog::LinkQueryDialog(const LinkRegisterConfig &config, QWidget *parent)
    : GoodsQueryDialog(config.table, parent, 2), m_config(config)
{
    setObjectName(config.queryName);
    setWindowTitle(QStringLiteral("查询"));
    Edit21 = newEdit(this, "Edit21");
    SpeedButton6 = qv::toolButton(this, QStringLiteral("SpeedButton6"), QStringLiteral("▼"));
    Edit22 = newEdit(this, "Edit22");
    Edit23 = qv::aquaBox(newEdit(this, "Edit23"));
    SpeedButton4 = qv::toolButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("▼"));
    ComboBox22 = newCombo(this, "ComboBox22");
    Edit1 = newEdit(this, "Edit1");
    Edit32 = newEdit(this, "Edit32");
    Edit29 = newEdit(this, "Edit29");
    Edit30 = newEdit(this, "Edit30");

    grid().add("商品编号", Edit21, SpeedButton6);
    grid().add("商品名称%", Edit22);
    grid().add("分类名称", Edit23, SpeedButton4);
    grid().add("交易单位", ComboBox22);
    grid().add("商品规格%", Edit1);
    grid().add("条码%", Edit32);
    // The caption depends on the role, for example 供应商料号 becomes 供应商料号%. The bytes need a named
    // local because constData() points into them. The % in a caption marks a box that is not
    // matched as a whole value.
    const QByteArray itemNoCaption = (config.itemNoCaption + QLatin1Char('%')).toUtf8();
    grid().add(itemNoCaption.constData(), Edit29);
    grid().add("商品描述%", Edit30);
    finishLayout([this] { SpeedButton1Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, &LinkQueryDialog::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &LinkQueryDialog::SpeedButton6Click);
    fillUnits(ComboBox22);
}

void LinkQueryDialog::SpeedButton4Click() { pickCategory(Edit23); }

void LinkQueryDialog::SpeedButton6Click() { pickGoods(Edit21); }

bool LinkQueryDialog::buildConditions(qv::SqlWhere &where)
{
    // The attribute rows are read first, so a refusal returns before this method has added
    // anything to the caller's where.
    QString attributes;
    QVariantList attributeValues;
    // The link list joins only the goods: every attribute is a goods column.
    if (!attributeCondition([](const QString &) { return QStringLiteral("hh."); }, attributes, attributeValues))
        return false;
    where.equals(QStringLiteral("hh.spbh"), Edit21->text());
    where.contains(QStringLiteral("hh.spmc"), Edit22->text());
    categoryCondition(where, QStringLiteral("hh.spflbh"), Edit23);
    where.equals(QStringLiteral("b.jydw"), ComboBox22->currentText());
    where.contains(QStringLiteral("hh.spgg"), Edit1->text());
    barcodeCondition(where, QStringLiteral("hh."), Edit32->text());
    where.contains(QStringLiteral("b.") + m_config.itemNoColumn, Edit29->text());
    where.contains(QStringLiteral("hh.spms"), Edit30->text());
    // Text and values are handed over together, so the attribute placeholders keep their own
    // values.
    if (!attributes.isEmpty())
        where.raw(attributes, attributeValues);
    return true;
}

void LinkQueryDialog::SpeedButton1Click()
{
    try {
        // Built afresh on each click from the current wldwbh, so conditions of an earlier query
        // never pile up and a changed partner takes effect.
        qv::SqlWhere where = partnerWhere(m_config, wldwbh);
        if (!buildConditions(where))
            return;
        if (ADOQuery_gd_temp)
            ADOQuery_gd_temp->open(qv::conn(), linkListSql(m_config, where, false), where.params());
    } catch (const std::exception &e) {
        // Closing the list keeps rows of the previous query from passing for the result of the
        // failed one.
        if (ADOQuery_gd_temp)
            ADOQuery_gd_temp->close();
        qv::showInfo(qv::failureText(e, QStringLiteral("查询过程中出现错误!")), this);
    }
}

} // namespace qv::goods

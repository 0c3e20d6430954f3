/*
 * Turns the filled query boxes into one set of SQL conditions with their values and reopens the
 * list dataset with it. The two ▼ buttons fill the goods and category boxes; the confirm action,
 * handed to finishLayout as a lambda, runs SpeedButton1Click, which asks buildConditions for the
 * filter and then opens ADOQuery_gd_temp. The conditions name the barcode row as "a." and the
 * goods row as "hh.", so the list SQL has to keep those two aliases.
 */
#include "goods/sp_txmfind.h"

#include "goods/sp_spselect.h"
#include "goods/barcode_sql.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "registers/sp_fl.h"
#include "shell/pickers.h"
#include "shell/sql_where.h"
#include "shell/query_helpers.h"
#include "shell/sp_tssx_public.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

Tsp_txmfind_frm::Tsp_txmfind_frm(QWidget *parent) : GoodsQueryDialog(QStringLiteral("sp_sp_sptxmb"), parent)
{
    using namespace qv::goods;
    setObjectName(QStringLiteral("sp_txmfind_frm"));
    setWindowTitle(QStringLiteral("查询"));
    Edit50 = newEdit(this, "Edit50");
    SpeedButton6 = qv::toolButton(this, QStringLiteral("SpeedButton6"), QStringLiteral("▼"));
    Edit51 = newEdit(this, "Edit51");
    Edit54 = newEdit(this, "Edit54");
    Edit54->setReadOnly(true);
    SpeedButton8 = qv::toolButton(this, QStringLiteral("SpeedButton8"), QStringLiteral("▼"));
    ComboBox50 = newCombo(this, "ComboBox50");
    Edit1 = newEdit(this, "Edit1");
    Edit52 = newEdit(this, "Edit52");
    grid().add("商品编号", Edit50, SpeedButton6);
    grid().add("商品名称%", Edit51);
    grid().add("分类名称", Edit54, SpeedButton8);
    grid().add("库存单位", ComboBox50);
    grid().add("商品规格%", Edit1);
    grid().add("条码%", Edit52);
    finishLayout([this] { SpeedButton1Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, &Tsp_txmfind_frm::SpeedButton6Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &Tsp_txmfind_frm::SpeedButton8Click);
    fillUnits(ComboBox50);
}

// Empties flbh so that the first showing does not start with a category left from earlier.
void Tsp_txmfind_frm::firstShow() { flbh.clear(); }

void Tsp_txmfind_frm::SpeedButton6Click() { pickGoods(Edit50); }

void Tsp_txmfind_frm::SpeedButton8Click() { pickCategory(Edit54); }

// Attributes are handled first: when attributeCondition refuses them, the method returns false
// before anything has been added to `where`. An attribute whose sjlrfs is kTssxWarehouse is tested
// on "a.", any other on "hh.".
bool Tsp_txmfind_frm::buildConditions(qv::SqlWhere &where)
{
    QString attributes;
    QVariantList attributeValues;
    // Goods-entered values live on the goods, per-warehouse ones on the barcode row.
    if (!attributeCondition(
            [](const QString &sjlrfs) {
                return sjlrfs == kTssxWarehouse ? QStringLiteral("a.") : QStringLiteral("hh.");
            },
            attributes, attributeValues))
        return false;
    where.equals(QStringLiteral("a.spbh"), Edit50->text());
    where.contains(QStringLiteral("hh.spmc"), Edit51->text());
    where.contains(QStringLiteral("hh.spgg"), Edit1->text());
    where.contains(QStringLiteral("a.sptxm"), Edit52->text());
    categoryCondition(where, QStringLiteral("hh.spflbh"), Edit54);
    where.equals(QStringLiteral("hh.spdwmc"), ComboBox50->currentText());
    if (!attributes.isEmpty())
        where.raw(attributes, attributeValues);
    return true;
}

void Tsp_txmfind_frm::SpeedButton1Click()
{
    // `where` is new on each click, so conditions of an earlier query never pile up. A refused
    // condition leaves the list as it was, and an exception from building or opening ends as a
    // message with the dialog still open.
    try {
        qv::SqlWhere where;
        if (!buildConditions(where))
            return;
        // Text and values come from the same SqlWhere, which keeps the placeholders and their
        // values in step.
        if (ADOQuery_gd_temp)
            ADOQuery_gd_temp->open(qv::conn(), qv::goods::barcodeListSql(where.text(), false), where.params());
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("查询过程中出现错误!")), this);
    }
}

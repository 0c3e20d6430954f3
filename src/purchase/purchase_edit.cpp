#include "purchase/purchase_edit.h"

#include "documents/doc_edit_window.h"
#include "purchase/purchase_kinds.h"
#include "registers/sp_bm.h"
#include "registers/sp_ck.h"
#include "shell/pickers.h"
#include "shell/sp_public_unit.h"

namespace qv::purchase {

using qv::docs::DocEditConfig;
using qv::docs::FieldKind;
using qv::docs::HeaderField;
using qv::docs::headerField;
using qv::docs::registerField;
using qv::docs::MoneyRule;

QList<HeaderField> purchaseHeaderFields(const QString &dateCaption)
{
    return qv::docs::partnerHeaderFields(dateCaption, QStringLiteral("供应商"));
}

DocEditConfig purchaseConfig(const qv::DocKind &kind, const QString &dateCaption)
{
    DocEditConfig c;
    c.kind = kind;
    c.captionAdd = QStringLiteral("添加") + kind.name;
    c.captionUpdate = QStringLiteral("修改") + kind.name;
    c.captionLook = QStringLiteral("查看") + kind.name;
    c.fields = purchaseHeaderFields(dateCaption);
    c.lines.kind = kind;
    c.fixedColumns = {{QStringLiteral("sfsh"), QStringLiteral("N")},
                      {QStringLiteral("sfzf"), QStringLiteral("N")},
                      {QStringLiteral("sfone"), QStringLiteral("N")}};
    return c;
}

namespace {

HeaderField warehouse()
{
    HeaderField f = registerField(QStringLiteral("ComboBox120"), QStringLiteral("入库仓库"), QStringLiteral("ckmc"), 1,
                                  QStringLiteral("SpeedButton120"), QStringLiteral("sp_ckb"),
                                  qv::docs::registerPick(sp_ckselect_frm, pick_ck, &Tsp_ck::ckmc));
    f.item = QStringLiteral("ckmc");
    f.alwaysRequired = true;
    f.codeColumn = QStringLiteral("ckbh");
    return f;
}

HeaderField department()
{
    HeaderField f = headerField(QStringLiteral("Edit25"), QStringLiteral("申请部门"), QStringLiteral("bmmc"),
                          FieldKind::Department, 1);
    f.button = QStringLiteral("SpeedButton11");
    f.item = QStringLiteral("sqbm");
    f.codeColumn = QStringLiteral("bmbh");
    f.pick = [](qv::PickerRegistry &pickers, QString &name, QString &code) {
        qv::runPicker(sp_bmselect_frm, pickers);
        if (pick_bm.efficient != 2)
            return false;
        name = pick_bm.bmmc; // the root answers empty: no department
        code = pick_bm.bmbh;
        return true;
    };
    return f;
}

QList<HeaderField> paymentGroup(MoneyRule rule) { return qv::docs::moneyGroup(QStringLiteral("付款金额"), rule); }

/// Inserts `extra` into `fields` right after the field named `after`.
void insertAfter(QList<HeaderField> &fields, const QString &after, const QList<HeaderField> &extra)
{
    int at = 0;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == after)
            at = i + 1;
    for (int i = 0; i < extra.size(); ++i)
        fields.insert(at + i, extra[i]);
}

HeaderField paymentTerm()
{
    return headerField(QStringLiteral("DateTimePicker3"), QStringLiteral("付款期限"), QStringLiteral("fkqx"),
                 FieldKind::CheckedDate, 1);
}

HeaderField plannedArrival()
{
    HeaderField f = headerField(QStringLiteral("DateTimePicker61"), QStringLiteral("计划到货日期"),
                          QStringLiteral("jhdhrq"), FieldKind::CheckedDate, 1);
    f.width = 150;
    return f;
}

} // namespace

DocEditConfig receiptEditConfig()
{
    DocEditConfig c = purchaseConfig(receiptKind(), QStringLiteral("进货日期"));
    insertAfter(c.fields, QStringLiteral("Edit2"),
                {warehouse(), headerField(QStringLiteral("Edit77"), QStringLiteral("供应商单号"),
                                          QStringLiteral("wldwdh"), FieldKind::Text, 1),
                 paymentTerm()});
    c.fields << paymentGroup(MoneyRule::WithinTotal);
    c.lines.stockPrice = true;
    const QString n = QStringLiteral("N");
    c.fixedColumns.insert(QStringLiteral("sftwo"), n);
    c.fixedColumns.insert(QStringLiteral("cwdh"), QString());
    // what payment vouchers booked stays through an update
    c.addOnlyColumns.insert(QStringLiteral("yje"), QStringLiteral("0"));
    c.addOnlyColumns.insert(QStringLiteral("sfcw"), n);
    c.askNegative = true;
    return c;
}

DocEditConfig orderEditConfig()
{
    DocEditConfig c = purchaseConfig(orderKind(), QStringLiteral("订单日期"));
    HeaderField deposit = headerField(QStringLiteral("Edit77"), QStringLiteral("所需订金"), QStringLiteral("sxdj"),
                                      FieldKind::Money, 1);
    deposit.money = MoneyRule::NotAboveTotal;
    insertAfter(c.fields, QStringLiteral("Edit2"), {deposit, paymentTerm(), plannedArrival()});
    c.fields << paymentGroup(MoneyRule::NotAboveTotal);
    c.lines.stockPrice = false;
    c.lines.negativeAllowed = false;
    c.fixedColumns.insert(QStringLiteral("cwdh"), QString());
    c.addOnlyColumns.insert(QStringLiteral("cwyje"), QStringLiteral("0")); // advances booked stay through an update
    c.partyCopies.insert(QStringLiteral("e_mail"), QStringLiteral("e_mail")); // the supplier's address goes with the order
    c.askNegative = false;
    return c;
}

DocEditConfig requisitionEditConfig()
{
    DocEditConfig c = purchaseConfig(requisitionKind(), QStringLiteral("申请日期"));
    insertAfter(c.fields, QStringLiteral("Edit2"), {department(), plannedArrival()});
    c.lines.sourceLink = false;
    c.lines.stockPrice = false;
    c.lines.negativeAllowed = false;
    c.askNegative = false;
    return c;
}

QList<DocEditConfig> purchaseEditConfigs() { return {receiptEditConfig(), orderEditConfig(), requisitionEditConfig()}; }

void openPurchaseEditWindow(const qv::DocKind &kind, const QString &mode, qv::Dataset *header, qv::Dataset *lines,
                            qv::docs::DocListWindow *list)
{
    if (kind.openEditWindow)
        kind.openEditWindow(mode, header, lines, list);
}

} // namespace qv::purchase

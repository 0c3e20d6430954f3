/*
 * Builds the edit window configurations of the five purchase document kinds. Each starts from the
 * shared supplier configuration, inserts its own header fields after Edit2, appends a money group
 * where the document has one, and then sets line options, line sources and the extra columns to
 * save. Returns and exchanges share one builder, while receipts, orders and requisitions go
 * through a second base that silences refused pending lines. Every call builds a fresh value, so
 * changing one result does not affect another.
 */
#include "purchase/purchase_edit.h"

#include "documents/doc_edit_window.h"
#include "purchase/purchase_columns.h"
#include "purchase/purchase_kinds.h"
#include "purchase/purchase_sources.h"

namespace qv::purchase {

using qv::docs::DocEditConfig;
using qv::docs::FieldKind;
using qv::docs::HeaderField;
using qv::docs::headerField;
using qv::docs::LineSource;
using qv::docs::registerField;
using qv::docs::MoneyRule;

// The base of all five kinds. The builders edit what it returns, so their inserts into and
// removals from fixedColumns are relative to the shared partner configuration.
DocEditConfig purchaseConfig(const qv::DocKind &kind, const QString &dateCaption)
{
    return qv::docs::partnerEditConfig(kind, qv::docs::PartyRole::supplier(), dateCaption);
}

namespace {

/// The receipt, the order and the requisition: a refused pending line ends
/// their goods-number ellipsis and their source-document and copy items
/// without a word.
DocEditConfig purchaseDocumentConfig(const qv::DocKind &kind, const QString &dateCaption)
{
    DocEditConfig c = purchaseConfig(kind, dateCaption);
    // Stores the function itself for the frame to call. Returns and exchanges start from
    // purchaseConfig directly and so keep the frame's own setting.
    c.quietPendingRefusal = qv::docs::quietDocumentSources;
    return c;
}

} // namespace

namespace {

// The captions come from the supplier role here; returns and exchanges pass their own amount
// caption instead, because their money comes back from the supplier.
QList<HeaderField> paymentGroup(MoneyRule rule) { return qv::docs::moneyGroup(qv::docs::PartyRole::supplier(), rule); }

/// 采购计划分析表: goods below their reasonable stock.
LineSource planSource(const QString &name) { return LineSource::own("采购计划分析表", name, openPlanPicker); }

// The default caption serves receipts and orders; returns and exchanges pass 收款期限, the date by
// which the supplier has to pay.
HeaderField paymentTerm(const char *caption = "付款期限")
{
    return headerField(QStringLiteral("DateTimePicker3"), QString::fromUtf8(caption), QStringLiteral("fkqx"),
                 FieldKind::CheckedDate, 1);
}

// The order uses the name Edit77 for its deposit, so putting this field into the order's
// configuration would give two fields the same name.
HeaderField supplierNumber()
{
    return headerField(QStringLiteral("Edit77"), QStringLiteral("供应商单号"), QStringLiteral("wldwdh"), FieldKind::Text, 1);
}

/// A return or exchange of `kind`: the receipt's header worded by `words`.
DocEditConfig answerEditConfig(const qv::DocKind &kind, const ReceiptTableWords &words)
{
    DocEditConfig c = purchaseConfig(kind, QString::fromUtf8(words.date));
    // The anchor Edit2 comes from the shared partner configuration. If that field is renamed
    // there, the insertions in every builder here have to follow.
    qv::docs::insertFieldsAfter(c.fields, QStringLiteral("Edit2"),
                                {qv::docs::warehouseField(QString::fromUtf8(words.warehouse)), supplierNumber(),
                                 paymentTerm(words.due)});
    c.paymentCaption = QStringLiteral("收款管理");
    c.fields << qv::docs::moneyGroup(QString::fromUtf8(words.money), MoneyRule::NotAboveTotal);
    c.lines.stockPrice = true;
    c.lines.negativeAllowed = false;
    // Goods go back against an earlier receipt, so the source documents are 采购进货. There is no
    // copy, alarm or plan source, as those serve buying.
    c.lineSources = {LineSource::sourceDocuments("采购进货", "N2"), LineSource::links(), LineSource::recent("N4"),
                     LineSource::stock("N3")};
    // the done flags belong to the receipts the lines answer; what the
    // payment vouchers booked stays through an update
    c.fixedColumns.remove(QStringLiteral("sfone"));
    const QString n = QStringLiteral("N");
    // This assignment replaces the whole map, unlike the inserts in the receipt and order
    // builders. A new document starts with an empty cwdh, yje 0 and sfcw N, and an update leaves
    // all three as they are.
    c.addOnlyColumns = {
        {QStringLiteral("cwdh"), QString()}, {QStringLiteral("yje"), QStringLiteral("0")}, {QStringLiteral("sfcw"), n}};
    c.askNegative = false;
    return c;
}

HeaderField plannedArrival()
{
    HeaderField f = headerField(QStringLiteral("DateTimePicker61"), QStringLiteral("计划到货日期"),
                          QStringLiteral("jhdhrq"), FieldKind::CheckedDate, 1);
    // Replaces the width headerField gave; the other date fields built here keep theirs.
    f.width = 150;
    return f;
}

} // namespace

DocEditConfig receiptEditConfig()
{
    DocEditConfig c = purchaseDocumentConfig(receiptKind(), QStringLiteral("进货日期"));
    qv::docs::insertFieldsAfter(c.fields, QStringLiteral("Edit2"),
                {qv::docs::warehouseField(QStringLiteral("入库仓库")), supplierNumber(), paymentTerm()});
    // The receipt alone uses WithinTotal; orders, returns and exchanges use NotAboveTotal.
    c.fields << paymentGroup(MoneyRule::WithinTotal);
    c.lines.stockPrice = true;
    // A receipt is filled from orders, as an order is from requisitions and a return from
    // receipts, so each kind names the step before it.
    c.lineSources = {LineSource::sourceDocuments("采购订单", "N2"), LineSource::copy("采购进货", "N6"),
                     LineSource::links(), LineSource::recent("N4"), LineSource::alarm(), planSource("N5"),
                     LineSource::stock()};
    const QString n = QStringLiteral("N");
    c.fixedColumns.insert(QStringLiteral("sftwo"), n);
    c.fixedColumns.insert(QStringLiteral("cwdh"), QString());
    // what payment vouchers booked stays through an update
    c.addOnlyColumns.insert(QStringLiteral("yje"), QStringLiteral("0"));
    // Written as N only when the receipt is added, for the same reason as yje above.
    c.addOnlyColumns.insert(QStringLiteral("sfcw"), n);
    // Only the receipt turns this on. It is also the one kind that leaves lines.negativeAllowed at
    // the base setting, where the others set it to false.
    c.askNegative = true;
    return c;
}

DocEditConfig orderEditConfig()
{
    DocEditConfig c = purchaseDocumentConfig(orderKind(), QStringLiteral("订单日期"));
    // The deposit is a money field outside the payment group, so it needs its own limit: it may
    // not exceed the order's total.
    HeaderField deposit = headerField(QStringLiteral("Edit77"), QStringLiteral("所需订金"), QStringLiteral("sxdj"),
                                      FieldKind::Money, 1);
    deposit.money = MoneyRule::NotAboveTotal;
    qv::docs::insertFieldsAfter(c.fields, QStringLiteral("Edit2"), {deposit, paymentTerm(), plannedArrival()});
    c.fields << paymentGroup(MoneyRule::NotAboveTotal);
    c.lines.stockPrice = false;
    c.lines.negativeAllowed = false;
    c.lineSources = {LineSource::sourceDocuments("采购申请", "N2"), LineSource::copy("采购订单", "N4"),
                     LineSource::links(), LineSource::alarm(), planSource("N3")};
    c.fixedColumns.insert(QStringLiteral("cwdh"), QString());
    c.addOnlyColumns.insert(QStringLiteral("cwyje"), QStringLiteral("0")); // advances booked stay through an update
    c.partyCopies.insert(QStringLiteral("e_mail"), QStringLiteral("e_mail")); // the supplier's address goes with the order
    c.askNegative = false;
    return c;
}

DocEditConfig requisitionEditConfig()
{
    DocEditConfig c = purchaseDocumentConfig(requisitionKind(), QStringLiteral("申请日期"));
    // No money group is appended: a requisition only states what is wanted, from which department
    // and by when.
    qv::docs::insertFieldsAfter(
        c.fields, QStringLiteral("Edit2"),
        {qv::docs::departmentField(QStringLiteral("申请部门"), QStringLiteral("sqbm")), plannedArrival()});
    // A requisition is the first document in the chain, so its lines link back to no source and
    // the source list below offers neither source documents nor a copy.
    c.lines.sourceLink = false;
    c.lines.stockPrice = false;
    c.lines.negativeAllowed = false;
    c.lineSources = {LineSource::links(), LineSource::alarm(), planSource("N2")};
    c.askNegative = false;
    return c;
}

// Differs from the exchange only in kind and words; a rule that should hold for just one of them
// cannot go into answerEditConfig unconditionally.
DocEditConfig returnEditConfig() { return answerEditConfig(returnKind(), ReceiptTableWords::returned()); }

DocEditConfig exchangeEditConfig() { return answerEditConfig(exchangeKind(), ReceiptTableWords::exchanged()); }

QList<DocEditConfig> purchaseEditConfigs()
{
    // The list is kept by hand: a new purchase kind must be added here, or whatever walks the list
    // will miss it.
    return {receiptEditConfig(), orderEditConfig(), requisitionEditConfig(), returnEditConfig(), exchangeEditConfig()};
}

} // namespace qv::purchase

/*
 * Assembles the query dialogs of the purchase lists as rows of controls over a document kind. A
 * shared helper lays down the common rows, and each function then appends its date ranges, so
 * these come last in every dialog.
 */
#include "purchase/purchase_queries.h"

#include "documents/doc_standard_rows.h"
#include "purchase/purchase_kinds.h"

namespace qv::purchase {

using docs::dateRangeRow;
using docs::DocQueryConfig;
using docs::DocQueryRow;
using docs::QueryMatch;
using docs::QueryPicker;

namespace {

/// The partner block, then the family's own rows, then flags and goods.
DocQueryConfig query(const DocKind &kind, const QList<DocQueryRow> &own = {})
{
    const docs::PartnerWords words = docs::supplierWords();
    DocQueryConfig c = docs::queryOver(kind);
    c.rows = docs::partnerQueryRows(words);
    // The family's own rows must be passed in as `own` to stand between the partner block and the
    // flags; rows appended by the caller land after the goods.
    c.rows << own << docs::flagQueryRows() << docs::goodsQueryRows(words);
    return c;
}

} // namespace

DocQueryConfig receiptTableQuery(const DocKind &kind, const ReceiptTableWords &words)
{
    DocQueryConfig c = query(kind, {docs::warehouseQueryRow(QString::fromUtf8(words.warehouse)),
                                    {.name = "Edit77", .caption = "供应商单号%", .column = "wldwdh",
                                     .match = QueryMatch::Contains}});
    // Controls 1 and 2 hold the document date and 3 and 4 the payment term, as in orderQuery.
    c.rows << dateRangeRow("DateTimePicker1", "DateTimePicker2", words.date, "kdrq")
           << dateRangeRow("DateTimePicker3", "DateTimePicker4", words.due, "fkqx");
    return c;
}

DocQueryConfig receiptQuery() { return receiptTableQuery(receiptKind(), ReceiptTableWords::receipt()); }

DocQueryConfig orderQuery()
{
    DocQueryConfig c = query(orderKind());
    // The numbers in the control names do not follow the row order: 5 and 6 belong to the planned
    // arrival date here and in the requisition query, 3 and 4 to the payment term.
    c.rows << dateRangeRow("DateTimePicker1", "DateTimePicker2", "订单日期", "kdrq")
           << dateRangeRow("DateTimePicker5", "DateTimePicker6", "计划到货日期", "jhdhrq")
           << dateRangeRow("DateTimePicker3", "DateTimePicker4", "付款期限", "fkqx");
    return c;
}

DocQueryConfig requisitionQuery()
{
    DocQueryConfig c = query(requisitionKind(), {docs::departmentQueryRow(QStringLiteral("申请部门"))});
    c.rows << dateRangeRow("DateTimePicker1", "DateTimePicker2", "申请日期", "kdrq")
           << dateRangeRow("DateTimePicker5", "DateTimePicker6", "计划到货日期", "jhdhrq");
    return c;
}

} // namespace qv::purchase

#pragma once
// The grid columns of the three purchase families, declared once with their
// formats and sums: the list windows, the pickers over the same documents
// and the print bindings show the same columns.
#include "documents/doc_columns.h"

namespace qv::purchase {

using Columns = qv::docs::DocColumns;

const Columns &requisitionHeaderColumns();
const Columns &requisitionLineColumns();
/// The order list also shows its mailing columns (E_mail, fyj, fdx).
const Columns &orderHeaderColumns();
const Columns &orderLineColumns();
const Columns &receiptHeaderColumns();

/// The words the documents of the receipt tables differ in: receipts (CJ)
/// and the returns (CT) and exchanges (CH) that send goods back.
struct ReceiptTableWords {
    const char *date;      ///< "进货日期" / "退货日期" / "换货日期"
    const char *warehouse; ///< "入库仓库" / "出库仓库"
    const char *due;       ///< "付款期限" / "收款期限"
    const char *money;     ///< the amount Edit70: "付款金额" / "收款金额"
    static constexpr ReceiptTableWords receipt() { return {"进货日期", "入库仓库", "付款期限", "付款金额"}; }
    static constexpr ReceiptTableWords returned() { return {"退货日期", "出库仓库", "收款期限", "收款金额"}; }
    static constexpr ReceiptTableWords exchanged() { return {"换货日期", "出库仓库", "收款期限", "收款金额"}; }
};
/// The list columns of a receipt-table family worded by `words`.
Columns receiptTableHeaderColumns(const ReceiptTableWords &words);
const Columns &receiptLineColumns();

} // namespace qv::purchase

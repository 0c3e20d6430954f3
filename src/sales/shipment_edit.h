#pragma once
// The edit windows of the shipment-table families: their header, lines and
// save options, and one opener per family.
#include "documents/doc_edit_fields.h"
#include "shell/doc_kind.h"

namespace qv::sales {

/// The words the documents of the shipment tables differ in: the date, the
/// warehouse, the due date and the money group with its amount.
struct ShipmentTableWords {
    const char *date;      ///< "出货日期" / "退货日期"
    const char *warehouse; ///< "出库仓库" / "入库仓库"
    const char *due;       ///< "收款期限" / "付款期限"
    const char *money;     ///< the amount Edit70 and its column title: "收款金额" / "付款金额"
    bool refund = false;   ///< money paid back: a negative amount is refused first
    static constexpr ShipmentTableWords shipment() { return {"出货日期", "出库仓库", "收款期限", "收款金额"}; }
    static constexpr ShipmentTableWords refunded() { return {"退货日期", "入库仓库", "付款期限", "付款金额", true}; }
};

/// The header of a shipment-table document: the customer with its stored
/// value and points, the warehouse (always required), the customer's number
/// and due date, the money group with the points payment.
QList<qv::docs::HeaderField> shipmentTableHeader(const ShipmentTableWords &words);

/// 销售出货: the customer with its stored value and points, the issuing
/// warehouse, the money group with the points payment, and lines that may
/// carry points-exchange groups (locked against edits) and negative quantities.
qv::docs::DocEditConfig shipmentEditConfig();

} // namespace qv::sales

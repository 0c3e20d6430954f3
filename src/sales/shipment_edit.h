#pragma once
// The edit window of the sales shipments: its header, lines and save options.
#include "sales/xsch_tables.h"

namespace qv::sales {

/// 销售出货: the customer with its stored value and points, the issuing
/// warehouse, the money group with the points payment, and lines that may
/// carry points-exchange groups (locked against edits) and negative quantities.
qv::docs::DocEditConfig shipmentEditConfig();

/// The shipment's window for a document that answers shipment lines (the
/// returns and exchanges of `kind`): worded by `words`, lines that may not be
/// negative and so no question about them, and the line sources 销售出货 (the
/// kind's sourceLines), the customer's links, recent lines and stock, and
/// 积分兑换 waiting for its picker. Its save never writes the done flags
/// sfone and sftwo nor the customer's E_mail.
qv::docs::DocEditConfig shipmentAnswerEditConfig(const qv::DocKind &kind, const ShipmentTableWords &words);

} // namespace qv::sales

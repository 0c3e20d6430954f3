#pragma once
// The families of the shipment tables declared on the document frames.
#include "documents/doc_family.h"
#include "sales/shipment_edit.h"

namespace qv::sales {

/// 销售出货管理: the XC shipments of sp_xschb.
const docs::DocFamily &shipmentFamily();
const docs::DocColumns &shipmentHeaderColumns();
const docs::DocColumns &shipmentLineColumns();
/// The list columns of a shipment-table family worded by `words`; `mailing`
/// adds the customer's e-mail and the 发邮件/发短信 flags.
docs::DocColumns shipmentTableHeaderColumns(const ShipmentTableWords &words, bool mailing);
/// The shipments' columns in the pickers over them: the done flag after the currency.
docs::DocColumns shipmentPickerHeaderColumns(bool mailing);

} // namespace qv::sales

#pragma once
// The query dialog and the settings rows of the sales shipments.
#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"
#include "sales/shipment_edit.h"

namespace qv::sales {

/// 查询 of the shipment list: XC shipments only, the issuing warehouse as one
/// name or a list, the payment-due range and the goods conditions.
docs::DocQueryConfig shipmentQuery();
/// 设置 of the shipment list (xschgl_): the issuing warehouse, price sources
/// "1"–"8", 收款管理, and a negative default quantity after a question.
docs::DocSettingsConfig shipmentSettings();
/// 查询 over the documents of `kind` in the shipment tables, worded by `words`.
docs::DocQueryConfig shipmentTableQuery(const qv::DocKind &kind, const ShipmentTableWords &words);
/// 设置 of the documents of `kind` in the shipment tables: the warehouse of
/// `words`, price sources "1"–"8", the money switch (收款 / 付款 for a
/// refund), a negative default quantity asked about or, for a refund, refused.
docs::DocSettingsConfig shipmentTableSettings(const qv::DocKind &kind, const ShipmentTableWords &words);

} // namespace qv::sales

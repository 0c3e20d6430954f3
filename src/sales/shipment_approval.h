#pragma once
// 审核, 反审 and 作废 of a sales shipment: one routine for the list, the edit
// window and the shipment pickers of returns and exchanges. The posting
// function moves stock, points and stored value; inside the same transaction
// the money paid with points is added to the received amount (yje) and the
// money received with the shipment becomes an approved receipt voucher
// (YS 应收款, one line naming the shipment) booked into yje and sfcw.
#include "documents/doc_state.h"
#include "documents/doc_voucher.h"

namespace qv::sales {

/// The automatic receipt voucher of a shipment: YS 应收款, one line naming the
/// shipment, booked into yje with the settled flag, removed by skd_remove_auto.
docs::VoucherPolicy shipmentReceiptPolicy();
/// The hooks of one step of `kind` (a family of the shipment tables): the
/// questions on negative lines, the negative-stock check, the points step and
/// the receipt voucher.
docs::DocStepHooks shipmentStepHooks(const qv::DocKind &kind, docs::DocStep step);
/// Runs `step` of a shipment on the current row of `header`.
bool runShipmentStep(docs::DocStep step, qv::Dataset *header, QWidget *parent);

} // namespace qv::sales

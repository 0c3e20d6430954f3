#pragma once
// The shipment's own part of 审核, 反审 and 作废 (the state service runs the
// rest: the stock checks, the posting function and the receipt voucher).
// Inside the step's transaction the money paid with points is added to the
// received amount (yje) before the voucher books the money received with the
// shipment (YS 应收款, one line naming the shipment) into yje and sfcw.
#include "documents/doc_state.h"
#include "documents/doc_voucher.h"

#include <memory>

namespace qv::sales {

/// The automatic receipt voucher of a shipment: YS 应收款, one line naming the
/// shipment, booked into yje with the settled flag, removed by skd_remove_auto.
docs::VoucherPolicy shipmentReceiptPolicy();
/// The points step of a shipment (DocKind::ownStep): the money paid with
/// points joins yje on approval and leaves it on reversal and void.
std::shared_ptr<const docs::DocStepExtension> shipmentPointsStep();

} // namespace qv::sales

#pragma once
// The supplier payment voucher (付款单, YF): its side of the money vouchers
// (voucher_family.h) and its kind for the document frames.
#include "finance/voucher_family.h"

namespace qv::finance {

/// The payment side: purchase receipts, returns and exchanges of sp_cgjhb
/// (returns and exchanges negated), purchase orders.
const VoucherSide &paymentSide();

/// 付款单: sp_fkdb / sp_fkdjlb, steps fkd_sh / fkd_fs / fkd_zf, settings fkdgl_.
const qv::DocKind &paymentVoucherKind();

/// The lines of a payment voucher: purchase receipts, returns and exchanges
/// of sp_cgjhb (returns and exchanges negated), with the voucher's texts.
qv::docs::SettlementConfig paymentSettlement();

} // namespace qv::finance

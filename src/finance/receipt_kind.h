#pragma once
// The customer receipt voucher (收款单, YS): its side of the money vouchers
// (voucher_family.h), its kind for the document frames and the settlement
// lines it keeps (one settled sales document each).
#include "documents/doc_settlement_lines.h"
#include "finance/voucher_family.h"
#include "shell/doc_kind.h"

namespace qv::finance {

/// The receipt side: sales documents of sp_xschb (returns negated), sales orders.
const VoucherSide &receiptSide();

/// 收款单: sp_skdb / sp_skdjlb, steps skd_sh / skd_fs / skd_zf, settings skdgl_.
const qv::DocKind &receiptVoucherKind();

/// The lines of a receipt voucher: sales shipments, returns (negated) and
/// exchanges of sp_xschb, with the voucher's texts.
qv::docs::SettlementConfig receiptSettlement();

} // namespace qv::finance

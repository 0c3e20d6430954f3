#pragma once
// The customer receipt voucher (收款单) as a document family on the frames:
// its edit window (a header with the partner, payment method, account,
// receipt kind, the total of an advance and its sales order; settlement lines
// below instead of goods lines), its save's own checks, and its list window
// (no goods panel, the question before changing an automatic voucher, the
// capital total of the settled amounts).
#include "documents/doc_family.h"
#include "documents/doc_settlement_part.h"

namespace qv::finance {

/// The settlement lines part of the voucher: sales documents by number.
qv::docs::SettlementPartConfig receiptLinesConfig();
/// The voucher's edit window (Tsp_skdgladd_frm).
qv::docs::DocEditConfig receiptEditConfig();
/// The family: kind, columns, list options, dialogs, menu action cwgl_skdgl.
const qv::docs::DocFamily &receiptFamily();

} // namespace qv::finance

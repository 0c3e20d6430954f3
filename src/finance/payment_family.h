#pragma once
// The supplier payment voucher (付款单) as a document family: the edit window
// (the partner's header, payment method, account, 付款类型, the total of an
// advance and its purchase order; settlement lines over purchase documents),
// the list (no goods panel, the question before changing an automatic
// voucher, the capital total of the paid amounts), settings and query.
#include "finance/payment_kind.h"

namespace qv::finance {

/// The settlement lines part of the voucher: purchase documents by number.
qv::docs::SettlementPartConfig paymentLinesConfig();
/// The voucher's edit window (Tsp_fkdgladd_frm).
qv::docs::DocEditConfig paymentEditConfig();
/// The eight fkdgl_ settings rows.
qv::docs::DocSettingsConfig paymentSettings();
/// The criteria of the list's query.
qv::docs::DocQueryConfig paymentQuery();
/// The family: kind, columns, list options, dialogs, menu action cwgl_fkdgl.
const qv::docs::DocFamily &paymentFamily();

} // namespace qv::finance

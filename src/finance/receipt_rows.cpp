/*
 * Derives the receipt's type choices, settings and query from its side and kind, keeping no state
 * here.
 */
#include "finance/receipt_rows.h"

#include "finance/receipt_kind.h"

namespace qv::finance {

QStringList receiptKinds() { return receiptSide().kinds(); }

docs::DocSettingsConfig receiptSettings() { return voucherSettings(receiptSide(), receiptVoucherKind()); }

docs::DocQueryConfig receiptQuery() { return voucherQuery(receiptSide(), receiptVoucherKind()); }

} // namespace qv::finance

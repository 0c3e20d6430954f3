#pragma once
// Approval, reversal and void of the purchase documents, as the list windows
// and the source-line pickers run them: the checks on the row, the question,
// one transaction that locks the header, posts (or sets the flags) and writes
// or removes the payment voucher, then the row read again.
#include "shell/doc_kind.h"

class QWidget;
namespace qv {
class Dataset;
}

namespace qv::purchase {

/// 审核 of the current row of `header` (rows of the kind's header table).
/// True when the row is approved afterwards (sfsh "Y" in the dataset).
bool approveCurrent(const qv::DocKind &kind, qv::Dataset *header, QWidget *parent = nullptr);
/// 反审 of the current row; true when it went through.
bool reverseCurrent(const qv::DocKind &kind, qv::Dataset *header, QWidget *parent = nullptr);
/// 作废 of the current row; true when it went through.
bool voidCurrent(const qv::DocKind &kind, qv::Dataset *header, QWidget *parent = nullptr);

} // namespace qv::purchase

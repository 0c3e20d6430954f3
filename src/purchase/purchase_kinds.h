#pragma once
// The three purchase families: requisitions (CS), orders (CD) and receipts
// (CJ). Receipts share their tables with the purchase returns (CT) and
// exchanges (CH), so every receipt read filters by the CJ prefix.
#include "shell/doc_kind.h"

namespace qv::purchase {

const DocKind &requisitionKind();
const DocKind &orderKind();
const DocKind &receiptKind();

} // namespace qv::purchase

#pragma once
// The three purchase families: requisitions (CS), orders (CD) and receipts
// (CJ). Receipts share their tables with the purchase returns (CT) and
// exchanges (CH), so every receipt read filters by the CJ prefix.
#include "shell/doc_kind.h"

namespace qv::purchase {

const DocKind &requisitionKind();
const DocKind &orderKind();
const DocKind &receiptKind();
/// 采购退货 (CT) and 采购换货 (CH): documents of the receipt tables that send
/// goods back out of a warehouse; approval books thsl / hhsl on the receipt
/// lines they name and writes a payment voucher of negative amounts for the
/// money the supplier pays back.
const DocKind &returnKind();
const DocKind &exchangeKind();

} // namespace qv::purchase

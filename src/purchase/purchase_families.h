#pragma once
// The three purchase families as descriptors of the document frames:
// requisitions (CS, 采购申请管理), orders (CD, 采购订单管理) and receipts
// (CJ, 采购进货管理). qv_register_purchase_windows registers them.
#include "documents/doc_family.h"

namespace qv::purchase {

const qv::docs::DocFamily &requisitionFamily();
const qv::docs::DocFamily &orderFamily();
const qv::docs::DocFamily &receiptFamily();
/// 采购退货管理 (CT) and 采购换货管理 (CH): the receipt's list worded for
/// goods going back and money coming back, without done colours.
const qv::docs::DocFamily &returnFamily();
const qv::docs::DocFamily &exchangeFamily();

} // namespace qv::purchase

#pragma once
// The three purchase families as descriptors of the document frames:
// requisitions (CS, 采购申请管理), orders (CD, 采购订单管理) and receipts
// (CJ, 采购进货管理). qv_register_purchase_windows registers them.
#include "documents/doc_family.h"

namespace qv::purchase {

const qv::docs::DocFamily &requisitionFamily();
const qv::docs::DocFamily &orderFamily();
const qv::docs::DocFamily &receiptFamily();

} // namespace qv::purchase

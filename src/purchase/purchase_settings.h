#pragma once
// The settings windows of the purchase families as row tables of the
// settings frame: Tsp_cgjhglsz_frm (receipts), Tsp_cgddglsz_frm (orders),
// Tsp_cgsqglsz_frm (requisitions).
#include "documents/doc_settings_dialog.h"
#include "shell/doc_kind.h"

namespace qv::purchase {

/// The default price source of new purchase lines: "2" (purchase price).
inline const char *const kDefaultPriceSource = "2";

/// 采购进货: warehouse default, stock cost price "8" offered, 付款管理, a
/// negative default quantity after a question.
qv::docs::DocSettingsConfig receiptSettings();
/// 采购退货 / 采购换货 of `kind`: 出库仓库 default, stock cost price "8"
/// offered, 关闭收款管理, a negative default quantity refused.
qv::docs::DocSettingsConfig returnSettings(const qv::DocKind &kind);
/// 采购订单: 付款管理.
qv::docs::DocSettingsConfig orderSettings();
/// 采购申请: 申请部门 required and default; no payment group.
qv::docs::DocSettingsConfig requisitionSettings();

} // namespace qv::purchase

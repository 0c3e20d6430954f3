#pragma once
// The edit configurations of the purchase families (采购进货, 采购订单,
// 采购申请): header fields, line sources, line options and saved columns.
#include "documents/doc_edit_fields.h"
#include "shell/doc_kind.h"

namespace qv::purchase {

/// A purchase family's edit window: the supplier's header (date captioned
/// `dateCaption`) and the fixed flags.
qv::docs::DocEditConfig purchaseConfig(const qv::DocKind &kind, const QString &dateCaption);
/// The header fields, line options and fixed columns of each purchase family.
qv::docs::DocEditConfig receiptEditConfig();
qv::docs::DocEditConfig orderEditConfig();
qv::docs::DocEditConfig requisitionEditConfig();
/// Tsp_cgthgladd_frm / Tsp_cghhgladd_frm: the receipt's window sending goods
/// back out of 出库仓库, money coming back in 收款管理 (never above the
/// total), lines never negative; the done flags and the money vouchers book
/// are never written by an update.
qv::docs::DocEditConfig returnEditConfig();
qv::docs::DocEditConfig exchangeEditConfig();
/// Every purchase family's edit configuration (the statement check walks them).
QList<qv::docs::DocEditConfig> purchaseEditConfigs();

} // namespace qv::purchase

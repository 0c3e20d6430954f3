#pragma once
// The edit-window configurations of the sales families and their openers.
#include "documents/doc_edit_fields.h"

namespace qv::sales {

/// A sales family's edit window: the customer's header (date captioned
/// `dateCaption`: handler, customer with its copies, salesmen and department,
/// contact, tax rate, settlement, currency, remark) and the fixed flags.
qv::docs::DocEditConfig customerConfig(const qv::DocKind &kind, const QString &dateCaption);
/// The receipt group GroupBox53 "收款管理": 支付方式, 帐户名称, 收款金额.
QList<qv::docs::HeaderField> receiptGroup(qv::docs::MoneyRule rule);

/// Tsp_xsddgladd_frm.
qv::docs::DocEditConfig orderEditConfig();

} // namespace qv::sales

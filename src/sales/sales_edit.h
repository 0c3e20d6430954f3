#pragma once
// The edit-window configurations of the sales families and their openers.
#include "documents/doc_edit_fields.h"

namespace qv::sales {

/// The customer header every sales document shows: date, handler, customer
/// with its copies, salesmen and department, contact, tax rate, settlement,
/// currency and remark (the family adds its own fields).
QList<qv::docs::HeaderField> customerHeaderFields(const QString &dateCaption);
/// The receipt group GroupBox53 "收款管理": 支付方式, 帐户名称, 收款金额.
QList<qv::docs::HeaderField> receiptGroup(qv::docs::MoneyRule rule);

/// Tsp_xsddgladd_frm.
qv::docs::DocEditConfig orderEditConfig();

} // namespace qv::sales

#pragma once
// Opening the purchase edit windows (采购进货, 采购订单, 采购申请) from a list
// window, a picker or a report: one call per opening.
#include "documents/doc_edit_fields.h"
#include "shell/doc_kind.h"

namespace qv {
class Dataset;
}
namespace qv::docs {
class DocListWindow;
}

namespace qv::purchase {

/// Opens the edit window of `kind` (its openEditWindow) in `mode` on the
/// current row of `header`; in look mode `lines` may hold that document's lines.
void openPurchaseEditWindow(const qv::DocKind &kind, const QString &mode, qv::Dataset *header,
                            qv::Dataset *lines = nullptr, qv::docs::DocListWindow *list = nullptr);

/// The header every purchase document has: date (`dateCaption`), staff,
/// number, supplier block, contact block, tax rate, settlement method,
/// currency, remark.
QList<qv::docs::HeaderField> purchaseHeaderFields(const QString &dateCaption);
/// A purchase family's edit window with those fields and the fixed flags.
qv::docs::DocEditConfig purchaseConfig(const qv::DocKind &kind, const QString &dateCaption);
/// The header fields, line options and fixed columns of each purchase family.
qv::docs::DocEditConfig receiptEditConfig();
qv::docs::DocEditConfig orderEditConfig();
qv::docs::DocEditConfig requisitionEditConfig();
/// Every purchase family's edit configuration (the statement check walks them).
QList<qv::docs::DocEditConfig> purchaseEditConfigs();

} // namespace qv::purchase

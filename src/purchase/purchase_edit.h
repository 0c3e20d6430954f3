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

/// Opens the edit window of `kind` ("cgjh", "cgdd", "cgsq") in `mode` on the
/// current row of `header`; in look mode `lines` may hold that document's lines.
void openPurchaseEditWindow(const qv::DocKind &kind, const QString &mode, qv::Dataset *header,
                            qv::Dataset *lines = nullptr, qv::docs::DocListWindow *list = nullptr);

/// The header fields, line options and fixed columns of a purchase family's
/// edit window (receipt, order or requisition by `kind.code`).
qv::docs::DocEditConfig purchaseEditConfig(const qv::DocKind &kind);

} // namespace qv::purchase

#pragma once
// The sales shipments (XC) declared on the document frames.
#include "documents/doc_source_picker.h"
#include "sales/xsch_tables.h"

namespace qv::sales {

/// 销售出货管理: the XC shipments of sp_xschb.
const docs::DocFamily &shipmentFamily();
const docs::DocColumns &shipmentHeaderColumns();

/// The picker of approved, not void shipments whose lines a return or an
/// exchange answers: each line with what is left of it (hssl = sl -
/// `executed`, titled `executedTitle`), the done flag `done` after the
/// currency, lines with a negative quantity or amount refused; 审核 the
/// shipment's approval, 查看 the shipment window. The caller adds its query dialog.
docs::SourcePickerConfig shipmentAnswerPickerConfig(const char *executed, const char *executedTitle,
                                                    const char *done);

} // namespace qv::sales

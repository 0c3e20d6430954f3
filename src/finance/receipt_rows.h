#pragma once
// The receipt voucher's settings window rows (skdgl_) and query dialog rows
// over sp_skdb, for the settings and query frames.
#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"

namespace qv::finance {

/// 收款类型 as the windows offer it (any other text is accepted too).
QStringList receiptKinds();

/// The eight skdgl_ rows: required and default 经办人, 往来单位, 联系人 (required
/// only), 支付方式, 帐户名称, 收款类型, 交易币别; 保存完单据后.
qv::docs::DocSettingsConfig receiptSettings();

/// The sixteen criteria and the 收款日期 range of the voucher list's query.
qv::docs::DocQueryConfig receiptQuery();

} // namespace qv::finance

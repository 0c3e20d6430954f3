#pragma once
// The settings windows of the sales families as row tables of the settings
// frame: Tsp_xsddglsz_frm (orders).
#include "documents/doc_settings_dialog.h"

namespace qv::sales {

/// 销售订单: customer defaults, price sources "1"–"7" (default "6" retail
/// price), the customer's discount rule, 收款管理.
qv::docs::DocSettingsConfig orderSettings();

} // namespace qv::sales

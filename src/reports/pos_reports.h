#pragma once
// The reports over the counter's documents (sp_posb with its lines sp_posjlb
// and payments sp_posskb; the member recharges sp_pos_hyczjlb with
// sp_pos_hyczjlskb): the goods sold line by line and per goods, the money
// taken per payment type for sales and recharges (detail and summary), each
// for this computer's shop and POS or for every POS, and the sales, cost and
// gross profit per cashier and per shop over the approved, not void sales.
// Four builders give the sixteen windows: goods detail, goods summary,
// collections and performance summary.
#include "reports/report_window.h"

#include <QList>

namespace qv::reports {

/// Every POS report's declaration, for the registry, in menu order.
QList<ReportDecl> posReports();

} // namespace qv::reports

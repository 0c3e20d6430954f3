#pragma once
// The stock reports of 库存管理 over the tables the posting functions keep:
// the stock alarms (one window, a page per alarm: goods whose stock summed
// over all warehouses lies below the lower limit, or above a set upper
// limit), the stock history ledger (every stock movement with the stock and
// cost before and after it, and the batch delete of old rows) and the stock
// cost analysis (every stock row valued by the cost method).
#include "reports/report_window.h"

namespace qv::reports {

/// The document kinds the history rows name (djlx), in the list's order.
const QStringList &stockHistoryKinds();
/// The operations of a history row (cz): 审核, 反审, 作废.
const QStringList &stockHistoryOperations();

ReportDecl lowerStockAlarmReport();
ReportDecl upperStockAlarmReport();
ReportDecl stockHistoryReport();
ReportDecl stockCostReport();

/// The declarations, for the menu and the tests.
QList<ReportDecl> stockValueReports();

} // namespace qv::reports

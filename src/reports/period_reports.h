#pragma once
// The daily and monthly reports (日报表, 月报表) of purchase orders, purchase
// receipts, sales orders and shipments, each the summary of its documents
// over one day or one calendar month, and the receipt/return/exchange
// statistics of both sides: receipts (CJ) less returns (CT) and exchanges
// (CH), shipments (XC) and exchanges (XH) less returns (XT), as a line
// detail, a summary under the full dialog and daily and monthly summaries.
//
// A daily or monthly report's dialog is small: 审核 (starting "Y"), the
// warehouse list with 多仓库 SpeedButton3 (receipts, shipments,
// statistics), the kind list with 多单据 (statistics) and the one period
// box DateTimePicker1 (periodBox), always applied; void documents never
// count.
#include "reports/report_window.h"

#include <QList>
#include <QString>

namespace qv::reports {

/// The purchase statistics over the receipt tables, returns and exchanges
/// negated: one row per line (its quantity, amount and the document's total
/// signed, the averages over the signed line quantity, price, discount, tax
/// rate and paid amount as stored), ordered by document and line; and one
/// row per goods and grouping attribute values with the signed sums, a goods
/// whose lines carry no amount without an amount.
QString purchaseStatisticsDetailSql(const QString &where);
QString purchaseStatisticsGroupedSql(const QString &where);
/// The same over the shipment tables, returns negated.
QString salesStatisticsDetailSql(const QString &where);
QString salesStatisticsGroupedSql(const QString &where);

/// The sixteen, purchase then sales, for the registry.
QList<ReportDecl> periodReports();

} // namespace qv::reports

#pragma once
// A customer's stored value and points as the document edit windows of the
// shipment-table families show and check them: the balance box, the caption
// of the points payment (jf_k) and the points a payment with points costs.
// Approval re-checks both on the locked account rows; these are the window's
// early warnings.
#include "shell/login_context.h"

#include <QSqlDatabase>
#include <QString>

namespace qv::docs {

/// 客户余额 as shown: the customer's hysyje formatted with the amount format,
/// "0" without an account row. Throws qv::DbError.
QString memberBalanceText(QSqlDatabase db, const qv::LoginContext &login, const QString &wldwbh);

/// The customer's points as the caption of the points payment shows them.
struct MemberPoints {
    QString available = QStringLiteral("0"); ///< kyjf in the common format
    QString worth = QStringLiteral("0");     ///< their money value in the amount format
    QString caption;                         ///< the caption to show
};

/// The caption `base` ("积分支付金额") followed by the available points of
/// `wldwbh` and their worth in `currency` (divided by its rate when it is a
/// known currency); `base` alone for no customer or no points row. Throws
/// qv::DbError, or std::domain_error when the points settings value points
/// at 0.
MemberPoints memberPoints(QSqlDatabase db, const qv::LoginContext &login, const QString &base, const QString &wldwbh,
                          const QString &currency);

/// The points a payment of `amount` with points costs: amount × points per
/// money unit of the settings, times the rate of `currency` when it is a known
/// one; "0" for no payment. In the common format. Throws as memberPoints.
QString pointsForPayment(QSqlDatabase db, const qv::LoginContext &login, double amount, const QString &currency);

/// The refusal of a shipment needing `needed` points of a customer holding
/// `available` (both in the common format), or empty when they suffice.
QString pointsShortage(const qv::LoginContext &login, const QString &available, const QString &needed);

} // namespace qv::docs

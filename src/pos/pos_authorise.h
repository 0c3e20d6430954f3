#pragma once
// Actions of the sale window that need a right of their own (line edits,
// whole-order discount, member recharge) run for the logged-in cashier when
// the cashier holds it, else for another operator who authorises that one
// action with number and password.
#include <QSqlDatabase>
#include <QString>

#include <optional>

class QWidget;

namespace qv::pos {

/// The operator an action runs in the name of (dl_czybh, dl_czymc).
struct PosActor {
    QString czybh, czymc;
};

/// Rights of the sale window's actions.
inline const QString kRightRecharge = QStringLiteral("05b3f6k2z");
inline const QString kRightQuantity = QStringLiteral("05b3f6k3z");
inline const QString kRightPrice = QStringLiteral("05b3f6k4z");
inline const QString kRightDiscount = QStringLiteral("05b3f6k5z");
inline const QString kRightAmount = QStringLiteral("05b3f6k6z");
inline const QString kRightRemark = QStringLiteral("05b3f6k7z");
inline const QString kRightBarcode = QStringLiteral("05b3f6k8z");
inline const QString kRightOrderDiscount = QStringLiteral("05b3f6k9z");

/// The answer to an operator number and password typed to authorise an
/// action that needs `rightCode`.
struct OperatorCheck {
    enum Result { Unknown, WrongPassword, NoRight, Granted } result = Unknown;
    QString message; ///< empty when granted
    PosActor actor;  ///< the operator when granted
};

/// Checks the typed operator against sp_czyb: the password against its
/// stored hash (an empty stored value: no password), then the right;
/// "00000" holds every right. Throws qv::DbError.
OperatorCheck checkOperator(QSqlDatabase db, const QString &czybh, const QString &password, const QString &rightCode);

/// The authorisation step: the logged-in operator when "00000" or holding
/// `rightCode`; otherwise the authorising-operator dialog is shown over
/// `parent` and its operator returned, nothing when it was left.
std::optional<PosActor> authorise(const QString &rightCode, QWidget *parent);

} // namespace qv::pos

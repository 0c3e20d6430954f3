#pragma once
// Saving a paid sale or recharge at the counter, without widgets: the payment
// dialogs hand over what they hold once nothing is left to pay; the save
// stores the document, posts it and marks it approved in one transaction, in
// a number of round trips that does not grow with the lines. Printing the
// receipt and resetting the windows come after, and are the callers'.
//
// A sale or recharge carries a submit key drawn when it began (not per
// attempt). A save whose key is stored already (a commit whose answer was
// lost, the cashier paying again) finishes as after a successful save and
// posts nothing a second time.
#include "platform/db/refusal.h"
#include "shell/login_context.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace qv::pos {

/// A key for a sale or recharge that begins now.
QString newSubmitKey();

/// One payment row: the type and its five amounts, as the payment list holds
/// them (formatted with the amount format when stored).
struct PosPayment {
    QString sklb;    ///< 现金, 会员卡, 积分, 减免, 购物卷 or the business's own
    double je = 0;   ///< part of the total settled
    double jm = 0;   ///< reduction (减免)
    double ys = 0;   ///< receivable settled with money of this type
    double sje = 0;  ///< tendered
    double zlje = 0; ///< change (现金)
};

/// A paid sale. `header` holds what the sale window shows: wldwbh, wldwmc,
/// hykh, hydj, zk (empty without a member), sdbh, sdmc, ckbh, ckmc, posjh,
/// bcrq, bcmc, posdh and je (the total, negative for a return). `lines` are
/// the sale window's lines by column of sp_posjlb (spbh … xslb, the activity
/// fields yd_*, the edit marks xg*_bs with their operators, the special
/// attributes); numbers as numbers, an empty zk for no discount.
struct PosSale {
    QString submitKey;
    QVariantMap header;
    QList<QVariantMap> lines;
    QList<PosPayment> payments;
};

/// A paid recharge. `header` holds the recharge dialog's and the sale
/// window's values: wldwbh, wldwmc, hykh, hydj, zk, czybh, czyxm (the
/// authorising operator), czje, zsje, sdbh, sdmc, ckbh, ckmc, posjh, bcrq,
/// bcmc.
struct PosRecharge {
    QString submitKey;
    QVariantMap header;
    QList<PosPayment> payments;
};

struct PosSaved {
    QString djbh;         ///< the stored document's number
    bool earlier = false; ///< the submit key was stored already: nothing new was posted
};

/// Stores `sale` approved (steps: number, lines, payment rows, header,
/// posxs_sh, approval marks, commit) as `login`'s operator, numbers in its
/// formats. Throws qv::Refusal with the operator's message of the step that
/// failed; nothing of the sale and no number stays behind.
PosSaved savePosSale(QSqlDatabase db, const qv::LoginContext &login, const PosSale &sale);

/// Stores `recharge` approved (posxs_hycz_sh) as savePosSale does.
PosSaved savePosRecharge(QSqlDatabase db, const qv::LoginContext &login, const PosRecharge &recharge);

/// Whether `refusal` stopped a save at one of its lines or payment rows (it
/// points at the line's row or at the payment type); the cashier may then
/// confirm the same payment again.
bool rowRefused(const qv::Refusal &refusal);

} // namespace qv::pos

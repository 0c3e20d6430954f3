#pragma once
// The payment of a sale (or a member recharge) at the counter, without
// widgets: the payment list with its rows per type, the three totals the
// payment dialog shows and the confirmation of one amount in the entry
// dialog. The dialogs are thin over it.
//
// Amounts are held in ten-thousandths (four decimals) and every total is
// shown and compared as text with two decimals ("0.00"): an amount is zero
// when its text is "0.00" and negative when its text begins with "-".
//
//   Payment p;                        // a sale
//   p.reset(87.5);                    // the dialog is shown
//   p.refusal("会员卡", hasCustomer);  // before the entry dialog opens
//   auto r = p.confirm("现金", "100", /*direct*/ false);
//   if (r.next == Payment::Next::Save) ... store p.payments()
#include "pos/pos_sale_host.h"
#include "pos/pos_save.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace qv::pos {

/// Payment types with a meaning of their own.
inline const QString kPayCash = QStringLiteral("现金");
inline const QString kPayCard = QStringLiteral("会员卡");
inline const QString kPayReduction = QStringLiteral("减免");
inline const QString kPayVoucher = QStringLiteral("购物卷");
inline const QString kPayPoints = QStringLiteral("积分");
inline const QString kPayMore = QStringLiteral("更多收款");
inline const QString kPayExit = QStringLiteral("退出");

/// An amount in ten-thousandths.
using Fixed = qint64;

/// The amount in ten-thousandths of a number rounded to four decimals.
Fixed toFixed(double value);
/// The text of an amount with two decimals ("0.00", "-12.00").
QString fixedText(Fixed value);

class Payment {
public:
    /// A sale takes every type; a recharge takes neither 减免, 会员卡, 购物卷
    /// nor 积分 and has no customer checks.
    enum class Variant { Sale, Recharge };

    /// One row of the payment list, amounts in ten-thousandths.
    struct Row {
        QString sklb;
        Fixed je = 0, jm = 0, ys = 0, sje = 0, zlje = 0;
    };

    /// What follows a confirmation.
    enum class Next {
        Refused,  ///< `message` shown; the entry dialog stays open with the amount selected
        Recorded, ///< the amount is recorded; the entry dialog closes for the next type
        Short,    ///< recorded, but a direct payment does not cover the sale: `message`, the entry dialog stays open
        Save,     ///< nothing is left to pay: check the member card and store the sale
    };
    struct Outcome {
        Next next = Next::Refused;
        QString message;
        QString amount; ///< the amount box's text afterwards ("0.00" once it parsed)
        QString change; ///< 找零金额 afterwards
    };

    explicit Payment(Variant variant = Variant::Sale) : m_variant(variant) {}

    Variant variant() const { return m_variant; }
    /// Whether `type` is offered in this variant (a recharge drops 减免, 会员卡, 购物卷 and 积分).
    bool offers(const QString &type) const;
    /// `types` without those this variant does not offer, in their order.
    QList<PosPayType> offered(const QList<PosPayType> &types) const;

    /// Starts the payment of a sale total (the dialog's showing): 合计 the
    /// total, 已收 "0.00", 未收 the total, the list empty.
    void reset(double total);
    QString total() const { return fixedText(m_total); }
    QString received() const { return fixedText(m_received); }
    QString outstanding() const { return fixedText(m_total - m_received); }
    const QList<Row> &rows() const { return m_rows; }
    /// The row of `type`, -1 when there is none.
    int rowOf(const QString &type) const;
    /// Takes a row out (Delete in the payment grid) and recomputes the totals.
    void removeRow(int row);
    /// The rows as the save stores them.
    QList<PosPayment> payments() const;

    /// The refusal of a payment-type button before the entry dialog opens,
    /// empty when it may open: a return (or a negative recharge) takes only
    /// cash, the member card needs a customer.
    QString refusal(const QString &type, bool hasCustomer) const;

    /// The points offer of the entry dialog for 积分: the refusal when there
    /// is none, else the line "可使用的积分…,相当于…金额". `shownPoints` is the
    /// member's points as the sale window shows them, `boundPoints` the
    /// points the sale's exchange lines take.
    struct PointsOffer {
        QString refusal;
        QString line;
    };
    PointsOffer offerPoints(bool hasCustomer, const QString &shownPoints, double boundPoints);

    /// The change shown while an amount is typed: amount − outstanding, "0.00"
    /// when negative, empty for an empty box; `ok` false for text that is no number.
    QString changeFor(const QString &amountText, bool *ok) const;

    /// Confirms `amountText` of `type` in the entry dialog. `direct`: the sale
    /// is paid by one type button, so the list starts again from empty and
    /// the amount must cover the sale. Nothing due (a sale of 0.00, a
    /// return, a negative recharge) saves at once with one row of the type:
    /// zeros for 0.00, the cash handed back (je = ys = sje = the negative
    /// total) for a return, whatever amount was typed.
    Outcome confirm(const QString &type, const QString &amountText, bool direct);

private:
    void recompute();

    Variant m_variant;
    Fixed m_total = 0;
    Fixed m_received = 0;
    Fixed m_pointsMoney = 0; ///< what the usable points are worth
    QList<Row> m_rows;
};

/// The member-card check before a sale paid partly by 会员卡 is stored: the
/// customer's balance against the card row. `Warn` stores after the message,
/// `Refuse` takes the card row out of `payment` and stores nothing; `Failed`
/// closes the entry dialog. Nothing to check (no card row) is `Pass`.
struct CardCheck {
    enum Result { Pass, Warn, Refuse, Failed } result = Pass;
    QString message;
};
CardCheck checkMemberCard(QSqlDatabase db, const QString &wldwbh, Payment &payment);

} // namespace qv::pos

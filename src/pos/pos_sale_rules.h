#pragma once
// The plain rules of the sale window: when the shift is to be handed over,
// a new line's price and discount by the business's POS settings, and where
// the function and payment-type buttons go. No widgets, no database.
#include <QDate>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace qv::pos {

/// The hand-over time of a shift as "yyyy-MM-dd hh:mm:ss": the shift date and
/// its end time when the end ("hh:mm:ss") is later than the start, else the
/// next day (a shift past midnight, or one whose start equals its end).
QString handoverTime(const QDate &bcrq, const QString &kssj, const QString &jssj);

/// The price of a new line by the price source pos_dj: "5" the wholesale
/// price, "7" zero, any other value the retail price.
double priceBySource(const QString &posDj, double sppfj, double spsj);

/// What decides a new line's discount.
struct DiscountInputs {
    QString rule;            ///< pos_zk: "1" … "4"
    QString fixed;           ///< pos_zkcs, the discount of rule "2"
    QString goodsDiscount;   ///< the goods' spzk; empty when none
    QString memberDiscount;  ///< the member's discount ("折扣:"); empty without one
    QString wholeOrder;      ///< the whole-order discount ("整单折扣:"); empty when none
    bool neverDiscounted = false; ///< spbdz "Y"
};

/// The discount of a new line: 1 for never-discounted goods; else the
/// whole-order discount when in force; else by the rule ("1" full price,
/// "2" the fixed discount, "3" goods before member, "4" member before goods,
/// 1 when neither, any other rule 1).
double discountByRule(const DiscountInputs &in);

/// The top-left corners of `count` function buttons of w × h pixels in a
/// panel `panelWidth` wide: panelWidth / w columns, 1 to 4.
QList<QPoint> functionButtonPlaces(int panelWidth, int w, int h, int count);
/// The number of columns of the function buttons.
int functionButtonColumns(int panelWidth, int w);
/// The number of columns of the payment-type buttons: (panelWidth - 1) / w, at least 1.
int paymentButtonColumns(int panelWidth, int w);
/// Slot k of buttons w × h in `columns` columns: left (k mod columns) × w + 1,
/// top (k div columns) × h + 1.
QList<QPoint> buttonPlaces(int columns, int w, int h, int count);

/// A payment type or function as set up: name, hot-key code (decimal text,
/// empty for none) and its shown text.
struct ButtonRow {
    QString name;
    QString kjj;
    QString kjjText;
};

/// The three payment-type lists of the window.
struct PaymentTypeLists {
    QList<ButtonRow> payment;  ///< the payment dialog's: every enabled type, then 退出 (27, Esc)
    QList<ButtonRow> buttons;  ///< the window's buttons and hot keys: all but 减免
    QList<ButtonRow> recharge; ///< the recharge's: all but 减免, 会员卡, 购物卷, 积分; then 退出
};

/// The lists from the enabled types in their order; "积分" left out of all
/// three when points are not a means of payment at the counter
/// (`pointsExcluded`, jf_kyyzf_posb "Y").
PaymentTypeLists paymentTypeLists(const QList<ButtonRow> &enabled, bool pointsExcluded);

/// The payment-type buttons shown, in slot order, for the window's list
/// `buttons` in a panel `panelWidth` wide with buttons `w` wide; `jmEnabled`
/// when "减免" is an enabled type.
QStringList paymentButtonNames(const QList<ButtonRow> &buttons, bool jmEnabled, int panelWidth, int w);

/// The caption of a button: the name, and under it "[" + key text + "]".
QString buttonCaption(const ButtonRow &row);

} // namespace qv::pos

/*
 * Works out the sale window's decisions from plain values: the hand-over time of a shift, a new
 * line's price and discount, and which buttons appear and where. Nothing is kept between calls, so
 * no order of calls is needed. The payment side runs in steps: paymentTypeLists filters the
 * enabled types, and paymentButtonNames cuts its button list to what fits one row. buttonPlaces
 * turns a column count and a button size into slot corners.
 */
#include "pos/pos_sale_rules.h"

#include "platform/core/format.h"

#include <algorithm>

namespace qv::pos {

namespace {
const QString kMore = QStringLiteral("更多收款");
const QString kReduction = QStringLiteral("减免");
const QString kPoints = QStringLiteral("积分");

double numberOr(const QString &text, double fallback)
{
    bool ok = false;
    const double v = qv::parseNumber(text.trimmed(), &ok);
    return ok ? v : fallback;
}
} // namespace

QString handoverTime(const QDate &bcrq, const QString &kssj, const QString &jssj)
{
    // The times are compared as text, which orders rightly only while both are zero-padded:
    // "9:00:00" would sort after "17:00:00". A shift of 22:00:00 to 06:00:00 ends on the day after
    // bcrq.
    const QDate day = jssj > kssj ? bcrq : bcrq.addDays(1);
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + jssj;
}

double priceBySource(const QString &posDj, double sppfj, double spsj)
{
    if (posDj == QLatin1String("5"))
        return sppfj;
    if (posDj == QLatin1String("7"))
        return 0;
    return spsj;
}

double discountByRule(const DiscountInputs &in)
{
    if (in.neverDiscounted)
        return 1;
    if (!in.wholeOrder.trimmed().isEmpty())
        return numberOr(in.wholeOrder, 1);
    // Only blankness decides which source applies. A goods discount that is filled in but is not a
    // number gives 1 and does not fall back to the member's.
    const bool goods = !in.goodsDiscount.trimmed().isEmpty();
    const bool member = !in.memberDiscount.trimmed().isEmpty();
    if (in.rule == QLatin1String("2"))
        return numberOr(in.fixed, 1);
    if (in.rule == QLatin1String("3"))
        return goods ? numberOr(in.goodsDiscount, 1) : member ? numberOr(in.memberDiscount, 1) : 1;
    if (in.rule == QLatin1String("4"))
        return member ? numberOr(in.memberDiscount, 1) : goods ? numberOr(in.goodsDiscount, 1) : 1;
    return 1;
}

int functionButtonColumns(int panelWidth, int w)
{
    // A width of 0 gives one column instead of a division by zero. With w = 100, a panel of 350
    // gives 3 columns and one of 900 is held at 4.
    return std::clamp(w > 0 ? panelWidth / w : 1, 1, 4);
}

int paymentButtonColumns(int panelWidth, int w)
{
    // The pixel taken off is the left offset that buttonPlaces adds: with w = 100, a panel of 300
    // gives 2 columns and one of 301 gives 3.
    return std::max(1, w > 0 ? (panelWidth - 1) / w : 1);
}

QList<QPoint> buttonPlaces(int columns, int w, int h, int count)
{
    const int a = std::max(1, columns);
    QList<QPoint> out;
    // Slots fill row by row: with 4 columns of 80 × 30, k = 5 lands at (81, 31).
    for (int k = 0; k < count; ++k)
        out << QPoint((k % a) * w + 1, (k / a) * h + 1);
    return out;
}

QList<QPoint> functionButtonPlaces(int panelWidth, int w, int h, int count)
{
    return buttonPlaces(functionButtonColumns(panelWidth, w), w, h, count);
}

PaymentTypeLists paymentTypeLists(const QList<ButtonRow> &enabled, bool pointsExcluded)
{
    static const QStringList notForRecharge{kReduction, QStringLiteral("会员卡"), QStringLiteral("购物卷"), kPoints};
    PaymentTypeLists out;
    for (const ButtonRow &r : enabled) {
        if (pointsExcluded && r.name == kPoints)
            continue;
        out.payment << r;
        if (r.name != kReduction)
            out.buttons << r;
        if (!notForRecharge.contains(r.name))
            out.recharge << r;
    }
    const ButtonRow quit{QStringLiteral("退出"), QStringLiteral("27"), QStringLiteral("Esc")};
    out.payment << quit;
    out.recharge << quit;
    return out;
}

QStringList paymentButtonNames(const QList<ButtonRow> &buttons, bool jmEnabled, int panelWidth, int w)
{
    const int c = paymentButtonColumns(panelWidth, w);
    QStringList others;
    bool more = false;
    for (const ButtonRow &r : buttons) {
        if (r.name == kMore)
            more = true;
        else
            others << r.name;
    }
    // The size counts 更多收款 too, so a list of it and one other type shows just that other type.
    if (buttons.size() == 2 && !jmEnabled)
        return others.mid(0, c);
    if (c == 1)
        return more ? QStringList{kMore} : QStringList{};
    // The last column is kept for 更多收款: with c = 4, three other names come first.
    QStringList out = others.mid(0, c - 1);
    if (more)
        out << kMore;
    return out;
}

QString buttonCaption(const ButtonRow &row)
{
    return row.kjjText.isEmpty() ? row.name : row.name + QStringLiteral("\n[") + row.kjjText + QLatin1Char(']');
}

} // namespace qv::pos

/*
 * Keeps the running payment of a sale or recharge in whole ten-thousandths and decides what each
 * confirmed amount does to it. After reset, confirm books amounts on one row per type, and
 * recompute derives the received sum from the rows, which gives what is still outstanding. For
 * points, offerPoints has to run before confirm, which checks against the worth it left behind.
 * Once confirm answers Save, checkMemberCard compares the card row with the stored balance and may
 * take that row out again, which raises the outstanding amount.
 */
#include "pos/pos_payment.h"

#include "platform/core/format.h"
#include "platform/core/typed_number.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/cur_sz.h"

#include <cmath>

namespace qv::pos {

namespace {

// An amount of 87.50 is held as 875000, so sums and comparisons are exact.
constexpr Fixed kUnit = 10000;

double fromFixed(Fixed v)
{
    return double(v) / double(kUnit);
}

bool isZeroOrNegative(const QString &text)
{
    return text == QLatin1String("0.00") || text.startsWith(QLatin1Char('-'));
}

/// The texts of the entry dialog name a reduction as such and every other
/// amount as tendered.
struct EntryTexts {
    QString what, empty, noNumber, tooMuch, negative, zero;
};

EntryTexts entryTexts(const QString &type)
{
    if (type == kPayReduction)
        return {QStringLiteral("减免金额"),
                QStringLiteral("减免金额不能为空!"),
                QStringLiteral("只能输入小数类型的减免金额!"),
                QStringLiteral("减免金额比未收金额大!"),
                QStringLiteral("请输入正数的减免金额!"),
                QStringLiteral("请输入减免金额!")};
    return {QStringLiteral("实收金额"),
            QStringLiteral("实收金额不能为空!"),
            QStringLiteral("只能输入小数类型的实收金额!"),
            QStringLiteral("实收金额比未收金额大!"),
            QStringLiteral("请输入正数的实收金额!"),
            QStringLiteral("请输入实收金额!")};
}

} // namespace

Fixed toFixed(double value)
{
    // Rounded to the nearest whole number, not cut: the product of two doubles can land a hair
    // below it, and cutting would lose a ten-thousandth.
    return Fixed(std::llround(qv::roundTo(value, 4) * double(kUnit)));
}

QString fixedText(Fixed value)
{
    return qv::formatFloat(QStringLiteral("0.00"), fromFixed(value));
}

bool Payment::offers(const QString &type) const
{
    if (m_variant == Variant::Sale)
        return true;
    return type != kPayReduction && type != kPayCard && type != kPayVoucher && type != kPayPoints;
}

QList<PosPayType> Payment::offered(const QList<PosPayType> &types) const
{
    QList<PosPayType> out;
    for (const PosPayType &t : types)
        if (offers(t.sklb))
            out << t;
    return out;
}

void Payment::reset(double total)
{
    // The total is brought to two decimals, as typed amounts are in confirm, so payments can bring
    // the outstanding amount to exactly zero; 12.344 is held as 123400.
    m_total = toFixed(qv::roundByMask(total, QStringLiteral("0.00")));
    m_rows.clear();
    recompute();
}

int Payment::rowOf(const QString &type) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].sklb == type)
            return i;
    return -1;
}

void Payment::removeRow(int row)
{
    // A row out of range is ignored, so the -1 of rowOf may be passed on.
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows.removeAt(row);
    recompute();
}

QList<PosPayment> Payment::payments() const
{
    QList<PosPayment> out;
    for (const Row &r : m_rows)
        out << PosPayment{r.sklb,          fromFixed(r.je),  fromFixed(r.jm),
                          fromFixed(r.ys), fromFixed(r.sje), fromFixed(r.zlje)};
    return out;
}

QString Payment::refusal(const QString &type, bool hasCustomer) const
{
    if (type == kPayExit)
        return {};
    if (type != kPayCash && total().startsWith(QLatin1Char('-')))
        return m_variant == Variant::Sale ? QStringLiteral("退货只能退现金,请选择现金退货!")
                                          : QStringLiteral("退充值只能退现金,请选择现金退充值!");
    if (m_variant == Variant::Sale && type == kPayCard && !hasCustomer)
        return QStringLiteral("会员卡只能用于选择了客户的销售!");
    return {};
}

Payment::PointsOffer Payment::offerPoints(bool hasCustomer, const QString &shownPoints, double boundPoints)
{
    // Cleared first, so after a refused offer confirm turns down any 积分 amount.
    m_pointsMoney = 0;
    if (!hasCustomer)
        return {QStringLiteral("积分收款只能用于有会员卡号的客户!"), {}};
    bool ok = false;
    const double shown = qv::parseNumber(shownPoints, &ok);
    if (shownPoints.trimmed().isEmpty() || !ok)
        return {QStringLiteral("此客户无积分,不能使用积分收款!"), {}};
    // Formatted and then parsed back below, so the money is worked out from the very figure the
    // line shows.
    const QString usable = qv::formatFloat(cur_sz.common, shown - boundPoints);
    const double perPoints = qv::parseNumber(cur_sz.jf_kyyzf_jf, &ok);
    // Money per point; a divisor that is zero or no number gives a rate of 0. If the settings were
    // 100 points for 1, 500 points shown with 50 bound leave 450, worth 4.5 before rounding.
    const double rate = ok && perPoints != 0 ? qv::parseNumber(cur_sz.jf_kyyzf_je) / perPoints : 0;
    const double money = qv::roundByMask(qv::parseNumber(usable) * rate, cur_sz.je);
    m_pointsMoney = toFixed(money);
    return {{},
            QStringLiteral("可使用的积分") + usable + QStringLiteral(",相当于") + qv::formatFloat(cur_sz.je, money)
                + QStringLiteral("金额")};
}

QString Payment::changeFor(const QString &amountText, bool *ok) const
{
    *ok = true;
    if (amountText.isEmpty())
        return {};
    // A lone minus is a number still being typed, so it is no error yet.
    if (amountText == QLatin1String("-"))
        return QStringLiteral("0.00");
    const double amount = qv::parseTypedNumber(amountText, ok);
    if (!*ok || !qv::withinNumberLimit(amount)) {
        *ok = false;
        return {};
    }
    // With 87.50 outstanding, typing 100 shows "12.50" and typing 50 shows "0.00".
    const Fixed change = toFixed(qv::roundByMask(amount, QStringLiteral("0.00"))) - (m_total - m_received);
    return fixedText(change < 0 ? 0 : change);
}

Payment::Outcome Payment::confirm(const QString &type, const QString &amountText, bool direct)
{
    Outcome out;
    out.amount = amountText;
    // A direct payment that fell Short has left its row behind; clearing here keeps it from being
    // added to the next try.
    if (direct) {
        m_rows.clear();
        recompute();
    }
    const EntryTexts t = entryTexts(type);
    const bool nothingDue = isZeroOrNegative(outstanding());
    if (nothingDue) {
        // A sale of 0.00 records the type on one row of zeros. A return
        // records the cash handed back on its one 现金 row (only cash is
        // offered for it), so the shift's takings net the refund.
        if (m_rows.isEmpty()) {
            Row row{type};
            const Fixed refund = m_total - m_received;
            if (refund < 0)
                row.je = row.ys = row.sje = refund;
            m_rows << row;
            recompute();
        }
    } else {
        const auto refuse = [&out](const QString &message) {
            out.next = Next::Refused;
            out.message = message;
            return out;
        };
        if (amountText.isEmpty())
            return refuse(t.empty);
        bool ok = false;
        const double typed = qv::parseTypedNumber(amountText, &ok);
        if (!ok)
            return refuse(t.noNumber);
        if (!qv::withinNumberLimit(typed))
            return refuse(qv::numberTooLargeMessage(t.what));
        // The amount goes on as the two-decimal text the box will show. The sign and zero checks
        // below read that text, so a typed 0.001 is refused as zero.
        out.amount = qv::formatFloat(QStringLiteral("0.00"), typed);
        const Fixed amount = toFixed(qv::parseNumber(out.amount));
        const Fixed due = m_total - m_received;
        const Fixed change = amount - due < 0 ? 0 : amount - due;
        out.change = fixedText(change);
        // Only cash may exceed what is due, because only the cash row takes change.
        if (type != kPayCash && amount > due)
            return refuse(t.tooMuch);
        if (out.amount.startsWith(QLatin1Char('-')))
            return refuse(t.negative);
        if (out.amount == QLatin1String("0.00"))
            return refuse(t.zero);

        // With 87.50 due and 100 in cash, je and ys grow by 87.50, sje by 100 and zlje by 12.50,
        // so sje less zlje stays equal to ys.
        const Fixed part = std::min(amount, due);
        const int at = rowOf(type);
        if (type == kPayPoints) {
            // The limit covers all points booked so far: with a worth of 4.50 and 3.00 on the row,
            // another 2.00 is refused and the message names 1.50.
            const Fixed already = at >= 0 ? m_rows[at].je : 0;
            if (already + amount > m_pointsMoney)
                return refuse(QStringLiteral("实收金额不能大于") + fixedText(m_pointsMoney - already));
        }
        if (at < 0)
            m_rows << Row{type};
        // `at` was taken before the append, so a new type uses the last row; a type paid twice
        // adds to its existing row.
        Row &row = m_rows[at < 0 ? m_rows.size() - 1 : at];
        row.je += part;
        // A reduction settles part of the total through je but leaves ys and sje alone, as no
        // money is collected for it.
        if (type == kPayReduction) {
            row.jm += amount;
        } else {
            row.ys += part;
            row.sje += amount;
        }
        if (type == kPayCash)
            row.zlje += change;
        recompute();
    }
    // Both branches meet here. A return booked above has received equal to its negative total, so
    // it reaches Save.
    if (!isZeroOrNegative(outstanding())) {
        out.next = direct ? Next::Short : Next::Recorded;
        if (direct)
            out.message = QStringLiteral("实收金额输入不足!");
        return out;
    }
    out.next = Next::Save;
    return out;
}

void Payment::recompute()
{
    // Only je is summed; it already holds reductions and leaves out change.
    Fixed sum = 0;
    for (const Row &r : m_rows)
        sum += r.je;
    // shown with two decimals, as the totals are compared
    m_received = toFixed(qv::parseNumber(fixedText(sum)));
}

// Without a card row it returns before any query. A failed read leaves `payment` as it was.
CardCheck checkMemberCard(QSqlDatabase db, const QString &wldwbh, Payment &payment)
{
    const int at = payment.rowOf(kPayCard);
    if (at < 0)
        return {};
    double balance = 0;
    bool overdraw = false;
    try {
        overdraw =
            qv::scalar(db, QStringLiteral("select pos_y from sp_wldwb where wldwbh = :w limit 1"), {{"w", wldwbh}})
                .toString()
            == QLatin1String("Y");
        balance = qv::scalar(db, QStringLiteral("select hysyje from sp_wldw_hysyjeb where wldwbh = :w limit 1"),
                             {{"w", wldwbh}})
                      .toDouble();
    } catch (const qv::DbError &e) {
        return {CardCheck::Failed, qv::failureText(e, QStringLiteral("查询会员客户余额时出现错误!"))};
    }
    // Both sides are compared at two decimals. A balance of 50.00 against a card row of 80.00
    // leaves -30.00: with pos_y "Y" the row stays and the cashier is warned, otherwise the row is
    // removed and the payment refused.
    const double je = double(payment.rows()[at].je) / double(kUnit);
    const double left = qv::roundTo(balance, 2) - qv::roundTo(je, 2);
    if (qv::roundTo(balance, 2) >= qv::roundTo(je, 2))
        return {};
    const QString text =
        QStringLiteral("此会员的客户余额小于本次支付的金额,操作后客户余额为") + qv::formatFloat(cur_sz.je, left);
    if (overdraw)
        return {CardCheck::Warn, text + QStringLiteral(",请及时提醒客户充值!")};
    payment.removeRow(at);
    return {CardCheck::Refuse, text + QStringLiteral(",会员卡不够支付!")};
}

} // namespace qv::pos

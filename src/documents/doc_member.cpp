/*
 * Converts between a customer's points and money, and words the message when points fall short.
 * Two settings in cur_sz form the ratio, jf_kyyzf_jf points for jf_kyyzf_je of money, and a
 * currency's rate is applied when one is found. memberPoints goes from points to money and
 * pointsForPayment goes the opposite way, so a change to the ratio or rate in one must be mirrored
 * in the other.
 */
#include "documents/doc_member.h"

#include "platform/core/format.h"
#include "platform/db/db.h"
#include "shell/cur_sz.h"

#include <QSqlQuery>

#include <optional>
#include <stdexcept>

namespace qv::docs {

namespace {

/// A number of the points settings; an empty text counts as 1.
double setting(const QString &text)
{
    // Only blank text becomes 1; a "0" stays 0 and makes divided() throw where it is the divisor.
    return text.trimmed().isEmpty() ? 1.0 : qv::parseNumber(text);
}

// Nothing for a blank or unlisted currency, and callers then skip the conversion.
std::optional<double> currencyRate(QSqlDatabase db, const QString &currency)
{
    if (currency.trimmed().isEmpty())
        return std::nullopt;
    QSqlQuery q = qv::exec(db, QStringLiteral("select hl from sp_bbyhlb where bbmc = :b limit 1"),
                           {{"b", currency.trimmed()}});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

double divided(double a, double b)
{
    // Floating-point division would otherwise give infinity or NaN, which would be formatted as an
    // amount.
    if (b == 0)
        throw std::domain_error("division by zero");
    return a / b;
}

} // namespace

QString memberBalanceText(QSqlDatabase db, const QString &wldwbh)
{
    const QVariant v = qv::scalar(db, QStringLiteral("select hysyje from sp_wldw_hysyjeb where wldwbh = :b limit 1"),
                                  {{"b", wldwbh}});
    if (!v.isValid() || v.isNull())
        return QStringLiteral("0");
    return qv::formatFloat(cur_sz.je, v.toDouble());
}

MemberPoints memberPoints(QSqlDatabase db, const QString &base, const QString &wldwbh, const QString &currency)
{
    MemberPoints out;
    out.caption = base;
    if (wldwbh.trimmed().isEmpty())
        return out;
    const QVariant kyjf = qv::scalar(db, QStringLiteral("select kyjf from sp_wldw_jfb where wldwbh = :b limit 1"),
                                     {{"b", wldwbh.trimmed()}});
    if (!kyjf.isValid())
        return out;
    out.available = qv::formatFloat(cur_sz.common, kyjf.toDouble());
    // Starts from the formatted points, so the worth matches the figure shown. With 100 points for
    // 1 of money, 250 points give 2.5 before rounding.
    double worth = qv::roundByMask(divided(qv::parseNumber(out.available) * setting(cur_sz.jf_kyyzf_je),
                                           setting(cur_sz.jf_kyyzf_jf)),
                                   cur_sz.je);
    // The rounded worth is divided by the rate and rounded again: 2.5 at rate 5 becomes 0.5.
    if (const std::optional<double> rate = currencyRate(db, currency))
        worth = qv::roundByMask(divided(worth, *rate), cur_sz.je);
    out.worth = qv::formatFloat(cur_sz.je, worth);
    out.caption = base + QStringLiteral("   目前积分") + out.available + QStringLiteral(",相当于") + out.worth +
                  QStringLiteral("金额") + currency.trimmed();
    return out;
}

QString pointsForPayment(QSqlDatabase db, double amount, const QString &currency)
{
    // Returns before any rate is read or ratio divided.
    if (amount == 0)
        return QStringLiteral("0");
    double points = amount;
    // Multiplies where memberPoints divides: 0.5 at rate 5 is 2.5, hence 250 points at 100 for 1.
    if (const std::optional<double> rate = currencyRate(db, currency))
        points *= *rate;
    points = divided(points * setting(cur_sz.jf_kyyzf_jf), setting(cur_sz.jf_kyyzf_je));
    return qv::formatFloat(cur_sz.common, points);
}

QString pointsShortage(const QString &available, const QString &needed)
{
    const double have = qv::parseNumber(available);
    const double want = qv::parseNumber(needed);
    const double missing = qv::roundByMask(want - have, cur_sz.common);
    // The rounded difference decides, so a shortage too small for the mask passes; an empty result
    // means enough points.
    if (qv::roundByMask(have - want, cur_sz.common) >= 0)
        return {};
    return QStringLiteral("此单目前积分") + available + QStringLiteral(",本次消费积分") + needed + QChar(13) +
           QStringLiteral(",还差积分") + qv::formatFloat(cur_sz.common, missing);
}

} // namespace qv::docs

#include "shell/sp_amount_words.h"

#include "platform/core/format.h"

#include <cmath>
#include <cstdlib>

namespace {

const QString kDigits[10] = {QStringLiteral("零"), QStringLiteral("壹"), QStringLiteral("贰"), QStringLiteral("叁"),
                             QStringLiteral("肆"), QStringLiteral("伍"), QStringLiteral("陆"), QStringLiteral("柒"),
                             QStringLiteral("捌"), QStringLiteral("玖")};
const QString kZero = kDigits[0];

/// Whole yuan below one trillion, in groups of four digits (亿, 万, units).
/// A run of zero digits, or a zero group, between non-zero digits is read as
/// one 零; zeros at the end of a group are not (壹拾万壹仟).
QString yuanWords(qlonglong yuan)
{
    static const QString placeUnits[4] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};
    static const QString groupUnits[3] = {QStringLiteral("亿"), QStringLiteral("万"), QString()};
    static const int pow10[4] = {1, 10, 100, 1000};
    const int groups[3] = {static_cast<int>(yuan / 100000000), static_cast<int>(yuan / 10000 % 10000),
                           static_cast<int>(yuan % 10000)};
    QString out;
    bool zeroPending = false;
    for (int i = 0; i < 3; ++i) {
        const int g = groups[i];
        if (g == 0) {
            zeroPending = !out.isEmpty();
            continue;
        }
        if (!out.isEmpty() && g < 1000)
            zeroPending = true;
        bool written = false;
        for (int place = 3; place >= 0; --place) {
            const int d = g / pow10[place] % 10;
            if (d == 0) {
                zeroPending = zeroPending || written;
                continue;
            }
            if (zeroPending)
                out += kZero;
            zeroPending = false;
            out += kDigits[d] + placeUnits[place];
            written = true;
        }
        out += groupUnits[i];
        zeroPending = false;
    }
    return out;
}

/// A value as whole ten-thousandths (the currency representation).
bool toTenThousandths(double value, qlonglong *out)
{
    if (!std::isfinite(value))
        return false;
    const double scaled = std::round(qv::roundTo(value, 4) * 10000.0);
    if (std::fabs(scaled) > 9.2e18)
        return false;
    *out = static_cast<qlonglong>(scaled);
    return true;
}

} // namespace

QString amount_in_words(double amount)
{
    if (!std::isfinite(amount))
        return {};
    // the amount as the formats show it: rounded to the fen, halves away from zero
    const double fenValue = std::round(qv::roundTo(std::fabs(amount), 2) * 100.0);
    if (fenValue == 0)
        return QStringLiteral("零元");
    if (!qv::withinNumberLimit(fenValue / 100.0)) // the number limit: no unit words beyond it
        return {};
    const auto fen = static_cast<qlonglong>(fenValue);
    const qlonglong yuan = fen / 100;
    const int jiao = static_cast<int>(fen / 10 % 10);
    const int fenDigit = static_cast<int>(fen % 10);

    QString out;
    if (yuan > 0)
        out = yuanWords(yuan) + QStringLiteral("元");
    if (jiao != 0)
        out += kDigits[jiao] + QStringLiteral("角");
    else if (fenDigit != 0 && yuan > 0)
        out += kZero; // 壹元零伍分
    if (fenDigit != 0)
        out += kDigits[fenDigit] + QStringLiteral("分");
    return amount < 0 ? QStringLiteral("负") + out : out;
}

bool is_multiple(double value, double unit)
{
    qlonglong v = 0, u = 0;
    if (!toTenThousandths(value, &v) || !toTenThousandths(unit, &u) || v == 0 || u == 0)
        return false;
    return std::llabs(v) % std::llabs(u) == 0;
}

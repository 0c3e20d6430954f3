/*
 * Formats, rounds and parses numbers on decimal digits instead of binary fractions, so results
 * match what a person would work out by hand. A double becomes a digit string in toDecimal,
 * roundDecimal cuts it to the wanted decimals, and render lays the digits out by a parsed mask
 * section. Rounding to a number takes the same first two steps and then reads the text back, which
 * keeps stored values in line with shown ones. The sign is left out of the digit work and put back
 * by the callers.
 */
#include "platform/core/format.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qv {

namespace {

// A non-negative decimal number as digits with the position of the point.
struct Decimal {
    QString digits; // no sign, may have leading zeros
    int point = 0;  // number of digits before the decimal point
};

// The value is 0.digits times ten to the power of point: 123.45 gives "12345" and 3, 0.05 gives
// "5" and -1. Printing 15 significant digits drops binary noise, so 1.005, held as
// 1.00499999999999989, becomes "1005" and rounds to 1.01.
Decimal toDecimal(double v)
{
    v = std::fabs(v);
    Decimal d;
    // Zero, infinity and NaN all come out as "0", so callers that must tell the last two apart
    // check for them first.
    if (v == 0 || !std::isfinite(v)) {
        d.digits = QStringLiteral("0");
        d.point = 1;
        return d;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v); // 15 significant digits
    const QString s = QString::fromLatin1(buf);
    const int e = static_cast<int>(s.indexOf(QLatin1Char('e')));
    QString mant = s.left(e);
    mant.remove(QLatin1Char('.'));
    const int exp = s.mid(e + 1).toInt();
    // strip trailing zeros of the mantissa
    while (mant.size() > 1 && mant.endsWith(QLatin1Char('0')))
        mant.chop(1);
    d.digits = mant;
    d.point = exp + 1;
    return d;
}

// Rounds to `decimals` fraction digits, half away from zero (on the absolute
// value). Returns integer digits and exactly `decimals` fraction digits.
void roundDecimal(const Decimal &d, int decimals, QString &intPart, QString &fracPart)
{
    QString digits = d.digits;
    int point = d.point;
    // Leading zeros are added until one digit stands before the point, so the cut below can index
    // the string directly: "5" with point -1 becomes "005" with point 1.
    if (point <= 0) {
        digits = QString(-point + 1, QLatin1Char('0')) + digits;
        point = 1;
    }
    const int keep = point + decimals;
    if (digits.size() < keep)
        digits += QString(keep - digits.size(), QLatin1Char('0'));
    // Only the first dropped digit decides. This has to be read before truncate removes it.
    bool roundUp = digits.size() > keep && digits.at(keep).unicode() >= '5';
    digits.truncate(keep);
    if (roundUp) {
        // The carry runs left through the nines. 9.995 at two decimals keeps "999", turns it into
        // "000", and the 1 put in front moves the point: "10" and "00".
        int i = keep - 1;
        while (i >= 0) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    intPart = digits.left(point);
    fracPart = digits.mid(point);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
}

// One part of a mask, ready for render: literal text around the number and the limits on its
// digits. "#,##0.0#" gives minInt 1, minFrac 1, maxFrac 2 and thousands set.
struct Section {
    QString prefix, suffix;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool thousands = false;
    bool hasDigits = false;
};

// Cuts a mask at semicolons outside quotes. The quotes stay in the pieces because parseSection
// still needs them to tell literals from placeholders. An empty mask gives one empty section, so
// index 0 exists in the result.
QStringList splitSections(const QString &mask)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

Section parseSection(const QString &s)
{
    Section sec;
    // The first and last placeholder outside quotes bound the number; what lies before and after
    // them becomes prefix and suffix.
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Drops the quote marks and keeps what they enclose, including characters that would otherwise
    // be placeholders.
    auto literal = [](const QString &t) {
        QString out;
        QChar q;
        for (QChar c : t) {
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                q = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    // With no placeholder the whole section is fixed text, which render returns whatever the value
    // is.
    if (first < 0) {
        sec.prefix = literal(s);
        return sec;
    }
    sec.hasDigits = true;
    // a decimal point right after the last placeholder still belongs to the number
    int end = last;
    int pointPos = static_cast<int>(s.indexOf(QLatin1Char('.'), first));
    if (pointPos > last)
        pointPos = -1;
    sec.prefix = literal(s.left(first));
    sec.suffix = literal(s.mid(end + 1));
    const QString body = s.mid(first, end - first + 1);
    const int bp = pointPos < 0 ? -1 : pointPos - first;
    const QString intBody = bp < 0 ? body : body.left(bp);
    const QString fracBody = bp < 0 ? QString() : body.mid(bp + 1);
    sec.thousands = intBody.contains(QLatin1Char(','));
    sec.minInt = static_cast<int>(intBody.count(QLatin1Char('0')));
    // Delphi: zeros after the first '0' in the integer part all count
    const int firstZero = static_cast<int>(intBody.indexOf(QLatin1Char('0')));
    if (firstZero >= 0) {
        int n = 0;
        for (int i = firstZero; i < intBody.size(); ++i)
            if (intBody.at(i) == QLatin1Char('0') || intBody.at(i) == QLatin1Char('#'))
                ++n;
        // Replaces the plain count of zeros above: a '#' after the first '0' also forces a digit,
        // so "0##" needs three while "##0" needs one.
        sec.minInt = n;
    }
    int lastZero = -1, count = 0;
    for (int i = 0; i < fracBody.size(); ++i) {
        const QChar c = fracBody.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            ++count;
            if (c == QLatin1Char('0'))
                lastZero = count;
        }
    }
    sec.maxFrac = count;
    // Decimals up to the last '0' are mandatory, so a '#' before it counts too: "0.#0" shows two
    // in every case, "0.0#" one or two.
    sec.minFrac = lastZero < 0 ? 0 : lastZero;
    return sec;
}

QString group(const QString &intPart)
{
    QString out;
    const int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes wherever the digits still to come are a multiple of three, but not at the
        // very start: 1234567 becomes 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += intPart.at(i);
    }
    return out;
}

QString render(const Section &sec, const QString &intDigits, const QString &fracDigits)
{
    if (!sec.hasDigits)
        return sec.prefix;
    QString ip = intDigits;
    // A lone zero counts as no digit, so a mask without '0' before the point shows 0.5 as ".5";
    // the padding below restores it where minInt asks for it.
    if (ip == QLatin1String("0"))
        ip.clear();
    if (ip.size() < sec.minInt)
        ip = QString(sec.minInt - ip.size(), QLatin1Char('0')) + ip;
    // Grouping comes after padding so that the added zeros are grouped as well: 5 with "0,000"
    // gives "0,005".
    if (sec.thousands)
        ip = group(ip);
    QString fp = fracDigits;
    // Optional zeros go, mandatory ones stay, and the point goes with the last decimal: 12 with
    // "0.##" is "12", with "0.00" it is "12.00".
    while (fp.size() > sec.minFrac && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    QString out = sec.prefix + ip;
    if (!fp.isEmpty())
        out += QLatin1Char('.') + fp;
    return out + sec.suffix;
}

} // namespace

QString formatFloat(const QString &mask, double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (mask.isEmpty()) {
        Decimal d = toDecimal(value);
        QString ip, fp;
        // Asks for as many decimals as the 15-digit form holds, so nothing is rounded further
        // here. A whole number such as 1200, digits "12" and point 4, would give a negative count,
        // hence the lower bound of 0.
        roundDecimal(d, std::max(0, static_cast<int>(d.digits.size()) - d.point), ip, fp);
        while (fp.endsWith(QLatin1Char('0')))
            fp.chop(1);
        QString out = (value < 0 ? QStringLiteral("-") : QString()) + ip;
        if (!fp.isEmpty())
            out += QLatin1Char('.') + fp;
        return out;
    }
    const QStringList secs = splitSections(mask);
    const bool negative = value < 0;
    int idx = 0;
    // A missing or empty second section leaves negatives to the first one.
    if (negative && secs.size() >= 2 && !secs.at(1).isEmpty())
        idx = 1;
    Section sec = parseSection(secs.at(idx));
    QString ip, fp;
    roundDecimal(toDecimal(value), sec.maxFrac, ip, fp);
    // Zero is judged after rounding, so -0.001 with "0.00" shows "0.00" without a minus sign.
    const bool zero = (ip == QLatin1String("0") || ip.isEmpty()) && !fp.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (zero) {
        if (secs.size() >= 3 && !secs.at(2).isEmpty()) {
            Section z = parseSection(secs.at(2));
            return render(z, QStringLiteral("0"), QString(z.maxFrac, QLatin1Char('0')));
        }
        // Without a zero section the first one is used, even for a negative that rounded to zero.
        Section z = parseSection(secs.at(0));
        return render(z, QStringLiteral("0"), QString(z.maxFrac, QLatin1Char('0')));
    }
    QString out = render(sec, ip, fp);
    // The second section carries its own mark for negatives, so -5 with "0.00;(0.00)" is "(5.00)";
    // only the first section gets a minus, placed before its prefix.
    if (negative && idx == 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

int maskDecimals(const QString &mask)
{
    // Only the first section counts, even if the others show a different number of decimals.
    return parseSection(splitSections(mask).value(0)).maxFrac;
}

double roundTo(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    QString ip, fp;
    roundDecimal(toDecimal(value), std::max(0, decimals), ip, fp);
    QString text = ip;
    if (!fp.isEmpty())
        text += QLatin1Char('.') + fp;
    // Reading the rounded text back gives the double nearest to that decimal, without the error
    // that scaling by a power of ten could add.
    const double r = text.toDouble();
    return value < 0 ? -r : r;
}

double roundByMask(double value, const QString &mask) { return roundTo(value, maskDecimals(mask)); }

QString decimalText(double value, const QString &mask)
{
    // Taking the first section alone gives negatives a plain minus instead of the mask's own
    // style: -1234.5 with "#,##0.00;(#,##0.00)" becomes "-1234.50".
    const QString m = splitSections(mask).value(0).remove(QLatin1Char(','));
    return formatFloat(m.isEmpty() ? QStringLiteral("0.##########") : m, value);
}

bool withinNumberLimit(double value) { return std::isfinite(value) && std::fabs(value) < kNumberLimit; }

QString numberTooLargeMessage(const QString &what)
{
    return what + QStringLiteral("太大了,绝对值不能达到一万亿(1,000,000,000,000)!");
}

double parseNumber(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    // Commas are dropped wherever they stand, without checking groups of three, so "1,2,3" reads
    // as 123.
    t.remove(QLatin1Char(','));
    t.replace(QChar(0x2212), QLatin1Char('-'));
    bool good = false;
    double v = t.isEmpty() ? 0 : t.toDouble(&good);
    // Blank text returns 0 but is reported as not a number, so a caller that must tell it from a
    // typed 0 has to look at ok.
    if (t.isEmpty())
        good = false;
    if (ok)
        *ok = good && std::isfinite(v);
    return good ? v : 0;
}

} // namespace qv

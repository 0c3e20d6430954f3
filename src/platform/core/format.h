#pragma once
#include <QString>

namespace qv {

/// Formats a number by a Delphi FormatFloat mask ("0", "0.##", "0.00",
/// "#,##0.00", "###,##0.##", sections "pos;neg;zero", quoted literals).
/// The value is first taken at its shortest decimal form of 15 significant
/// digits, then rounded half away from zero: 2.345 -> "2.35" with "0.00".
QString formatFloat(const QString &mask, double value);

/// Rounds a value the way formatFloat shows it (the mask's decimals).
double roundByMask(double value, const QString &mask);

/// Rounds to a number of decimals, half away from zero, on the 15-digit form.
double roundTo(double value, int decimals);

/// The decimal text of a value rounded by a mask, without grouping: what the
/// program binds for a numeric column ("2.35", "-0.5", "12").
QString decimalText(double value, const QString &mask = QStringLiteral("0.##########"));

/// Parses a number typed or shown with a mask (thousands separators and
/// surrounding spaces allowed). Sets *ok to false on anything else.
double parseNumber(const QString &text, bool *ok = nullptr);

/// The magnitude no quantity, price, discount, amount or total reaches: one
/// trillion, where amounts in words (and so the printed documents) end.
inline constexpr double kNumberLimit = 1e12;

/// Whether `value` is finite and its magnitude below kNumberLimit
/// (999999999999.99 is, 1e12 and -1e12 are not).
bool withinNumberLimit(double value);

/// The refusal of a number at or past the limit, naming it by `what`
/// ("数量", "输入的单价", "单据总额"): "数量太大了,绝对值不能达到一万亿(1,000,000,000,000)!".
QString numberTooLargeMessage(const QString &what);

/// Number of decimals a mask shows at most ("0.00" -> 2, "#,##0.##" -> 2, "0" -> 0).
int maskDecimals(const QString &mask);

} // namespace qv

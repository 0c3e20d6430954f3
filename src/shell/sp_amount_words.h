#pragma once
// Money amounts in Chinese capital numerals for printed documents, and the
// whole-multiple test of the POS promotion and gift rules.
#include <QString>

/// The amount in capital numerals, rounded to the fen (hundredth) half away
/// from zero as the amount formats show it: 1234.56 -> "壹仟贰佰叁拾肆元伍角陆分",
/// 1005 -> "壹仟零伍元", -12.3 -> "负壹拾贰元叁角". One 零 stands for each run
/// of zero digits or zero groups between non-zero ones; an amount that rounds
/// to nothing is "零元". Amounts of one trillion yuan and above (the number
/// limit, qv::kNumberLimit, that every entered amount stays below) have no
/// unit words: the result is then empty.
QString amount_in_words(double amount);

/// True when `value` is a whole multiple of `unit`, both taken at four
/// decimals (0.6 of 0.2 is); false when either is 0 or out of range. Signs do
/// not matter.
bool is_multiple(double value, double unit);

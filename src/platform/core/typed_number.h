#pragma once
#include <QString>
#include <QVariant>

namespace qv {

/// Parses a number the operator typed into a number cell or box: an optional
/// sign, digits, a point and an exponent, surrounded by spaces at most. A
/// group separator is refused ("1,5" is no number, not 15), as is anything
/// that is not finite. Sets *ok to false on anything else. (Texts a mask
/// formatted, with their thousands separators, go through parseNumber.)
double parseTypedNumber(const QString &text, bool *ok = nullptr);

/// Whether a value holds a number type (integers of any width, floating
/// point): written and printed as a number rather than as its text.
bool isNumberType(const QVariant &v);

} // namespace qv

#pragma once
// Rights test: what an operator may do is one rights string of
// "<code>_<state>/" entries; state "1" = not granted, "2" ticked, "3" partly.
#include <QString>

/// True when `code` occurs in `rights` and the state digit after its "_" is
/// present and not "1". A code cut off before its state digit is not granted.
bool has_right(const QString &rights, const QString &code);

/// The administrator holds every right and is never tested.
inline const QString kAdminOperator = QStringLiteral("00000");

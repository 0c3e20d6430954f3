#pragma once
#include "shell/cur_sz.h"
// The two rows of sp_szb that hold the points settings, "jf" (earning) and
// "jf_kyyzf" (paying with points), and the fields of Tsp_sz they stand for:
// one encode/decode pair, read by the login and written by the points
// settings window. mc of "jf": basis (1 amount, 2 quantity, 3 transactions)
// + shipment flag + POS flag ("0": that kind earns nothing) + step + ";" +
// points ("11110;1"); mc of "jf_kyyzf": "1" + shipment flag + POS flag
// ("0": cannot pay there) + points + ";" + the money they are worth
// ("111100;1.5"). The database's posting reads the same texts
// (member_points_rule, sales_points_for_payment).

#include <QString>

namespace qv::login {

/// The earning fields (jf_kqjfgn_*) of `s` from the row "jf": its values when
/// `sz` is 1, the defaults (earning off, every kind excluded) otherwise.
void decodePointsRule(Tsp_sz &s, int sz, const QString &mc);
/// The points-payment fields (jf_kyyzf_*) of `s` from the row "jf_kyyzf", as
/// decodePointsRule does.
void decodePointsPayment(Tsp_sz &s, int sz, const QString &mc);

/// mc of the row "jf" for the earning fields of `s`: step and points as plain
/// whole numbers ("0010" -> "10"), step "1" for basis 3.
QString encodePointsRule(const Tsp_sz &s);
/// mc of the row "jf_kyyzf": points as a plain whole number, the money with
/// "0.##" (1.456 -> "1.46").
QString encodePointsPayment(const Tsp_sz &s);

} // namespace qv::login

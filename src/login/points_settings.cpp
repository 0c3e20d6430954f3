/*
 * Packs and unpacks the mc text of the two points rows by character position. Both decoders first
 * put their group of fields back to the defaults of a fresh Tsp_sz and fill them only for sz 1, so
 * a row that is off leaves nothing behind from an earlier load. The encoders rebuild the text from
 * the same fields.
 */
#include "login/points_settings.h"

#include "platform/core/format.h"
#include "shell/cur_sz.h"

namespace qv::login {

namespace {

// Flag characters 2 and 3: "0" = not in shipments / not at the POS, which the
// fields hold as the exclusion "Y".
QString offFlag(const QString &mc, int position)
{
    // A text too short to hold the flag gives "N", so a missing flag counts as not excluded.
    return mc.size() > position && mc.at(position) == QLatin1Char('0') ? QStringLiteral("Y") : QStringLiteral("N");
}
QString onFlag(const QString &excluded) { return excluded == QLatin1String("Y") ? QStringLiteral("0") : QStringLiteral("1"); }

/// The text between character 4 and the ";", and the text after it.
std::pair<QString, QString> valuesOf(const QString &mc)
{
    const qsizetype semi = mc.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return {mc.mid(3), QString()};
    // "11110;1" has its ";" at index 5, which gives "10" and "1". A ";" at index 2 would give the
    // length -1, which mid reads as "to the end"; qMax makes it 0.
    return {mc.mid(3, qMax<qsizetype>(0, semi - 3)), mc.mid(semi + 1)};
}

// Text that is not an integer comes back trimmed but otherwise unchanged, so "1.5" stays "1.5" and
// an empty text stays empty.
QString whole(const QString &text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : text.trimmed();
}

} // namespace

void decodePointsRule(Tsp_sz &s, int sz, const QString &mc)
{
    const Tsp_sz defaults;
    s.jf_kqjfgn_k = defaults.jf_kqjfgn_k;
    s.jf_kqjfgn_lb = defaults.jf_kqjfgn_lb;
    s.jf_kqjfgn_je = defaults.jf_kqjfgn_je;
    s.jf_kqjfgn_jf = defaults.jf_kqjfgn_jf;
    s.jf_kqjfgn_xschb = defaults.jf_kqjfgn_xschb;
    s.jf_kqjfgn_posb = defaults.jf_kqjfgn_posb;
    if (sz != 1)
        return;
    s.jf_kqjfgn_k = QStringLiteral("Y");
    const auto [step, points] = valuesOf(mc);
    const QString basis = mc.left(1);
    // With another basis the three fields keep their defaults, though the switch is on and the
    // flags are still read.
    if (basis == QLatin1String("1") || basis == QLatin1String("2") || basis == QLatin1String("3")) {
        s.jf_kqjfgn_lb = basis;
        s.jf_kqjfgn_je = basis == QLatin1String("3") ? QStringLiteral("1") : step;
        s.jf_kqjfgn_jf = points;
    }
    s.jf_kqjfgn_xschb = offFlag(mc, 1);
    s.jf_kqjfgn_posb = offFlag(mc, 2);
}

void decodePointsPayment(Tsp_sz &s, int sz, const QString &mc)
{
    const Tsp_sz defaults;
    s.jf_kyyzf_k = defaults.jf_kyyzf_k;
    s.jf_kyyzf_jf = defaults.jf_kyyzf_jf;
    s.jf_kyyzf_je = defaults.jf_kyyzf_je;
    s.jf_kyyzf_xschb = defaults.jf_kyyzf_xschb;
    s.jf_kyyzf_posb = defaults.jf_kyyzf_posb;
    if (sz != 1)
        return;
    // The order is the reverse of the earning row: points first, then money.
    const auto [points, amount] = valuesOf(mc);
    s.jf_kyyzf_k = QStringLiteral("Y");
    s.jf_kyyzf_jf = points;
    s.jf_kyyzf_je = amount;
    s.jf_kyyzf_xschb = offFlag(mc, 1);
    s.jf_kyyzf_posb = offFlag(mc, 2);
}

QString encodePointsRule(const Tsp_sz &s)
{
    const QString step = s.jf_kqjfgn_lb == QLatin1String("3") ? QStringLiteral("1") : whole(s.jf_kqjfgn_je);
    // Basis "1", nothing excluded, step "10" and points "1" give "11110;1".
    return s.jf_kqjfgn_lb + onFlag(s.jf_kqjfgn_xschb) + onFlag(s.jf_kqjfgn_posb) + step + QLatin1Char(';')
           + whole(s.jf_kqjfgn_jf);
}

QString encodePointsPayment(const Tsp_sz &s)
{
    bool ok = false;
    const double amount = qv::parseNumber(s.jf_kyyzf_je, &ok);
    // An amount that parseNumber rejects is written as it stands.
    return QStringLiteral("1") + onFlag(s.jf_kyyzf_xschb) + onFlag(s.jf_kyyzf_posb) + whole(s.jf_kyyzf_jf)
           + QLatin1Char(';') + (ok ? qv::formatFloat(QStringLiteral("0.##"), amount) : s.jf_kyyzf_je);
}

} // namespace qv::login

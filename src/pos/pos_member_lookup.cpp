/*
 * Resolves typed text to at most one partner, with points and stored balance joined on. Both
 * public functions go through lookUp, which runs the card query first and the mobile query only if
 * no card row came back and the caller allows it. The first row found ends the search, even when
 * readMember refuses it as stopped. No data is kept between calls, and today's date comes from the
 * caller.
 */
#include "pos/pos_member_lookup.h"

#include "platform/core/format.h"
#include "platform/db/db.h"

#include <QSqlQuery>

namespace qv::pos {

namespace {

/// The partner by card (`byCard`) or by mobile number, oldest first.
const QString &memberSql(bool byCard)
{
    static const QString head =
        QStringLiteral("select a.ty, a.hykh, a.zk, a.hydj, a.wldwbh, a.wldwmc, a.csrq, b.jycs, b.kyjf, c.hysyje, a.bbmc"
                       " from sp_wldwb a left join sp_wldw_jfb b on a.wldwbh = b.wldwbh"
                       " left join sp_wldw_hysyjeb c on a.wldwbh = c.wldwbh");
    static const QString card = head + QStringLiteral(" where a.hykh = :t order by a.id limit 1");
    static const QString mobile = head + QStringLiteral(" where a.shouji = :t order by a.id limit 1");
    return byCard ? card : mobile;
}

// NULL, as the left joins give for a partner without a points or balance row, stays an empty text,
// so it differs from a stored zero, which shows as "0" or "0.00".
QString numberText(const QVariant &v, const QString &mask)
{
    return v.isNull() ? QString() : qv::formatFloat(mask, v.toDouble());
}

/// Reads the member of the current row of a member query into `out`; false
/// when the partner is stopped (the refusal in `out.message`).
bool readMember(const QSqlQuery &q, const QDate &today, MemberLookup &out)
{
    // Column positions here and below follow the select list in memberSql, so change both
    // together. The refusal comes before any field is filled, leaving `found` false and the member
    // empty.
    if (q.value(0).toString() == QLatin1String("Y")) {
        out.message = kMsgMemberStopped;
        return false;
    }
    PosMember &m = out.member;
    m.hykh = q.value(1).toString();
    m.zk = q.value(2).isNull() ? QString() : qv::decimalText(q.value(2).toDouble());
    m.hydj = q.value(3).toString();
    m.wldwbh = q.value(4).toString();
    m.wldwmc = q.value(5).toString();
    m.csrq = q.value(6).toDate();
    m.jycs = q.value(7).isNull() ? QString() : qv::decimalText(q.value(7).toDouble());
    m.kyjf = numberText(q.value(8), QStringLiteral("0"));
    m.hysyje = numberText(q.value(9), QStringLiteral("0.00"));
    m.bbmc = q.value(10).toString();
    out.found = true;
    // Only month and day count: a birthday of 1990-05-12 greets on 12 May of any year.
    if (m.csrq.isValid() && m.csrq.month() == today.month() && m.csrq.day() == today.day())
        out.message = kMsgMemberBirthday;
    return true;
}

MemberLookup lookUp(QSqlDatabase db, const QString &typed, const QDate &today, bool mobileToo)
{
    MemberLookup out;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return out;
    for (const bool byCard : {true, false}) {
        if (!byCard && !mobileToo)
            break;
        QSqlQuery q = qv::exec(db, memberSql(byCard), {{"t", text}});
        if (!q.next())
            continue;
        // The result is not looked at: a stopped card must end the search, not fall through to the
        // mobile number.
        readMember(q, today, out);
        return out;
    }
    out.message = kMsgMemberUnknown;
    return out;
}

} // namespace

MemberLookup lookUpMember(QSqlDatabase db, const QString &typed, const QDate &today, bool cardOnly)
{
    return lookUp(db, typed, today, !cardOnly);
}

MemberLookup lookUpMemberCard(QSqlDatabase db, const QString &card, const QDate &today)
{
    return lookUp(db, card, today, false);
}

} // namespace qv::pos

/*
 * Looks up staff and partners by code and turns the results, as well as typed rates, list choices
 * and line numbers, into a refusal text that is empty when the value passes. Reading and judging
 * are separate steps: a look-up returns a struct the caller may keep, and the refusal function
 * judges that struct without touching the database. checkStaff and checkPartner run both steps in
 * one call.
 */
#include "documents/doc_checks.h"

#include "platform/core/format.h"
#include "platform/db/db.h"

#include <QSqlQuery>

#include <utility>

namespace qv::docs {

PartnerCheckTexts supplierCheckTexts()
{
    return {QStringLiteral("供应商信息中没有这个供应商编号!"), QStringLiteral("这个供应商编号已经被停用,不能再用!")};
}

PartnerCheckTexts customerCheckTexts()
{
    return {QStringLiteral("客户信息中没有这个客户编号!"), QStringLiteral("这个客户编号已经被停用,不能再用!")};
}

PartnerCheckTexts partnerCheckTexts()
{
    return {QStringLiteral("往来单位信息中没有这个往来单位编号!"), QStringLiteral("这个往来单位编号已经被停用,不能再用!")};
}

namespace {
// Null reads as an empty text and so counts as no; "y" and "Y" both count as yes.
bool isYes(const QVariant &v) { return v.toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0; }
} // namespace

StaffLookup lookUpStaff(QSqlDatabase db, const QString &code)
{
    QSqlQuery q = qv::exec(db, QStringLiteral("select ryxm, ryty from sp_ryb where rybh = :b limit 1"), {{"b", code}});
    // q.next() also moves the query onto its row, so it has to run before q.value() below.
    StaffLookup s{code, {}, q.next(), false};
    if (s.found) {
        s.name = q.value(0).toString();
        s.stopped = isYes(q.value(1));
    }
    return s;
}

QString staffRefusal(const StaffLookup &staff)
{
    if (!staff.found)
        return QStringLiteral("人员信息中没有这个人员编号!");
    if (staff.stopped)
        return QStringLiteral("这个人员信息已经被停用,不能再用!");
    return {};
}

QString checkStaff(QSqlDatabase db, const QString &code, QString *name)
{
    const StaffLookup staff = lookUpStaff(db, code);
    const QString refusal = staffRefusal(staff);
    // On a refusal the caller's name stays as it was.
    if (refusal.isEmpty() && name)
        *name = staff.name;
    return refusal;
}

PartnerLookup lookUpPartner(QSqlDatabase db, const QString &code, const QString &table, const QString &keyColumn)
{
    // Table and column names cannot be bound as values, so they are quoted into the text; only the
    // code is bound.
    QSqlQuery q = qv::exec(db, QStringLiteral("select * from %1 where %2 = :b limit 1")
                                   .arg(qv::quoteIdent(table), qv::quoteIdent(keyColumn)),
                           {{"b", code}});
    PartnerLookup p{code, {}, q.next()};
    if (p.found)
        p.row = q.record();
    return p;
}

QString partnerRefusal(const PartnerLookup &partner, const PartnerCheckTexts &texts, const QString &stoppedColumn)
{
    if (!partner.found)
        return texts.notFound;
    // A row without this column gives an invalid value, which counts as not stopped.
    if (isYes(partner.row.value(stoppedColumn)))
        return texts.stopped;
    return {};
}

QString checkPartner(QSqlDatabase db, const QString &code, const PartnerCheckTexts &texts, QSqlRecord *row)
{
    const PartnerLookup partner = lookUpPartner(db, code);
    const QString refusal = partnerRefusal(partner, texts);
    if (refusal.isEmpty() && row)
        *row = partner.row;
    return refusal;
}

QString checkRate(const QString &text, const QString &caption)
{
    bool ok = false;
    const double rate = qv::parseNumber(text, &ok);
    if (!ok)
        return QStringLiteral("您输入的不是小数类型的") + caption + QStringLiteral("!");
    // Both bounds are allowed: 0 and 1000 pass, 1000.5 is refused.
    if (rate < 0)
        return caption + QStringLiteral("不能小于零!");
    if (rate > 1000)
        return caption + QStringLiteral("不能大于1000!");
    return {};
}

QString checkListItem(const QString &text, const QStringList &items, const QString &caption)
{
    // An empty text passes; whether the box may stay empty is for the caller to decide.
    if (text.isEmpty() || items.contains(text, Qt::CaseInsensitive))
        return {};
    return QStringLiteral("没有这个") + caption + QStringLiteral(",请从下拉框中选择!");
}

QString lineNumberRefusal(const QVariantMap &line)
{
    static const std::pair<QString, QString> numbers[] = {
        {QStringLiteral("sl"), QStringLiteral("数量")},
        {QStringLiteral("dj"), QStringLiteral("单价")},
        {QStringLiteral("zk"), QStringLiteral("折扣")},
        {QStringLiteral("je"), QStringLiteral("金额")},
    };
    for (const auto &[column, caption] : numbers) {
        bool ok = false;
        const double v = line.value(column).toDouble(&ok);
        // A missing or unreadable number leaves ok false and is passed over: only the size is
        // judged here.
        if (ok && !qv::withinNumberLimit(v))
            return qv::numberTooLargeMessage(caption);
    }
    return {};
}

QString totalNumberRefusal(double total)
{
    return qv::withinNumberLimit(total) ? QString() : qv::numberTooLargeMessage(QStringLiteral("单据总额"));
}

} // namespace qv::docs

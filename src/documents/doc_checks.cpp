#include "documents/doc_checks.h"

#include "platform/core/format.h"
#include "platform/db/db.h"

#include <QSqlQuery>

namespace qv::docs {

PartnerCheckTexts supplierCheckTexts()
{
    return {QStringLiteral("供应商信息中没有这个供应商编号!"), QStringLiteral("这个供应商编号已经被停用,不能再用!")};
}

PartnerCheckTexts customerCheckTexts()
{
    return {QStringLiteral("客户信息中没有这个客户编号!"), QStringLiteral("这个客户编号已经被停用,不能再用!")};
}

QString checkStaff(QSqlDatabase db, const QString &code, QString *name)
{
    QSqlQuery q = qv::exec(db, QStringLiteral("select ryxm, ryty from sp_ryb where rybh = :b limit 1"), {{"b", code}});
    if (!q.next())
        return QStringLiteral("人员信息中没有这个人员编号!");
    if (q.value(1).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("这个人员信息已经被停用,不能再用!");
    if (name)
        *name = q.value(0).toString();
    return {};
}

QString checkPartner(QSqlDatabase db, const QString &code, const PartnerCheckTexts &texts, QSqlRecord *row)
{
    QSqlQuery q = qv::exec(db, QStringLiteral("select * from sp_wldwb where wldwbh = :b limit 1"), {{"b", code}});
    if (!q.next())
        return texts.notFound;
    if (q.record().value(QStringLiteral("ty")).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
        return texts.stopped;
    if (row)
        *row = q.record();
    return {};
}

QString checkRate(const QString &text, const QString &caption)
{
    bool ok = false;
    const double rate = qv::parseNumber(text, &ok);
    if (!ok)
        return QStringLiteral("您输入的不是小数类型的") + caption + QStringLiteral("!");
    if (rate < 0)
        return caption + QStringLiteral("不能小于零!");
    if (rate > 1000)
        return caption + QStringLiteral("不能大于1000!");
    return {};
}

QString checkListItem(const QString &text, const QStringList &items, const QString &caption)
{
    if (text.isEmpty() || items.contains(text, Qt::CaseInsensitive))
        return {};
    return QStringLiteral("没有这个") + caption + QStringLiteral(",请从下拉框中选择!");
}

} // namespace qv::docs

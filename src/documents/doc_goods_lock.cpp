/*
 * Locks the goods a document's lines name and reports the first one that is gone. The numbers
 * travel to the database as one JSON array, the rows found come back, and the list is compared
 * with them.
 */
#include "documents/doc_goods_lock.h"

#include "platform/db/db.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlQuery>

namespace qv::docs {

QString goodsGoneText(const QString &spbh)
{
    return QStringLiteral("商品编号") + spbh + QStringLiteral("的商品信息已经被删除了,不能保存!");
}

QString lockLineGoods(QSqlDatabase db, const QStringList &spbhList)
{
    QJsonArray list;
    QSet<QString> asked;
    for (const QString &spbh : spbhList) {
        // goods numbers compare case-insensitively (citext)
        if (spbh.isEmpty() || asked.contains(spbh.toLower()))
            continue;
        // Numbers are folded to lower case for comparison only: ab1 after AB1 is dropped here,
        // while the list sent keeps the spelling first given.
        asked.insert(spbh.toLower());
        list.append(spbh);
    }
    if (list.isEmpty())
        return {};
    QSqlQuery q = qv::exec(db,
                           QStringLiteral("select g.spbh from sp_spb as g where g.spbh = any ("
                                          "array(select jsonb_array_elements_text(cast(:list as jsonb)))::citext[])"
                                          " order by g.spbh for share"),
                           {{"list", QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))}});
    // A number absent from the locked rows no longer exists. The walk below goes over the caller's
    // list, not the sorted rows, so the refusal names the earliest line.
    QSet<QString> found;
    while (q.next())
        found.insert(q.value(0).toString().toLower());
    for (const QString &spbh : spbhList)
        if (!spbh.isEmpty() && !found.contains(spbh.toLower()))
            return goodsGoneText(spbh);
    return {};
}

} // namespace qv::docs

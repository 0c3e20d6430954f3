/*
 * Deletes a goods in two steps, first its database rows inside a transaction and then its picture
 * folder, with a variant that asks the operator and reports failures.
 */
#include "goods/goods_store.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "shell/sp_goods_picture.h"

namespace qv::goods {

void deleteGoods(QSqlDatabase db, const QString &spbh)
{
    Transaction tx(db);
    exec(db, QStringLiteral("select sp_goods_delete(:spbh)"), {{"spbh", spbh}});
    tx.commit();
    // Runs after the commit because files cannot be rolled back: a refused delete throws earlier
    // and keeps its pictures.
    delete_goods_picture_folder(spbh);
}

bool deleteGoodsAsked(const QString &spbh, QWidget *parent)
{
    if (!askYesNo(QStringLiteral("真的要删除这条数据吗?"), parent))
        return false;
    try {
        deleteGoods(conn(kConnAccountSet), spbh);
        return true;
    } catch (const DbError &e) {
        // Refusals raised by the database carry their own operator text (SQLSTATE P0001).
        showInfo(e.sqlState == QLatin1String("P0001") ? e.message : QStringLiteral("删除数据时出现错误!"), parent);
        return false;
    }
}

} // namespace qv::goods

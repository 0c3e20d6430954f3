#pragma once
// Goods rows held by a document save: while the save's transaction is open,
// the goods its lines name cannot be deleted (sp_goods_delete locks the goods
// row for update), and a goods item deleted before the save reached it is
// refused instead of leaving a line that names no goods.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace qv::docs {

/// Locks the goods rows of `spbhList` for share, in goods-number order and in
/// one statement, inside the caller's transaction; call it before the lines
/// are written. Empty numbers are skipped (the line checks refuse them).
/// Returns the operator's refusal naming the first goods number, in list
/// order, that no longer exists, or an empty string. Throws qv::DbError.
QString lockLineGoods(QSqlDatabase db, const QStringList &spbhList);

/// The refusal lockLineGoods() gives for a goods number that no longer exists.
QString goodsGoneText(const QString &spbh);

} // namespace qv::docs

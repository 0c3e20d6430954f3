#pragma once
// Goods operations shared by the goods windows that are not tied to one window.
#include <QSqlDatabase>
#include <QString>

class QWidget;

namespace qv::goods {

/// Deletes a goods with its units, links, barcodes and pictures in one
/// transaction, then its shared picture folder. Refused by the database while
/// stock rows or document lines name the goods. Throws DbError (nothing
/// deleted) with the operator text in `message`.
void deleteGoods(QSqlDatabase db, const QString &spbh);

/// The operator's delete: asks "真的要删除这条数据吗?", deletes and reports a
/// refusal or failure. True when the goods was deleted.
bool deleteGoodsAsked(const QString &spbh, QWidget *parent = nullptr);

} // namespace qv::goods

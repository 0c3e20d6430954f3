#pragma once
// The statements of the goods-structure list and its picker: headers of
// sp_spgzb and components of sp_spgzjlb, each joined with the goods (hh) for
// names, categories, barcodes, the disabled flag, the goods-entered attributes
// and, for the picker, the category code, the prices and the
// discount columns the shared line writer reads. The conditions of
// the tree, the quick search and the query dialog come as a SqlWhere over
// the aliases a (structure) and hh (goods), every value bound.
#include "shell/sql_where.h"

#include <QList>
#include <QString>

#include <utility>

namespace qv::stock {

/// The headers' select list and join, without where and order (the list
/// window's declared statement).
QString structureSelectSql(bool picker);
/// The goods-entered attributes shown as columns of both grids: field, title, width.
QList<std::pair<QString, QString>> structureAttributeColumns();
/// The header statement: the 100 newest when `newest`, else all that match.
QString structureHeaderSql(bool picker, const SqlWhere &where, bool newest);
/// The components of one structure (:gzbh) in their order.
QString structureLinesSql(bool picker);

/// The quick search: 构造编号%, 商品编号% and 商品名称% match any part (typed %
/// and _ keep their LIKE meaning).
void structureQuickSearch(SqlWhere &where, const QString &gzbh, const QString &spbh, const QString &spmc);
/// A node of the category tree: the structures whose product's category code
/// begins with `code` (the node and its sub-categories); the root (empty) all.
void structureCategory(SqlWhere &where, const QString &code);

} // namespace qv::stock

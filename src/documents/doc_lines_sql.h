#pragma once
// The statements of the goods-line editor, in one place. Values are always
// bound; table and column names come from the document kind and the line
// fields (attribute columns from their checked definitions) and are quoted.
#include "platform/db/db.h"

#include <QString>
#include <QStringList>

namespace qv::docs::lines_sql {

/// The units of the unit column's pick list.
inline QString units() { return QStringLiteral("select dwmc from sp_dwb order by dwmc"); }

/// The goods whose number contains the typed code (`where` binds it as a
/// literal pattern); `limit` 0: every such goods, by number.
inline QString goodsContaining(const QString &where, int limit)
{
    return QStringLiteral("select * from sp_spb") + where
           + (limit > 0 ? QStringLiteral(" limit %1").arg(limit) : QStringLiteral(" order by spbh"));
}

/// One goods by its number (:spbh), for the picker.
inline QString goodsExactly() { return QStringLiteral("select * from sp_spb where spbh = :spbh order by spbh"); }

/// The goods row of the post lookup (:spbh).
inline QString goodsByNumber() { return QStringLiteral("select * from sp_spb where spbh = :spbh limit 1"); }

/// The goods of an extra barcode (:sptxm) with the per-warehouse attribute
/// values of that barcode row. `warehouseColumns` is the login's fragment of
/// those attributes for the alias "hh." (built from checked definitions).
inline QString extraBarcode(QString warehouseColumns)
{
    return QStringLiteral("select hh.*") + warehouseColumns.replace(QStringLiteral("hh."), QStringLiteral("b."))
           + QStringLiteral(" from sp_spb as hh inner join sp_sp_sptxmb as b on b.spbh = hh.spbh"
                            " where b.sptxm = :sptxm limit 1");
}

/// The goods whose own barcode is :sptxm; `limit` 0: all of them, by number.
inline QString ownBarcode(int limit)
{
    return limit > 0 ? QStringLiteral("select hh.* from sp_spb as hh where hh.sptxm = :sptxm limit %1").arg(limit)
                     : QStringLiteral("select * from sp_spb where sptxm = :sptxm order by spbh");
}

/// The partner's own item number of a goods (:spbh, :party) from the link
/// table of the role (sp_sp_gysb/gysbh/gyslh or sp_sp_khb/khbh/khlh).
inline QString partnerItemNumber(const QString &table, const QString &key, const QString &column,
                                 const QString &fallbackTable = {}, const QString &fallbackKey = {},
                                 const QString &fallbackColumn = {})
{
    if (fallbackTable.isEmpty())
        return QStringLiteral("select %3 from %1 where spbh = :spbh and %2 = :party order by id limit 1")
            .arg(qv::quoteIdent(table), qv::quoteIdent(key), qv::quoteIdent(column));
    // the first table's row when there is one, else the second's
    return QStringLiteral("select v from (select 1 as o, id, %3 as v from %1 where spbh = :spbh and %2 = :party"
                          " union all select 2, id, %6 from %4 where spbh = :spbh and %5 = :party) as l"
                          " order by o, id limit 1")
        .arg(qv::quoteIdent(table), qv::quoteIdent(key), qv::quoteIdent(column), qv::quoteIdent(fallbackTable),
             qv::quoteIdent(fallbackKey), qv::quoteIdent(fallbackColumn));
}

/// The stored lines of one document (:djbh, matched in the link column)
/// with the given (quoted) columns, through `join` when the lines read
/// display-only columns of another table.
inline QString documentLines(const QString &table, const QStringList &columns,
                             const QString &link = QStringLiteral("djbh"), const QString &join = {})
{
    return QStringLiteral("select %1 from %2 as a%3 where a.%4 = :djbh order by a.id")
        .arg(columns.join(QStringLiteral(", ")), qv::quoteIdent(table), join, qv::quoteIdent(link));
}

} // namespace qv::docs::lines_sql
